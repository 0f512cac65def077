// The ACL template entry editor `TFormACL`: where a template entry's user ID, location, grant
// and permissions are typed. It shows and edits the state of its logic, which the caller owns.
#pragma once

#include "client/vekconfig/acl_editor.h"
#include "client/vekconfig/acl_template.h"
#include "common/window/message_service.h"
#include "common/window/ui/ctx_form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vek::common::ui {
class TVEKCombo;
}

namespace vek::vekconfig::ui {

class TFormACL : public common::ui::TVekCtxForm {
    Q_OBJECT

public:
    // The result of Apply: the entry is taken and the editor shown again for the next one.
    static constexpr int kApplyResult = 3;

    TFormACL(TAclEditorLogic& logic, common::MessageService& messages, QWidget* owner = nullptr);

    // How the editor closed, for the template list's New and Modify.
    AclEditorResult Execute();

    QRadioButton* RBLocal = nullptr;
    QRadioButton* RBRemote = nullptr;
    QComboBox* cboOwner = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QRadioButton* RBGrant = nullptr;
    QRadioButton* RBDeny = nullptr;
    QCheckBox* CBR = nullptr;
    QCheckBox* CBW = nullptr;
    QCheckBox* CBE = nullptr;
    QCheckBox* CBP = nullptr;
    QCheckBox* CBC = nullptr;
    QCheckBox* CBO = nullptr;
    QCheckBox* CBALL = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button1 = nullptr;
    // Entry boxes of the NonStop kinds the editor would look IDs up with; never shown.
    common::ui::TVEKCombo* VEKCombo1 = nullptr;
    common::ui::TVEKCombo* ComboSystem = nullptr;

private:
    void Build();
    void Connect();
    void Render();
    void OKBtnClick(int result);
    void cboOwnerChange(const QString& text);
    std::array<QCheckBox*, 6> PermissionBoxes() const;

    TAclEditorLogic& logic_;
    common::MessageService& messages_;
    bool changingOwner_ = false; // the owner handler sets the box's text itself
};

// Shows the editor modally over `owner` for the template list.
AclEditorRunner AclEditorOver(QWidget* owner, common::MessageService& messages);

} // namespace vek::vekconfig::ui
