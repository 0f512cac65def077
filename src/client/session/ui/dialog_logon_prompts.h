// The connection object's questions answered with the two logon dialogs, and its busy state
// bound to the program's busy-state object. A prompt belongs to the window whose request the
// node refused, the one the user sees when it is asked, so the window manager keeps it above that
// window.
#pragma once

#include "client/session/road/logon_prompts.h"
#include "client/session/ui/logon_dialogs.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

namespace vek::session::ui {

class DialogLogonPrompts final : public LogonPrompts {
public:
    DialogLogonPrompts(std::string programTitle, std::function<std::string()> passwordMask,
                       common::MessageService& messages);
    ~DialogLogonPrompts() override;

    std::optional<platform::SecretString> AskNewPassword(std::string_view caption) override;
    std::optional<platform::SecretString> AskNodePassword(std::string_view caption,
                                                          std::string_view node,
                                                          std::string_view logonName) override;
    void EndPrompting() override;

private:
    // A prompt's dialog, made for one prompting as a dialog of the window it serves. Should that
    // window go first, it takes the dialog with it, and the holder lets go.
    template <class Dialog>
    class PromptDialog {
    public:
        PromptDialog() = default;
        PromptDialog(const PromptDialog&) = delete;
        PromptDialog& operator=(const PromptDialog&) = delete;
        ~PromptDialog() { Reset(); }
        Dialog* Get() const { return alive_.data(); }
        Dialog* operator->() const { return Get(); }
        Dialog& operator*() const { return *Get(); }
        explicit operator bool() const { return Get() != nullptr; }
        void Reset(std::unique_ptr<Dialog> made = {})
        {
            if (!alive_)
                static_cast<void>(dialog_.release()); // its owner took it
            dialog_ = std::move(made);
            alive_ = dialog_.get();
        }

    private:
        std::unique_ptr<Dialog> dialog_;
        QPointer<Dialog> alive_;
    };

    std::string programTitle_;
    std::function<std::string()> passwordMask_;
    common::MessageService& messages_;
    PromptDialog<TfrmVekChgPassword> chgPassword_;
    PromptDialog<TfrmVekRemoteLogon> remoteLogon_;
};

} // namespace vek::session::ui
