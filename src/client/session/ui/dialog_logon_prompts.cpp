// The logon dialogs as the connection object's prompts; see dialog_logon_prompts.h.
#include "client/session/ui/dialog_logon_prompts.h"

#include "client/session/logon/logon_dialogs_logic.h"
#include "common/qt/qt_text.h"
#include "platform/wipe.h"

#include <QByteArray>
#include <QLineEdit>

namespace vek::session::ui {

namespace {

// The box's text in the host's 8-bit form, the box emptied and the copy wiped.
platform::SecretString TakePassword(QLineEdit* box)
{
    QByteArray bytes = box->text().toLatin1();
    platform::SecretString secret(std::string_view(bytes.constData(), bytes.size()));
    platform::WipeSecret(bytes.data(), static_cast<std::size_t>(bytes.size()));
    box->clear();
    return secret;
}

} // namespace

DialogLogonPrompts::DialogLogonPrompts(std::string programTitle,
                                       std::function<std::string()> passwordMask,
                                       common::MessageService& messages, QWidget* owner)
    : programTitle_(std::move(programTitle)), passwordMask_(std::move(passwordMask)),
      messages_(messages), owner_(owner)
{}

DialogLogonPrompts::~DialogLogonPrompts() = default;

std::optional<platform::SecretString> DialogLogonPrompts::AskNewPassword(std::string_view caption)
{
    if (!chgPassword_) {
        chgPassword_ =
            std::make_unique<TfrmVekChgPassword>(programTitle_, passwordMask_, messages_, owner_);
        chgPassword_->setWindowTitle(common::ToQString(caption));
        chgPassword_->txtNewPwd->setMaxLength(kDialogPasswordLength);
        chgPassword_->txtCfmPwd->setMaxLength(kDialogPasswordLength);
    }
    chgPassword_->ClearBoxes();
    const bool ok = chgPassword_->exec() == QDialog::Accepted;
    platform::SecretString typed = TakePassword(chgPassword_->txtCfmPwd);
    chgPassword_->ClearBoxes();
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<platform::SecretString>
DialogLogonPrompts::AskNodePassword(std::string_view caption, std::string_view node,
                                    std::string_view logonName)
{
    if (!remoteLogon_) {
        remoteLogon_ = std::make_unique<TfrmVekRemoteLogon>(owner_);
        remoteLogon_->setWindowTitle(common::ToQString(caption));
        remoteLogon_->txtPassword->setMaxLength(kDialogPasswordLength);
    }
    remoteLogon_->txtServer->setText(QString::fromLatin1(node.data(), node.size()));
    remoteLogon_->txtLogon->setText(QString::fromLatin1(logonName.data(), logonName.size()));
    remoteLogon_->txtPassword->clear();
    const bool ok = remoteLogon_->exec() == QDialog::Accepted;
    platform::SecretString typed = TakePassword(remoteLogon_->txtPassword);
    if (!ok)
        return std::nullopt;
    return typed;
}

void DialogLogonPrompts::EndPrompting()
{
    chgPassword_.reset();
    remoteLogon_.reset();
}

} // namespace vek::session::ui
