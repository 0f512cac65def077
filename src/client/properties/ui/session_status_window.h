// The session status window: the system the gateway server runs on, the user logged on there
// and the server process, with buttons to the system's and the process's property windows. It
// keeps its placement; Copy Window and Print Window render it in a layout of its own.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/session_status.h"
#include "common/window/ui/property_window.h"

#include <string_view>

class QCloseEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace vek::properties::ui {

class TfrmVekSessionStatus : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekSessionStatus(QWidget* owner = nullptr);

    // What the fields show now, which Copy, Print and the buttons read.
    TSessionStatusView ViewFromControls() const;
    void ShowView(const TSessionStatusView& view);

    void cmdPrptySystemClick();
    void cmdPrptyServerClick();

    QWidget* tbsGeneral;
    QGroupBox* grpSystem;
    QLabel* imgForm;
    QLineEdit* txtSystemName;
    QLineEdit* txtLogonName;
    QPushButton* cmdPrptySystem;
    QGroupBox* grpServerProc;
    QLineEdit* txtServerProcess;
    QLineEdit* txtServerProgram;
    QLineEdit* txtServerVersion;
    QPushButton* cmdPrptyServer;
    QPushButton* cmdOk;

    // The engine FillSessionStatus gave; none until then.
    nsk::NskEngine* Engine = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    bool saved_ = false;
};

// Keeps the engine and fills the window from the information record of `node`.
void FillSessionStatus(TfrmVekSessionStatus& window, nsk::NskEngine& engine, std::string_view node);

// Options > Status: the window over `engine`, modal on `owner`, freed when it closes.
int OpenSessionStatus(QWidget* owner, nsk::NskEngine& engine, std::string_view homeNode);

} // namespace vek::properties::ui
