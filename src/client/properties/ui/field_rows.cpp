// The property windows' read-only field rows.
#include "client/properties/ui/field_rows.h"

#include "common/window/ui/widget_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vek::properties::ui {

// Each call fills the current row, with the caption in column_ and the box in column_ + 1, then
// advances row_ so the next Field or Memo lands underneath.
QLineEdit* FieldRows::Field(QWidget* owner, const char* name, const QString& caption)
{
    QLineEdit* box = common::ui::Edit(owner, name);
    common::ui::SetReadOnlyLook(*box);
    QLabel* label = common::ui::ReadOnlyCaption(owner, caption, box);
    // Right-aligned and vertically centred so the caption sits flush against its one-line box.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->addWidget(label, row_, column_);
    grid_->addWidget(box, row_, column_ + 1);
    ++row_;
    return box;
}

// The base colour is set to the window colour so the read-only memo looks like the dialog behind
// it; click focus keeps it out of tabbing but still lets the user select text.
QPlainTextEdit* FieldRows::Memo(QWidget* owner, const char* name, const QString& caption)
{
    auto* memo = common::ui::Named(new QPlainTextEdit(owner), name);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::ClickFocus);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo->setPalette(palette);
    QLabel* label = common::ui::ReadOnlyCaption(owner, caption, memo);
    // Top-aligned because the memo is taller than its caption.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid_->addWidget(label, row_, column_);
    grid_->addWidget(memo, row_, column_ + 1);
    ++row_;
    return memo;
}

// Finds the grid cell that holds `box`, then reads the caption column on that row; for example, a
// box at row 2 with column_ 0 gives the widget at (2, 0). It returns nullptr when `box` is not in
// the grid or no label sits there.
QLabel* FieldRows::CaptionOf(const QWidget* box) const
{
    const int index = grid_->indexOf(box);
    if (index < 0)
        return nullptr;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid_->getItemPosition(index, &row, &column, &rows, &columns);
    QLayoutItem* item = grid_->itemAtPosition(row, column_);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

} // namespace vek::properties::ui
