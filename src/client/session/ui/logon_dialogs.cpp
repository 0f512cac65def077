// The change-password and remote-logon dialogs; see logon_dialogs.h.
#include "client/session/ui/logon_dialogs.h"

#include "client/session/logon/logon_dialogs_logic.h"
#include "common/bridge/qt_secret.h"
#include "common/password/ui/password_edit.h"
#include "common/print/ui/form_printing.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/ui/dialog_font.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::session::ui {

using common::ui::ArrangeWithPicture;
using common::ui::Button;
using common::ui::Caption;
using common::ui::Edit;
using common::ui::Picture;

namespace {

// The dynamic property that holds each dialog's help context; both HelpContext() methods read it
// back with toInt(), which gives 0 if it was never set.
constexpr const char* kHelpContextProperty = "helpContext";

} // namespace

// ---- change password -----------------------------------------------------------------------

TfrmVekChgPassword::TfrmVekChgPassword(std::string programTitle,
                                       std::function<std::string()> passwordMask,
                                       common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), programTitle_(std::move(programTitle)),
      passwordMask_(std::move(passwordMask)), messages_(messages)
{
    setObjectName(QStringLiteral("frmVekChgPassword"));
    SetCtxLabel(QStringLiteral("frmVekChgPassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    // Set here and again in VekCtxFormShow, so every showing of this dialog reports the
    // change-password context.
    setProperty(kHelpContextProperty, kChgPasswordHelpContext);

    // The description is a string view from the logic class, so its data and size are passed
    // explicitly and no terminating NUL is needed.
    lblDescription = new QLabel(
        QString::fromUtf8(TChgPasswordLogic::kDescription.data(),
                          static_cast<qsizetype>(TChgPasswordLogic::kDescription.size())),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Plain text, so the description is never parsed as rich text.
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->setWordWrap(true);
    chkGenerate = new QCheckBox(QStringLiteral("&Generate new password"), this);
    chkGenerate->setObjectName(QStringLiteral("chkGenerate"));
    // The true flag is also what the remote logon's password box passes; the node and logon-name
    // boxes there pass false.
    txtNewPwd = Edit(this, "txtNewPwd", true);
    txtCfmPwd = Edit(this, "txtCfmPwd", true);
    // Both password boxes get the secret copy handling before any text can be typed into them.
    for (QLineEdit* box : {txtNewPwd, txtCfmPwd})
        common::ui::CopyAsSecret(*box);
    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblDescription, 0, 0, 1, 2);
    grid->addWidget(chkGenerate, 1, 0, 1, 2);
    grid->addWidget(Caption(this, QStringLiteral("&New Password:"), txtNewPwd), 2, 0);
    grid->addWidget(txtNewPwd, 2, 1);
    grid->addWidget(Caption(this, QStringLiteral("&Confirm Password:"), txtCfmPwd), 3, 0);
    grid->addWidget(txtCfmPwd, 3, 1);
    // ArrangeWithPicture puts the picture column and the OK/Cancel row around the grid built
    // above.
    ArrangeWithPicture(this, Picture(this, "IDB_32_WIZ_PASSWORD"), grid, cmdOK, cmdCancel);

    // OK does not accept directly: cmdOKClick accepts only when the logic confirms the two
    // entries. Cancel is not connected in this file.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(chkGenerate, &QCheckBox::clicked, this, [this] { chkGenerateClick(); });
    // The form's copy and print commands are routed to this dialog's own handlers, which build
    // their text from the caption and both entries.
    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
}

int TfrmVekChgPassword::HelpContext() const
{
    return property(kHelpContextProperty).toInt();
}

void TfrmVekChgPassword::ClearBoxes()
{
    // Used after a rejected OK, so the user types both entries again from empty boxes.
    txtNewPwd->clear();
    txtCfmPwd->clear();
}

void TfrmVekChgPassword::showEvent(QShowEvent* event)
{
    // The base handler runs first; the help context and focus are then set again on each show, not
    // only the first.
    common::ui::TVekCtxForm::showEvent(event);
    VekCtxFormShow();
}

void TfrmVekChgPassword::VekCtxFormShow()
{
    setProperty(kHelpContextProperty, kChgPasswordHelpContext);
    txtNewPwd->setFocus();
}

void TfrmVekChgPassword::cmdOKClick()
{
    // Each entry becomes a secret UTF-8 string only for this call. ConfirmOk gets the program
    // title and the message service, so any complaint to the user is shown from inside the logic.
    if (TChgPasswordLogic::ConfirmOk(common::SecretUtf8(txtNewPwd->text()).View(),
                                     common::SecretUtf8(txtCfmPwd->text()).View(), programTitle_,
                                     messages_)) {
        accept();
        return;
    }
    // On rejection the dialog stays open, both boxes are emptied and focus returns to the
    // new-password box.
    ClearBoxes();
    txtNewPwd->setFocus();
}

void TfrmVekChgPassword::chkGenerateClick()
{
    // The mask callback is optional; without one the logic gets an empty string. The returned
    // state says whether the boxes are editable, whether they are masked and what text goes into
    // them.
    const auto state = TChgPasswordLogic::GenerateToggled(
        chkGenerate->isChecked(), passwordMask_ ? passwordMask_() : std::string{});
    // A generated password stays selectable, to be noted: read only, not disabled.
    for (QLineEdit* box : {txtNewPwd, txtCfmPwd}) {
        box->setReadOnly(!state.enabled);
        common::ui::SetPasswordMasked(*box, state.masked);
        // The same text goes into both boxes, so a generated password also fills the confirmation
        // and the two entries match.
        box->setText(QString::fromStdString(state.text));
    }
}

void TfrmVekChgPassword::VekCtxFormFormCopy()
{
    // Both secrets are held for the length of the copy, so the plain and HTML forms are built from
    // the same values.
    const std::string caption = windowTitle().toStdString();
    const platform::SecretString newPwd = common::SecretUtf8(txtNewPwd->text());
    const platform::SecretString cfmPwd = common::SecretUtf8(txtCfmPwd->text());
    // The clipboard gets a plain-text and an HTML form of the same content, both built by the
    // logic from the caption and the two entries.
    common::ui::CopyTextAndHtmlToClipboard(
        QString::fromStdString(TChgPasswordLogic::PlainText(caption, newPwd.View(), cfmPwd.View())),
        caption, TChgPasswordLogic::HtmlBody(caption, newPwd.View(), cfmPwd.View()));
}

void TfrmVekChgPassword::VekCtxFormFormPrint()
{
    const std::string caption = windowTitle().toStdString();
    const QString text = QString::fromStdString(
        TChgPasswordLogic::PlainText(caption, common::SecretUtf8(txtNewPwd->text()).View(),
                                     common::SecretUtf8(txtCfmPwd->text()).View()));
    // Printing uses only the plain-text form. The message service goes along for any box the print
    // path shows.
    common::ui::PrintPlainTextWindow(caption, text, this, messages_);
}

// ---- remote logon --------------------------------------------------------------------------

TfrmVekRemoteLogon::TfrmVekRemoteLogon(QWidget* owner) : common::ui::TVekCtxForm(owner)
{
    setObjectName(QStringLiteral("frmVekRemoteLogon"));
    SetCtxLabel(QStringLiteral("frmVekRemoteLogon"));
    setWindowTitle(QStringLiteral("Logon"));
    // Set only once, here; unlike the change-password dialog, VekCtxFormShow does not set it
    // again.
    setProperty(kHelpContextProperty, kRemoteLogonHelpContext);

    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    lblDesc->setTextFormat(Qt::PlainText); // the node name comes from the host
    lblDesc->setWordWrap(true);
    txtServer = Edit(this, "txtServer", false);
    // The node and logon-name boxes only look read-only. txtServer must hold the node name before
    // the dialog is shown, because VekCtxFormShow builds the prompt from it.
    common::ui::SetReadOnlyLook(*txtServer);
    txtLogon = Edit(this, "txtLogon", false);
    common::ui::SetReadOnlyLook(*txtLogon);
    txtPassword = Edit(this, "txtPassword", true);
    // The line edit stops input at 64 characters.
    txtPassword->setMaxLength(64);
    cmdOK = Button(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblDesc, 0, 0, 1, 2);
    grid->addWidget(Caption(this, QStringLiteral("Node:"), txtServer), 1, 0);
    grid->addWidget(txtServer, 1, 1);
    grid->addWidget(Caption(this, QStringLiteral("&Logon Name:"), txtLogon), 2, 0);
    grid->addWidget(txtLogon, 2, 1);
    grid->addWidget(Caption(this, QStringLiteral("Pass&word:"), txtPassword), 3, 0);
    grid->addWidget(txtPassword, 3, 1);
    ArrangeWithPicture(this, Picture(this, "IDB_32_USER"), grid, cmdOK, cmdCancel);
    // OK accepts with no check of the password, so an empty password is accepted too.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

int TfrmVekRemoteLogon::HelpContext() const
{
    return property(kHelpContextProperty).toInt();
}

void TfrmVekRemoteLogon::showEvent(QShowEvent* event)
{
    common::ui::TVekCtxForm::showEvent(event);
    VekCtxFormShow();
}

void TfrmVekRemoteLogon::VekCtxFormShow()
{
    // The prompt is rebuilt from the current txtServer text on every show, so a node name set
    // after construction still appears in it.
    lblDesc->setText(
        QString::fromStdString(TRemoteLogonLogic::Prompt(txtServer->text().toStdString())));
    txtPassword->setFocus();
}

} // namespace vek::session::ui
