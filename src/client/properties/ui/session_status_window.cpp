// The session status window; see session_status_window.h.
#include "client/properties/ui/session_status_window.h"

#include "client/properties/ui/field_rows.h"
#include "client/properties/ui/own_report.h"
#include "client/properties/ui/process_property_window.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

namespace vek::properties::ui {

namespace {

using common::ToQString;
using common::ToStdString;

// A group's rows with its Properties button under them at the right.
QGridLayout* GroupRows(QGroupBox* group, QLabel* picture, QPushButton* button)
{
    // The layout is the picture on the left when there is one, then a column with the grid above
    // the button row. The server group passes no picture.
    auto* row = new QHBoxLayout(group);
    if (picture != nullptr)
        row->addWidget(picture, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addLayout(common::ui::ButtonRow({button}));
    row->addLayout(column, 1);
    return grid;
}

} // namespace

TfrmVekSessionStatus::TfrmVekSessionStatus(QWidget* owner) : TVekPropertyWindow(owner)
{
    setObjectName("frmVekSessionStatus");
    // The context label names where LoadCtx and SaveCtx keep this window's placement.
    SetCtxLabel(kSessionStatusCtxLabel);
    SetHelpContext(kSessionStatusHelpContext);
    // A fixed-size constraint makes the window exactly the size its layout asks for.
    layout()->setSizeConstraint(QLayout::SetFixedSize); // a window of a fixed size
    setWindowTitle(kSessionStatusTitle);

    tbsGeneral = AddPage("tbsGeneral", "General");
    auto* page = new QVBoxLayout(tbsGeneral);
    grpSystem = common::ui::Named(new QGroupBox(tbsGeneral), "grpSystem");
    imgForm = common::ui::Picture(grpSystem, "IDB_32_VEK_APP_SESSION", "imgForm");
    cmdPrptySystem = common::ui::Button(grpSystem, "cmdPrptySystem", "P&roperties...");
    FieldRows system(GroupRows(grpSystem, imgForm, cmdPrptySystem));
    txtSystemName = system.Field(grpSystem, "txtSystemName", "System Name:");
    txtLogonName = system.Field(grpSystem, "txtLogonName", "Logon Name:");
    page->addWidget(grpSystem);

    // Only the server group is given its title here; the system group has none.
    grpServerProc =
        common::ui::Named(new QGroupBox(" Server (Process) ", tbsGeneral), "grpServerProc");
    // Both buttons read "Properties..."; each has a letter of its own.
    cmdPrptyServer = common::ui::Button(grpServerProc, "cmdPrptyServer", "Pr&operties...");
    FieldRows server(GroupRows(grpServerProc, nullptr, cmdPrptyServer));
    txtServerProcess = server.Field(grpServerProc, "txtServerProcess", "Process:");
    txtServerProgram = server.Field(grpServerProc, "txtServerProgram", "Program:");
    txtServerVersion = server.Field(grpServerProc, "txtServerVersion", "Version:");
    page->addWidget(grpServerProc);
    page->addStretch(1);

    cmdOk = AddButton("cmdOk", "OK");
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    // Both lambdas are connected with `this` as their context, so they are disconnected when the
    // window is destroyed.
    connect(cmdPrptySystem, &QPushButton::clicked, this, [this] { cmdPrptySystemClick(); });
    connect(cmdPrptyServer, &QPushButton::clicked, this, [this] { cmdPrptyServerClick(); });
    // The check runs once, at construction, so the system button stays as it was set while this
    // window is open.
    cmdPrptySystem->setEnabled(CanShowSessionSystemProperties());
    // The report's title is the constant title rather than windowTitle().
    SetOwnReport(*this, {[] { return std::string(kSessionStatusTitle); },
                         [this] { return SessionStatusAsText(ViewFromControls()); },
                         [this] { return SessionStatusAsHtml(ViewFromControls()); }});
    setMinimumWidth(440);
}

// The braces fill the view's members in declaration order, so this order must match
// TSessionStatusView.
TSessionStatusView TfrmVekSessionStatus::ViewFromControls() const
{
    return {ToStdString(txtSystemName->text()), ToStdString(txtLogonName->text()),
            ToStdString(txtServerProcess->text()), ToStdString(txtServerProgram->text()),
            ToStdString(txtServerVersion->text())};
}

void TfrmVekSessionStatus::ShowView(const TSessionStatusView& view)
{
    txtSystemName->setText(ToQString(view.SystemName));
    txtLogonName->setText(ToQString(view.LogonName));
    txtServerProcess->setText(ToQString(view.ServerProcess));
    txtServerProgram->setText(ToQString(view.ServerProgram));
    txtServerVersion->setText(ToQString(view.ServerVersion));
}

// The click does nothing until FillSessionStatus has given an engine. An exception is shown in an
// error box instead of leaving the slot.
void TfrmVekSessionStatus::cmdPrptySystemClick()
{
    if (Engine == nullptr)
        return;
    try {
        // This uses the system name the field shows now.
        ShowSessionSystemProperties(*Engine, ToStdString(txtSystemName->text()));
    } catch (const std::exception& e) {
        common::ShowMessage(Messages(), common::MessageIcon::Error, e.what());
    }
}

void TfrmVekSessionStatus::cmdPrptyServerClick()
{
    if (Engine == nullptr)
        return;
    // The target is taken from the fields as they show now.
    const TServerProcessTarget target = ServerProcessTarget(ViewFromControls());
    // The window lives on the stack; it stays alive because ShowProcessProperties runs it modally
    // before returning.
    TfrmVekProcessPrpty window(this);
    window.SetMessages(Messages());
    // A cut reply has said so in its own box: the process may well be running.
    bool cut = false;
    // The not-running box appears only when nothing was shown and the reply was not cut.
    if (!ShowProcessProperties(window, *Engine, target.system, target.process, &cut) && !cut)
        Messages().Show(kProcessNotRunningCaption, kProcessNotRunningText,
                        common::MessageIcon::Error, common::MessageButtons::Ok);
}

void TfrmVekSessionStatus::showEvent(QShowEvent* event)
{
    TVekPropertyWindow::showEvent(event);
    // Where it was last closed, over the centring on the owner.
    LoadCtx();
    // Clearing the flag lets this showing's close save the placement once.
    saved_ = false;
}

void TfrmVekSessionStatus::closeEvent(QCloseEvent* event)
{
    // Closing by the title bar runs closeEvent, and QDialog then calls reject and so done. The
    // flag keeps the placement to one SaveCtx for each showing.
    if (!saved_) {
        SaveCtx();
        saved_ = true;
    }
    TVekPropertyWindow::closeEvent(event);
}

void TfrmVekSessionStatus::done(int result)
{
    if (!saved_) {
        SaveCtx();
        saved_ = true;
    }
    TVekPropertyWindow::done(result);
}

void FillSessionStatus(TfrmVekSessionStatus& window, nsk::NskEngine& engine, std::string_view node)
{
    // The engine is kept before the fields are filled, so both buttons can reach it from then on.
    window.Engine = &engine;
    window.ShowView(ReadSessionStatus(engine, node));
}

int OpenSessionStatus(QWidget* owner, nsk::NskEngine& engine, std::string_view homeNode)
{
    TfrmVekSessionStatus window(owner);
    window.SetMessages(engine.Messages());
    // At most the first ten characters of `homeNode` are passed, so a name of twelve characters
    // loses its last two and a shorter one passes whole.
    FillSessionStatus(window, engine, homeNode.substr(0, 10));
    // This returns exec's result; the stack window is destroyed when the function returns.
    return window.exec();
}

} // namespace vek::properties::ui
