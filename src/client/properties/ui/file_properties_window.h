// The file property window: a Guardian file's attributes on its General page, and on its
// Security page the owner, the four access codes and the program-id flag, which OK sends when
// the user changed them. Copy and Print Window render both pages. The tree's file nodes open it
// with their attribute record.
#pragma once

#include "client/properties/file_properties.h"
#include "common/window/ui/property_window.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vek::properties::ui {

class TfrmVekNskFilePrpty : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekNskFilePrpty(QWidget* owner = nullptr);

    FilePropertiesLogic& Logic() { return logic_; }
    // Shows the logic's values in the controls (not an edit of the user's).
    void Render();

    // Lets the user pick the owner in "Select ID".
    void cmdOwnerClick();
    // Sends what changed; true when the window may close.
    bool cmdOKClick();

    QWidget* tbsGeneral;
    QWidget* tbsSecurity;
    QLabel* img0;
    QLabel* img1;
    QLineEdit* txtFileName;
    QLineEdit* txtCode;
    QLineEdit* txtEof;
    QLineEdit* txtModified;
    QLineEdit* txtState;
    QLineEdit* txtType;
    QGroupBox* grpExtents;
    QLineEdit* txtPrimary;
    QLineEdit* txtSecondary;
    QLabel* lblMaxExt;
    QLineEdit* txtMax;
    QLineEdit* txtOwner;
    QPushButton* cmdOwner;
    QComboBox* cboFileRead;
    QComboBox* cboFileWrite;
    QComboBox* cboFileExecute;
    QComboBox* cboFilePurge;
    QCheckBox* chkProgId;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The user's edits into the logic.
    void CopyControls();
    std::array<QComboBox*, kSecurityPositions> Lists() const;

    FilePropertiesLogic logic_;
    bool shown_ = false;
};

// Fills the window from the file node and its attribute record (which must be present).
void FillFileProperties(TfrmVekNskFilePrpty& window, nsk::TVekNskFile& node);

// Makes the window the one the tree's file nodes show, modally over the active window; a file
// whose attribute record cannot be had shows none.
void RegisterFilePropertyWindow();

} // namespace vek::properties::ui
