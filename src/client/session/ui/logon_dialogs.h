// The change-password and remote-logon dialogs, on the window base. They only collect and check
// what the user types; the connection object builds and sends the logon requests.
#pragma once

#include "common/window/message_service.h"
#include "common/window/ui/ctx_form.h"

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace vek::session::ui {

// Asks for a new password when the host reports the password as expired.
class TfrmVekChgPassword : public common::ui::TVekCtxForm {
public:
    // `passwordMask` gives the session's mask for "Generate new password".
    TfrmVekChgPassword(std::string programTitle, std::function<std::string()> passwordMask,
                       common::MessageService& messages, QWidget* owner = nullptr);

    int HelpContext() const;
    void ClearBoxes();

    QLabel* lblDescription;
    QCheckBox* chkGenerate;
    QLineEdit* txtNewPwd;
    QLineEdit* txtCfmPwd;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void VekCtxFormShow();
    void cmdOKClick();
    void chkGenerateClick();
    void VekCtxFormFormCopy();
    void VekCtxFormFormPrint();

    std::string programTitle_;
    std::function<std::string()> passwordMask_;
    common::MessageService& messages_;
};

// Asks for the password of another node that wants a logon.
class TfrmVekRemoteLogon : public common::ui::TVekCtxForm {
public:
    explicit TfrmVekRemoteLogon(QWidget* owner = nullptr);

    int HelpContext() const;

    QLabel* lblDesc;
    QLineEdit* txtServer;
    QLineEdit* txtLogon;
    QLineEdit* txtPassword;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void VekCtxFormShow();
};

} // namespace vek::session::ui
