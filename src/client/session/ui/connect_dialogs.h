// The logon dialog, in which the user picks a session, checks its server process and types the
// logon name and password before every logon attempt, and the server list it offers. Both only
// forward to TConnectLogic and show what it decides.
#pragma once

#include "client/session/logon/connect_logic.h"
#include "client/session/logon/vek_session.h"
#include "common/window/ui/ctx_form.h"

#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;

namespace vek::session::ui {

class TfrmConnect : public common::ui::TVekCtxForm, public LogonDialog {
public:
    TfrmConnect(TConnectLogic& logic, common::MessageService& messages, QWidget* owner = nullptr);

    // LogonDialog: shows the dialog modally, its server list on `serv`.
    std::optional<TLogonValues> Execute(TVekServ& serv) override;

    int HelpContext() const { return kConnectHelpContext; }

    // The session manager that the "..." button beside the session opens modally over the
    // dialog; the button shows once it is set. The session list is read again afterwards.
    void SetSessionManager(std::function<void(QWidget& owner)> show);

    QComboBox* cboSession;
    QLineEdit* txtServer;
    QPushButton* cmdListServers;
    QLineEdit* txtLogon;
    QLineEdit* txtPassword;
    QPushButton* cmdSessions;
    QPushButton* cmdConnect;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cboSessionChange();
    void cmdConnectClick();
    void cmdListServersClick();
    void cmdSessionsClick();
    void FillBoxes();

    TConnectLogic& logic_;
    common::MessageService& messages_;
    TVekServ* serv_ = nullptr;
    std::function<void(QWidget& owner)> sessionManager_;
};

// Draws the current server on its own colour.
class ServerItemDelegate final : public QStyledItemDelegate {
public:
    explicit ServerItemDelegate(std::string current, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), current_(std::move(current))
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    std::string current_;
};

class TfrmServers : public common::ui::TVekCtxForm {
public:
    TfrmServers(std::vector<std::string> servers, std::string current,
                common::MessageService& messages, QWidget* owner = nullptr);

    // The name chosen with OK.
    std::string Selected() const;

    QGroupBox* grpServers;
    QListWidget* lstActiveServers;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void VekCtxFormShow();
    void VekCtxFormFormCopy();
    void VekCtxFormFormPrint();
    void lstActiveServersDblClick();

    std::vector<std::string> servers_;
    std::string current_;
    common::MessageService& messages_;
};

} // namespace vek::session::ui
