// The rows of the property windows' read-only fields: a caption and the box that shows a value,
// added to a grid one under the other.
#pragma once

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vek::properties::ui {

class FieldRows {
public:
    explicit FieldRows(QGridLayout* grid, int column = 0) : grid_(grid), column_(column) {}

    // A read-only box `name` under the caption `caption` (its mnemonic dropped: the box is out of
    // the tab order).
    QLineEdit* Field(QWidget* owner, const char* name, const QString& caption);
    // A read-only memo across the row.
    QPlainTextEdit* Memo(QWidget* owner, const char* name, const QString& caption);
    // The caption of the row that holds `box`.
    QLabel* CaptionOf(const QWidget* box) const;
    int Rows() const { return row_; }

private:
    QGridLayout* grid_;
    int column_;
    int row_ = 0;
};

} // namespace vek::properties::ui
