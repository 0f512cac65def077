// The user property window: what a system knows about one user or alias, read-only: the user
// record on "General" and "OSS", the personnel record on three pages of frames of their own.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/ui/personnel_frames.h"
#include "client/properties/user_properties.h"
#include "common/window/ui/ctx_form.h"

#include <array>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vek::nsk {
class TVekNsk;
}

namespace vek::properties::ui {

class TfrmVekUserPrpty : public common::ui::TVekCtxForm {
public:
    explicit TfrmVekUserPrpty(nsk::NskEngine& engine, QWidget* owner = nullptr);

    // Reads the records of `name` on `system` and shows the window modally; the modal result.
    int ShowReadOnly(std::string_view system, std::string_view name, bool alias);
    // What ShowReadOnly does before the window shows.
    void LoadReadOnly(std::string_view system, std::string_view name, bool alias);
    // The fields, pages and pictures of `view`.
    void ShowView(const TUserPropertyView& view);

    QTabWidget* pgcPersoPrpty;
    QWidget* tbsGeneral;
    QWidget* tbsPersonal;
    QWidget* tbsContactInfo;
    QWidget* tbsDesc;
    QWidget* tbsSecurity;
    QLabel* imgUserType;
    QLineEdit* txtLogonName;
    QLineEdit* txtUserID;
    QLineEdit* txtUserType;
    QLineEdit* txtDfltSubVol;
    QLineEdit* txtLastUpdated;
    QLabel* lblLastUpdated;
    QLineEdit* txtRead;
    QLineEdit* txtWrite;
    QLineEdit* txtExecute;
    QLineEdit* txtPurge;
    QLineEdit* txtOssUid;
    QLineEdit* txtOssProgName;
    QLineEdit* txtOssDirectory;
    TfraVekPiId* fraPiIdent;
    TfraVekPiAddr* fraPiAddr;
    TfraVekPiNotes* fraPiNotes;
    QPushButton* cmdCancel;

private:
    QWidget* MakeGeneral();
    QWidget* MakeOss();
    void FormShow();

    nsk::NskEngine& engine_;
};

// Opens the window for a user or alias node of the "Select ID" tree, on the window the user sees.
void ShowUserPropertyWindow(nsk::TVekNsk& node);

} // namespace vek::properties::ui
