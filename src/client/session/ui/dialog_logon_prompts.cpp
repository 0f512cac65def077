// The logon dialogs as the connection object's prompts; see dialog_logon_prompts.h.
#include "client/session/ui/dialog_logon_prompts.h"

#include "client/session/logon/logon_dialogs_logic.h"
#include "common/bridge/qt_text.h"
#include "common/password/ui/password_edit.h"
#include "common/window/ui/qt_message_service.h"

#include <QLineEdit>

namespace vek::session::ui {

namespace {

// Shows the dialog until it is cancelled or its password box holds what the host can take:
// that password, in the host's form, the box emptied.
template <class Dialog>
std::optional<platform::SecretString> AskUntilValid(Dialog& dialog, QLineEdit* box,
                                                    common::MessageService& messages,
                                                    const std::function<void()>& clear)
{
    // Repeats until the user cancels or the box holds a password the host can take; a rejected
    // password shows the dialog again.
    for (;;) {
        // The boxes are emptied before every showing, after a cancel and right after reading, so a
        // typed password never lingers in the dialog.
        clear();
        if (dialog.exec() != QDialog::Accepted) {
            clear();
            return std::nullopt;
        }
        // The password is read from `box`, which for the change dialog is the confirmation box.
        std::optional<platform::SecretString> typed =
            common::ui::HostPasswordOf(*box, kDialogPasswordLength, messages);
        clear();
        if (typed)
            return typed;
    }
}

} // namespace

// Only stores what the dialogs need; each dialog is made on its first prompt.
DialogLogonPrompts::DialogLogonPrompts(std::string programTitle,
                                       std::function<std::string()> passwordMask,
                                       common::MessageService& messages)
    : programTitle_(std::move(programTitle)), passwordMask_(std::move(passwordMask)),
      messages_(messages)
{}

DialogLogonPrompts::~DialogLogonPrompts() = default;

std::optional<platform::SecretString> DialogLogonPrompts::AskNewPassword(std::string_view caption)
{
    // The dialog, its owner and its caption are fixed when it is made; until `EndPrompting`, later
    // calls reuse it and their caption is not applied.
    if (!chgPassword_) {
        chgPassword_.Reset(std::make_unique<TfrmVekChgPassword>(
            programTitle_, passwordMask_, messages_, common::ui::WindowTheUserSees()));
        chgPassword_->setWindowTitle(common::ToQString(caption));
        common::ui::SetPasswordRoom(*chgPassword_->txtNewPwd, kDialogPasswordLength);
        common::ui::SetPasswordRoom(*chgPassword_->txtCfmPwd, kDialogPasswordLength);
    }
    return AskUntilValid(*chgPassword_, chgPassword_->txtCfmPwd, messages_,
                         [this] { chgPassword_->ClearBoxes(); });
}

std::optional<platform::SecretString>
DialogLogonPrompts::AskNodePassword(std::string_view caption, std::string_view node,
                                    std::string_view logonName)
{
    if (!remoteLogon_) {
        remoteLogon_.Reset(std::make_unique<TfrmVekRemoteLogon>(common::ui::WindowTheUserSees()));
        remoteLogon_->setWindowTitle(common::ToQString(caption));
        common::ui::SetPasswordRoom(*remoteLogon_->txtPassword, kDialogPasswordLength);
    }
    // Node and logon name are refreshed on every call, unlike the caption.
    remoteLogon_->txtServer->setText(common::FromHostText(node));
    remoteLogon_->txtLogon->setText(common::FromHostText(logonName));
    return AskUntilValid(*remoteLogon_, remoteLogon_->txtPassword, messages_,
                         [this] { remoteLogon_->txtPassword->clear(); });
}

void DialogLogonPrompts::EndPrompting()
{
    // Each holder deletes its dialog, or only lets go of it when the owning window has already
    // deleted it.
    chgPassword_.Reset();
    remoteLogon_.Reset();
}

} // namespace vek::session::ui
