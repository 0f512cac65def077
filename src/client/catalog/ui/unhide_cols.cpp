// The column chooser; see unhide_cols.h.
#include "client/catalog/ui/unhide_cols.h"

#include "common/window/ui/widget_parts.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::catalog::ui {

// Builds the label, check list and Close button and wires them; a check-state change from any
// source, the double-click toggle included, reaches clstColumnsClickCheck through itemChanged.
TfrmVekUnhideCols::TfrmVekUnhideCols(common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), messages_(messages)
{
    setObjectName(QStringLiteral("frmVekUnhideCols"));
    SetCtxLabel(QStringLiteral("frmVekUnhideCols"));
    setWindowTitle(QStringLiteral("View Columns"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    lblMessage = common::ui::Named(common::ui::Text(this, QString()), "lblMessage");
    clstColumns = common::ui::Named(new QListWidget(this), "clstColumns");
    cmdClose = common::ui::Button(this, "cmdClose", QStringLiteral("Close"));
    cmdClose->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMessage);
    layout->addWidget(clstColumns, 1);
    layout->addLayout(common::ui::ButtonRow({cmdClose}));
    resize(300, 320);
    connect(clstColumns, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { clstColumnsClickCheck(item); });
    connect(clstColumns, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { clstColumnsDblClick(item); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdCloseClick(); });
}

void TfrmVekUnhideCols::SetMessage(const QString& text)
{
    lblMessage->setText(text);
}

// Keeps the header and tags for later clicks and lists one item per header section, so row c
// stands for logical column c. A column counts as shown only when it is wider than 0 and not
// hidden; captions.value gives an empty caption where the list is shorter than the header.
void TfrmVekUnhideCols::SetListView(QHeaderView& header, const QStringList& captions,
                                    const std::vector<int>& tags)
{
    header_ = &header;
    tags_ = tags;
    // setCheckState below emits itemChanged; filling_ keeps clstColumnsClickCheck from resizing
    // columns while the list is being built.
    filling_ = true;
    clstColumns->clear();
    for (int c = 0; c < header.count(); ++c) {
        auto* item = new QListWidgetItem(captions.value(c), clstColumns);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(
            header.sectionSize(c) > 0 && !header.isSectionHidden(c) ? Qt::Checked : Qt::Unchecked);
    }
    filling_ = false;
    if (clstColumns->count() > 0)
        clstColumns->setCurrentRow(0);
}

// Maps the item's row back to its column and tag; where tags holds fewer entries than rows, the
// row number itself is the tag, e.g. row 5 with three tags passes tag 5 to defaultWidth. Unchecked
// gives width 0, and so does checked while defaultWidth is empty.
void TfrmVekUnhideCols::clstColumnsClickCheck(QListWidgetItem* item)
{
    if (filling_ || !header_ || !item)
        return;
    const int column = clstColumns->row(item);
    const int tag =
        column < static_cast<int>(tags_.size()) ? tags_[static_cast<std::size_t>(column)] : column;
    header_->resizeSection(
        column, item->checkState() == Qt::Checked && defaultWidth ? defaultWidth(tag) : 0);
}

// Only flips the check box; the resize follows through the itemChanged connection.
void TfrmVekUnhideCols::clstColumnsDblClick(QListWidgetItem* item)
{
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Accepts at the first checked row; with none checked it shows the error and leaves the dialog
// open.
void TfrmVekUnhideCols::cmdCloseClick()
{
    for (int row = 0; row < clstColumns->count(); ++row)
        if (clstColumns->item(row)->checkState() == Qt::Checked) {
            accept();
            return;
        }
    messages_.Show("Error",
                   "At least one column must be visible, but you have unselected all columns",
                   common::MessageIcon::Error, common::MessageButtons::Ok);
}

} // namespace vek::catalog::ui
