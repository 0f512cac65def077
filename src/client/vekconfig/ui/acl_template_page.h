// The "ACL Template" page of vekConfig's session properties, as a widget of its own that the
// properties dialog hosts: "Do not automatically generate ACLs...", the default subvolume
// owner and the template list with New, Modify and Delete.
#pragma once

#include "client/session/settings/ini.h"
#include "client/vekconfig/acl_template.h"
#include "common/window/message_service.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace vek::vekconfig::ui {

class TAclTemplatePage : public QWidget {
    Q_OBJECT

public:
    explicit TAclTemplatePage(common::MessageService& messages, QWidget* parent = nullptr);

    // Shows the values of the settings object's current session.
    void Load(const session::TIni& ini);
    // Writes them; false, with the owner focused and nothing written, for an owner that is not
    // valid.
    bool Save(session::TIni& ini);

    // The editor of New and Modify; the modal TFormACL unless a test gives its own.
    AclEditorRunner RunEditor;

    const TAclTemplateLogic& Logic() const { return logic_; }

    QCheckBox* chkGenerateAcl = nullptr;
    QComboBox* cboOwner = nullptr;
    QToolButton* cboOwnerButton = nullptr;
    QTreeWidget* lvAcl = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdChg = nullptr;
    QPushButton* cmdDel = nullptr;

private:
    void Build();
    void Connect();
    void Render();
    void TakeSelection();

    common::MessageService& messages_;
    TAclTemplateLogic logic_;
};

} // namespace vek::vekconfig::ui
