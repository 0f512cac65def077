// The "ACL Template" page; see acl_template_page.h.
#include "client/vekconfig/ui/acl_template_page.h"

#include "client/vekconfig/ui/acl_editor_dialog.h"
#include "common/qt/qt_text.h"
#include "common/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vek::vekconfig::ui {

using common::ui::Named;

// RunEditor is set first, so a test may replace it once the page is built; Render then shows the
// logic's defaults without writing back.
TAclTemplatePage::TAclTemplatePage(common::MessageService& messages, QWidget* parent)
    : QWidget(parent), messages_(messages)
{
    setObjectName(QStringLiteral("tabAclTemplate"));
    RunEditor = AclEditorOver(this, messages_);
    Build();
    Connect();
    Render();
}

void TAclTemplatePage::Build()
{
    chkGenerateAcl = common::ui::Check(
        this, "chkGenerateAcl",
        QStringLiteral("Do not automatically &generate ACLs for new users/aliases"));
    cboOwner = Named(new QComboBox(this), "cboOwner");
    cboOwner->setEditable(true);
    // The one preset owner; any other value can be typed.
    cboOwner->addItem(QStringLiteral("newgroup,newmember"));
    cboOwnerButton = Named(new QToolButton(this), "cboOwnerButton");
    cboOwnerButton->setText(QStringLiteral("..."));
    cboOwnerButton->setToolTip(QStringLiteral("Look up a user"));
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addWidget(
        common::ui::Caption(this, QStringLiteral("Default Subvolume &Owner:"), cboOwner));
    ownerRow->addWidget(cboOwner, 1);
    ownerRow->addWidget(cboOwnerButton);

    lvAcl = Named(new QTreeWidget(this), "lvAcl");
    lvAcl->setHeaderLabels(
        {QStringLiteral("User ID"), QStringLiteral("Grant"), QStringLiteral("Permission")});
    lvAcl->setRootIsDecorated(false);
    lvAcl->setAllColumnsShowFocus(true);
    lvAcl->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAcl->header()->setStretchLastSection(true);
    // The first two columns have fixed widths; the last stretches over the rest.
    lvAcl->setColumnWidth(0, 160);
    lvAcl->setColumnWidth(1, 70);

    cmdNew = common::ui::Button(this, "cmdNew", QStringLiteral("&New..."));
    cmdChg = common::ui::Button(this, "cmdChg", QStringLiteral("&Modify..."));
    cmdDel = common::ui::Button(this, "cmdDel", QStringLiteral("&Delete"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(chkGenerateAcl);
    column->addLayout(ownerRow);
    column->addWidget(common::ui::Caption(this, QStringLiteral("&Template entries:"), lvAcl));
    column->addWidget(lvAcl, 1);
    column->addLayout(common::ui::ButtonRow({cmdNew, cmdChg, cmdDel}));
}

void TAclTemplatePage::Connect()
{
    // The box and the owner text write straight into the logic without a Render, since the widget
    // already shows the value.
    connect(chkGenerateAcl, &QCheckBox::toggled, this,
            [this](bool on) { logic_.doNotGenerate = on; });
    connect(cboOwner, &QComboBox::editTextChanged, this,
            [this](const QString& text) { logic_.owner = common::ToStdString(text); });
    connect(cboOwnerButton, &QToolButton::clicked, this,
            [this] { TAclTemplateLogic::cboOwnerButtonClick(messages_); });
    connect(lvAcl, &QTreeWidget::itemSelectionChanged, this, &TAclTemplatePage::TakeSelection);
    // Each command may change the entries or the selection, so the list is drawn again after it.
    connect(lvAcl, &QTreeWidget::itemDoubleClicked, this, [this] {
        logic_.lvAclDblClick(RunEditor, messages_);
        Render();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        logic_.cmdNewClick(RunEditor, messages_);
        Render();
    });
    connect(cmdChg, &QPushButton::clicked, this, [this] {
        logic_.cmdChgClick(RunEditor, messages_);
        Render();
    });
    connect(cmdDel, &QPushButton::clicked, this, [this] {
        logic_.cmdDelClick();
        Render();
    });
}

void TAclTemplatePage::TakeSelection()
{
    const QList<QTreeWidgetItem*> items = lvAcl->selectedItems();
    // Single selection, so the first selected item is the only one; -1 means none selected.
    logic_.selected = items.isEmpty() ? -1 : lvAcl->indexOfTopLevelItem(items.front());
}

void TAclTemplatePage::Render()
{
    {
        const QSignalBlocker block(chkGenerateAcl);
        chkGenerateAcl->setChecked(logic_.doNotGenerate);
    }
    if (cboOwner->currentText() != common::ToQString(logic_.owner)) {
        const QSignalBlocker block(cboOwner);
        cboOwner->setEditText(common::ToQString(logic_.owner));
    }
    // Blocked so that clearing the list does not reach TakeSelection and reset the logic's
    // selection to -1.
    const QSignalBlocker block(lvAcl);
    lvAcl->clear();
    for (const TAclEntry& entry : logic_.entries)
        lvAcl->addTopLevelItem(
            new QTreeWidgetItem({common::ToQString(entry.userId), common::ToQString(entry.grant),
                                 common::ToQString(entry.permissions)}));
    // The stored index is shown only when it is in range: with three entries, selected 2 marks the
    // third row; with two entries left, selected 2 marks nothing.
    if (logic_.selected >= 0 && logic_.selected < lvAcl->topLevelItemCount()) {
        QTreeWidgetItem* item = lvAcl->topLevelItem(logic_.selected);
        item->setSelected(true);
        lvAcl->setCurrentItem(item);
    }
}

void TAclTemplatePage::Load(const session::TIni& ini)
{
    logic_.Load(ini);
    Render();
}

bool TAclTemplatePage::Save(session::TIni& ini)
{
    // The owner is taken from the box because the typed text may not have reached the logic
    // through another path.
    logic_.owner = common::ToStdString(cboOwner->currentText());
    if (!logic_.Save(ini, messages_)) {
        cboOwner->setFocus();
        return false;
    }
    // Shown again after a successful write, so the page reflects the values the logic holds after
    // Save.
    Render();
    return true;
}

} // namespace vek::vekconfig::ui
