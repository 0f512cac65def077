// The column chooser "View Columns": one check box a list column, checked while the column is
// wider than 0. Checking a column gives it its default width, unchecking it width 0; the
// dialog does not close while every column is unchecked.
#pragma once

#include "common/window/message_service.h"
#include "common/window/ui/ctx_form.h"

#include <functional>

class QHeaderView;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vek::catalog::ui {

class TfrmVekUnhideCols : public common::ui::TVekCtxForm {
public:
    TfrmVekUnhideCols(common::MessageService& messages, QWidget* owner = nullptr);

    // The default width of a column by its tag.
    std::function<int(int tag)> defaultWidth;

    // The list whose columns the dialog shows: its header, the captions and the tags.
    void SetListView(QHeaderView& header, const QStringList& captions,
                     const std::vector<int>& tags);
    void SetMessage(const QString& text);

    int HelpContext() const { return 1001; }

    QLabel* lblMessage;
    QListWidget* clstColumns;
    QPushButton* cmdClose;

private:
    void clstColumnsClickCheck(QListWidgetItem* item);
    void clstColumnsDblClick(QListWidgetItem* item);
    void cmdCloseClick();

    common::MessageService& messages_;
    QHeaderView* header_ = nullptr;
    std::vector<int> tags_;
    bool filling_ = false;
};

} // namespace vek::catalog::ui
