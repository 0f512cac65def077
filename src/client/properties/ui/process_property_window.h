// The process property window: one running process, its identity, owner, files and times on
// "Process", its wait state, process state and PFR flags on "Advanced", and its OSS process id
// and program on "OSS" for an OSS process; with Copy Window and Print Window.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/process_properties.h"
#include "common/window/ui/property_window.h"

#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vek::properties::ui {

class TfrmVekProcessPrpty : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekProcessPrpty(QWidget* owner = nullptr);

    void ShowView(const TProcessPropertyView& view);
    // What the controls show now, which Copy and Print render.
    TProcessPropertyView ViewFromControls() const;

    QWidget* tbsGeneral;
    QWidget* tbsAdvanced;
    QWidget* tbsOss;
    QLabel* img0;
    QLineEdit* txtPid;
    QLineEdit* txtPriority;
    QLineEdit* txtUserid;
    QLineEdit* txtMyterm;
    QLineEdit* txtProgramFile;
    QLineEdit* txtSwapFile;
    QLineEdit* txtTime;
    QLineEdit* txtCreationTime;
    QGroupBox* grpWt;
    QListWidget* chklstWt;
    QGroupBox* grpPs;
    QListWidget* chklstPs;
    QGroupBox* grpPfr;
    QListWidget* chklstPfr;
    QLabel* img1;
    QLineEdit* txtOssPid;
    QLineEdit* txtOssProgram;
    QPushButton* cmdClose;
};

// Reads the process (`process` completed with `system` when it has no system part of its own)
// and shows the window modally. False when the process information is not available, and the
// window was not shown, with `cut` set when its reply was cut (its box has been shown); true
// however the user closed it.
bool ShowProcessProperties(TfrmVekProcessPrpty& window, nsk::NskEngine& engine,
                           std::string_view system, std::string_view process, bool* cut = nullptr);

} // namespace vek::properties::ui
