// The logon dialog and the server list; see connect_dialogs.h.
#include "client/session/ui/connect_dialogs.h"

#include "common/bridge/qt_text.h"
#include "common/password/ui/password_edit.h"
#include "common/print/ui/form_printing.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"
#include "platform/text/text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vek::session::ui {

using common::ui::ArrangeWithPicture;
using common::ui::Button;
using common::ui::Caption;
using common::ui::Edit;
using common::ui::Picture;

namespace {

// Turns a three-element RGB array, such as `kCurrentServerColour`, into a QColor; the
// array-reference parameter makes the compiler check the size.
QColor Colour(const int (&rgb)[3])
{
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// Wire and store texts are 8-bit; the boxes show them as Latin-1.
using common::FromHostText;
using common::ToHostText;

} // namespace

// ---- the logon dialog ------------------------------------------------------------------------

TfrmConnect::TfrmConnect(TConnectLogic& logic, common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), logic_(logic), messages_(messages)
{
    setObjectName(QStringLiteral("frmConnect"));
    setWindowTitle(QStringLiteral("Server Connection"));
    // The same help context number that `HelpContext()` returns, kept as a dynamic property on the
    // widget.
    setProperty("helpContext", kConnectHelpContext);

    auto* picture = Picture(this, "IDB_32_VEK_APP_SESSION");

    cboSession = new QComboBox(this);
    cboSession->setObjectName(QStringLiteral("cboSession"));
    // The user can only pick one of the sessions `LoadSessions` supplies, never type a new name.
    cboSession->setEditable(false);
    cmdSessions = Button(this, "cmdSessions", QStringLiteral("..."));
    cmdSessions->setVisible(false); // until there is a session manager to open
    txtServer = Edit(this, "txtServer", false);
    // The server is shown, not typed: it changes only through the session choice or the server
    // list.
    txtServer->setReadOnly(true);
    txtServer->setEnabled(false);
    cmdListServers = Button(this, "cmdListServers", QStringLiteral("..."));
    txtLogon = Edit(this, "txtLogon", false);
    txtLogon->setMaxLength(kLogonNameLength);
    txtPassword = Edit(this, "txtPassword", true);
    common::ui::SetPasswordRoom(*txtPassword, kLogonPasswordLength);
    cmdConnect = Button(this, "cmdConnect", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Both "..." buttons are kept to 28 pixels wide.
    for (QPushButton* small : {cmdSessions, cmdListServers})
        small->setFixedWidth(28);

    auto* grid = new QGridLayout;
    // The caption's "&" letter moves the focus to its buddy box.
    grid->addWidget(Caption(this, QStringLiteral("&Session:"), cboSession), 0, 0);
    grid->addWidget(cboSession, 0, 1);
    grid->addWidget(cmdSessions, 0, 2);
    grid->addWidget(Caption(this, QStringLiteral("Se&rver:"), txtServer), 1, 0);
    grid->addWidget(txtServer, 1, 1);
    grid->addWidget(cmdListServers, 1, 2);
    grid->addWidget(Caption(this, QStringLiteral("&Logon:"), txtLogon), 2, 0);
    grid->addWidget(txtLogon, 2, 1);
    grid->addWidget(Caption(this, QStringLiteral("&Password:"), txtPassword), 3, 0);
    grid->addWidget(txtPassword, 3, 1);
    ArrangeWithPicture(this, picture, grid, cmdConnect, cmdCancel);

    // `activated` fires only on a user's choice, not on `setCurrentIndex` in `FormShow`, so
    // filling the list does not load the session a second time.
    connect(cboSession, &QComboBox::activated, this, [this] { cboSessionChange(); });
    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnectClick(); });
    connect(cmdListServers, &QPushButton::clicked, this, [this] { cmdListServersClick(); });
    connect(cmdSessions, &QPushButton::clicked, this, [this] { cmdSessionsClick(); });

    // Called once, after every widget exists.
    logic_.FormCreate();
}

// `serv_` is set only while the dialog runs, so the server list can query the server only during
// `exec`; the password box is cleared and the logic's password forgotten on both outcomes.
std::optional<TLogonValues> TfrmConnect::Execute(TVekServ& serv)
{
    serv_ = &serv;
    const bool ok = exec() == QDialog::Accepted;
    serv_ = nullptr;
    txtPassword->clear();
    if (!ok) {
        logic_.ForgetPassword();
        return std::nullopt;
    }
    // The password is copied into its own SecretString before `ForgetPassword` wipes the logic's
    // copy; swapping these two steps would return an emptied password.
    TLogonValues values{logic_.SessionName(), logic_.Server(), logic_.LogonName(),
                        platform::SecretString(logic_.Password().View()), logic_.PolicyName()};
    logic_.ForgetPassword();
    return values;
}

void TfrmConnect::showEvent(QShowEvent* event)
{
    common::ui::TVekCtxForm::showEvent(event);
    FormShow();
}

void TfrmConnect::FormShow()
{
    // The logic supplies the session names and which one to select; the list is rebuilt from
    // scratch on every show and after the session manager closes.
    const TConnectLogic::SessionList list = logic_.LoadSessions();
    cboSession->clear();
    for (const std::string& name : list.names)
        cboSession->addItem(FromHostText(name));
    cboSession->setCurrentIndex(list.selected);
    FillBoxes();
    // The session's logon name is usually there already: what is left to type is the password.
    // Again once the dialog is active, for a dialog shown again after a failed attempt, which
    // the window system gives back the control that had the focus last time.
    const auto focusBox = [this] {
        (txtLogon->text().isEmpty() ? txtLogon : txtPassword)->setFocus();
    };
    // Focus is set now and again once the event loop has run, after the window system has restored
    // the previously focused control.
    focusBox();
    QTimer::singleShot(0, this, focusBox);
}

void TfrmConnect::FillBoxes()
{
    // A session name longer than its box ends in "…"; its tooltip shows it whole.
    cboSession->setToolTip(common::ui::PlainToolTip(cboSession->currentText()));
    txtServer->setText(FromHostText(logic_.Server()));
    txtLogon->setText(FromHostText(logic_.LogonName()));
    txtPassword->setText(FromHostText(logic_.Password().View()));
    // The warning appears on each call, so on each show and each session change while the logic
    // reports a problem.
    if (!logic_.PasswordProblem().empty())
        common::ShowMessage(messages_, common::MessageIcon::Warning, logic_.PasswordProblem());
}

void TfrmConnect::cboSessionChange()
{
    // The chosen name is converted to host text and trimmed before the logic loads that session's
    // values into itself.
    logic_.LoadSessionSettings(platform::Trim(ToHostText(cboSession->currentText())));
    FillBoxes();
}

void TfrmConnect::SetSessionManager(std::function<void(QWidget& owner)> show)
{
    // An empty function hides the button again; a set one shows it.
    sessionManager_ = std::move(show);
    cmdSessions->setVisible(static_cast<bool>(sessionManager_));
}

void TfrmConnect::cmdSessionsClick()
{
    if (!sessionManager_)
        return;
    // Runs modally with this dialog as owner; the list is rebuilt afterwards whatever happened in
    // it.
    sessionManager_(*this);
    // Sessions may have been added, renamed or deleted meanwhile.
    FormShow();
}

void TfrmConnect::cmdConnectClick()
{
    // When the box does not yield a host password, focus goes back to the password box and the
    // dialog stays open.
    const auto password = common::ui::HostPasswordOf(*txtPassword, kLogonPasswordLength, messages_);
    if (!password) {
        txtPassword->setFocus();
        return;
    }
    // A refusal keeps the dialog open; the logic's `FocusLogon` tells whether the logon box is the
    // one to correct.
    if (!logic_.ConnectClick(ToHostText(cboSession->currentText()), ToHostText(txtLogon->text()),
                             password->View())) {
        if (logic_.FocusLogon())
            txtLogon->setFocus();
        return;
    }
    // Ends `exec` with Accepted, so `Execute` builds the logon values.
    accept();
}

void TfrmConnect::cmdListServersClick()
{
    // Outside `Execute` there is no server to ask.
    if (serv_ == nullptr)
        return;
    // The logic calls back with the server names and the session's current server; the callback
    // returns the chosen name, or nothing on Cancel, and the box is refreshed from the logic
    // whatever the answer.
    logic_.SelectServer(ToHostText(cboSession->currentText()), *serv_,
                        [this](const std::vector<std::string>& servers,
                               const std::string& current) -> std::optional<std::string> {
                            txtServer->setText(FromHostText(current)); // the session's own server
                            TfrmServers dialog(servers, current, messages_, this);
                            if (dialog.exec() != QDialog::Accepted)
                                return std::nullopt;
                            return dialog.Selected();
                        });
    txtServer->setText(FromHostText(logic_.Server()));
}

// ---- the server list -------------------------------------------------------------------------

void ServerItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The match is trimmed and ignores letter case, so " Alpha " and "ALPHA" both count as the
    // current server; every other row keeps the default painting.
    const std::string name = index.data().toString().toStdString();
    if (!platform::SameText(platform::Trim(name), platform::Trim(current_)))
        return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item = option;
    // Fills `item.text` from the model, the only part of the style option used below.
    initStyleOption(&item, index);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The current server keeps a colour of its own when selected too, so it still stands out.
    painter->fillRect(option.rect,
                      Colour(selected ? kCurrentSelectedColour : kCurrentServerColour));
    painter->setPen(selected ? Qt::white : Qt::black);
    // The text sits 4 pixels in from each side, vertically centred.
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      item.text);
    // The default painting is bypassed for this row, so its dotted focus frame is drawn here.
    if ((option.state & QStyle::State_HasFocus) != 0) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

TfrmServers::TfrmServers(std::vector<std::string> servers, std::string current,
                         common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), servers_(std::move(servers)), current_(std::move(current)),
      messages_(messages)
{
    setObjectName(QStringLiteral("frmServers"));
    setWindowTitle(QStringLiteral("Select Server"));
    setProperty("helpContext", kConnectHelpContext);

    grpServers = new QGroupBox(QStringLiteral(" Active Servers "), this);
    grpServers->setObjectName(QStringLiteral("grpServers"));
    lstActiveServers = new QListWidget(grpServers);
    lstActiveServers->setObjectName(QStringLiteral("lstActiveServers"));
    // The list widget is the delegate's parent and deletes it; the delegate holds its own copy of
    // the current name.
    lstActiveServers->setItemDelegate(new ServerItemDelegate(current_, lstActiveServers));
    for (const std::string& server : servers_)
        lstActiveServers->addItem(FromHostText(server));
    cmdOk = Button(this, "cmdOk", QStringLiteral("OK"));
    // Enter presses OK.
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* inner = new QVBoxLayout(grpServers);
    inner->addWidget(lstActiveServers);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(grpServers, 1);
    top->addLayout(buttons);
    resize(300, 260);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click presses OK, which does nothing while OK is disabled.
    connect(lstActiveServers, &QListWidget::itemDoubleClicked, this,
            [this] { lstActiveServersDblClick(); });
    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
}

std::string TfrmServers::Selected() const
{
    const QListWidgetItem* item = lstActiveServers->currentItem();
    // With no current row the answer is an empty string.
    return item != nullptr ? ToHostText(item->text()) : std::string{};
}

void TfrmServers::showEvent(QShowEvent* event)
{
    common::ui::TVekCtxForm::showEvent(event);
    VekCtxFormShow();
}

void TfrmServers::VekCtxFormShow()
{
    // An empty list leaves OK disabled; otherwise the first row is selected when none is, so OK
    // always has a name to return.
    cmdOk->setEnabled(lstActiveServers->count() > 0);
    if (lstActiveServers->count() > 0 && lstActiveServers->currentRow() < 0)
        lstActiveServers->setCurrentRow(0);
}

void TfrmServers::lstActiveServersDblClick()
{
    cmdOk->click();
}

void TfrmServers::VekCtxFormFormCopy()
{
    // Copies the whole server list, not only the selected row, as plain text and HTML together.
    common::ui::CopyTextAndHtmlToClipboard(
        QString::fromStdString(TConnectLogic::ServersPlainText(servers_)), "Active Servers",
        TConnectLogic::ServersHtml(servers_));
}

void TfrmServers::VekCtxFormFormPrint()
{
    // Prints the same plain text that is copied, under the same title.
    const QString text = FromHostText(TConnectLogic::ServersPlainText(servers_));
    common::ui::PrintPlainTextWindow("Active Servers", text, this, messages_);
}

} // namespace vek::session::ui
