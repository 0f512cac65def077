// The connection object's questions answered with the two logon dialogs, and its busy state
// bound to the program's busy-state object.
#pragma once

#include "client/session/road/busy_control.h"
#include "client/session/road/logon_prompts.h"
#include "client/session/ui/logon_dialogs.h"
#include "common/ui/vek_app.h"

#include <functional>
#include <memory>
#include <string>

namespace vek::session::ui {

class DialogLogonPrompts final : public LogonPrompts {
public:
    DialogLogonPrompts(std::string programTitle, std::function<std::string()> passwordMask,
                       common::MessageService& messages, QWidget* owner = nullptr);
    ~DialogLogonPrompts() override;

    std::optional<platform::SecretString> AskNewPassword(std::string_view caption) override;
    std::optional<platform::SecretString> AskNodePassword(std::string_view caption,
                                                          std::string_view node,
                                                          std::string_view logonName) override;
    void EndPrompting() override;

private:
    std::string programTitle_;
    std::function<std::string()> passwordMask_;
    common::MessageService& messages_;
    QWidget* owner_;
    std::unique_ptr<TfrmVekChgPassword> chgPassword_;
    std::unique_ptr<TfrmVekRemoteLogon> remoteLogon_;
};

class VekAppBusy final : public BusyControl {
public:
    explicit VekAppBusy(common::TVekApp& app) : app_(app) {}
    void BeginBusy() override { app_.BeginBusy(); }
    void EndBusy() override { app_.EndBusy(); }
    void ClearBusy() override { app_.ClearBusy(); }
    void SuspendBusy() override { app_.SuspendBusy(); }
    void ResumeBusy() override { app_.ResumeBusy(); }
    void UseHourglass() override
    {
        app_.SetBusyHandlers([this] { app_.HourglassOn(); }, [this] { app_.HourglassOff(); });
    }
    void RequestQuit() override { app_.QuitRequest = true; }
    bool QuitRequested() const override { return app_.QuitRequest; }

private:
    common::TVekApp& app_;
};

} // namespace vek::session::ui
