// What the Guardian open/save dialog and "Select ID" build and run alike: their pictures, the
// browser with its controls named on the dialog, the history box of the name or identifier with
// OK and Cancel beside it, and the modal run that places the dialog and keeps the history.
#pragma once

#include "common/window/ui/ctx_combo_box.h"
#include "common/window/ui/ctx_form.h"

#include <QIcon>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

class QAction;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace vek::nsk::ui {

class TNskBrowser;
class TNskListViews;
class TNskPathCombo;

// The pictures of `names`, in their order.
std::vector<QIcon> LoadNskPictures(std::span<const char* const> names);

// The browsing part of a dialog, by the names its users and tests reach it by.
struct TNskBrowserControls {
    TNskBrowser* browser = nullptr;
    QLabel* lblLookIn = nullptr;
    TNskPathCombo* cboNskRoot = nullptr;
    QToolButton* tbbUp = nullptr;
    QToolButton* tbbRefresh = nullptr;
    QToolButton* tbbViews = nullptr;
    QToolButton* tbbTools = nullptr;
    TNskListViews* lvMain = nullptr;
    QAction* actRefresh = nullptr;
    QAction* mnuList = nullptr;
    QAction* mnuDetails = nullptr;

protected:
    // Makes the browser on `dialog` over `images` (the up, refresh and views pictures at those
    // places), adds it to `layout` taking the height left, and names its controls here.
    void MakeBrowser(QWidget& dialog, QBoxLayout& layout, const std::vector<QIcon>& images,
                     std::size_t up, std::size_t refresh, std::size_t views);
};

// The editable history box of a dialog's choice, kept under "nskCache" with 32 entries.
common::ui::TVekCtxComboBox* NskHistoryBox(QWidget& dialog, const char* name);
// The rows under the browser: `caption` and `box` with OK beside them and Cancel under OK; the
// box takes the width. The caller adds its own rows.
QGridLayout* NskChoiceRows(QLabel* caption, QWidget* box, QPushButton* ok, QPushButton* cancel);

// The box's history under `label` (none when it is empty), loaded before the dialog runs.
void LoadNskHistory(common::ui::TVekCtxComboBox& box, std::string_view label);
// Runs the dialog modally: centred on its owner, then placed by FORM.ctx, which keeps its place
// after; on OK the box's choice joins its history when it keeps one. The modal result.
int ExecNskDialog(common::ui::TVekCtxForm& dialog, common::ui::TVekCtxComboBox& box,
                  std::string_view historyLabel);

} // namespace vek::nsk::ui
