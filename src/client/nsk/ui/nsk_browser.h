// The browsing part that the Guardian dialogs share: "Look in:" with the path box, the toolbar
// (Up One Level, Refresh, the dialog's own tools, Views, Tools) and the list in its Details and
// List views, over one tree. It keeps the path box to the root, the systems and the path down to
// the node shown, loads a node when its entry is chosen or its item opened, and leaves to its
// dialog what a load needs besides (hooks) and what the items' selection and activation do.
#pragma once

#include "client/nsk/nsk_column_model.h"
#include "client/nsk/ui/nsk_list_views.h"
#include "client/nsk/ui/nsk_path_combo.h"
#include "client/nsk/users/select_id_path.h"

#include <QIcon>
#include <QWidget>
#include <functional>
#include <string_view>
#include <vector>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace vek::nsk::ui {

class TNskBrowser : public QWidget {
    Q_OBJECT

public:
    // `images` are the dialog's small pictures, by the nodes' ImageIndex; `up`, `refresh` and
    // `views` the toolbar's.
    TNskBrowser(std::vector<QIcon> images, const QIcon& up, const QIcon& refresh,
                const QIcon& views, QWidget* parent);
    ~TNskBrowser() override;

    // Controls, by their names.
    QLabel* lblLookIn;
    TNskPathCombo* cboNskRoot;
    QToolBar* tbMain;
    QToolButton* tbbUp;
    QToolButton* tbbRefresh;
    QToolButton* tbbViews;
    QToolButton* tbbTools;
    QMenu* mnuTools;
    TNskListViews* lvMain;
    QAction* actRefresh;
    QAction* actUp; // Alt+Up anywhere in the dialog, Backspace in the list
    QAction* mnuList;
    QAction* mnuDetails;

    // A tool button of the dialog's, placed before Views (in the order added).
    void AddTool(QToolButton* button);
    // A widget beside the list, under "Look in:" (the open dialog's side bar).
    void SetSideBar(QWidget* bar);
    // Tab walks the browser as it is drawn (the path box, the toolbar, the side bar, the list),
    // then `after` in their order.
    void ChainTabOrder(const std::vector<QWidget*>& after);

    // Starts over at `root`: the path box holds it alone until it loads.
    void SetRoot(TVekNsk* root);
    // Loads entry `index` into the list: from the host with `refresh`, else as its node loads
    // (the cache, children already in memory). After it `reselect` is the current item when
    // listed, else the first item with SelectFirst, else none.
    void LoadEntry(int index, bool refresh, const TVekNsk* reselect = nullptr);
    // The current entry again (Refresh, F5).
    void RefreshCurrent() { LoadEntry(current_, true); }
    // Opens a listed node: its entry (a new one after the current) is loaded.
    void OpenNode(TVekNsk* node);
    // The nearest entry above the current one, with the node left as the current item.
    void UpOneLevel();
    // The current node's children again, after they changed, with `select` current (or none).
    void ReshowList(const TVekNsk* select = nullptr);
    // Makes the listed item of `node` current; false when it is not listed.
    bool SelectNode(const TVekNsk* node);
    // Makes the listed item captioned `caption` (compared as `same` says) current.
    bool SelectCaption(const std::function<bool(TVekNsk& node)>& same);
    // Enables or disables the browser's controls (Up follows the current entry's level).
    void SetControlsEnabled(bool on);

    TVekNsk* CurrentNode() const;
    TVekNsk* CurrentItemNode() const;
    int CurrentEntry() const { return current_; }
    bool Loading() const { return loading_; }
    NskColumnModel& Model() { return model_; }
    TNskPathEntries& Path() { return path_; }
    const std::vector<QIcon>& Images() const { return images_; }

    // Whether a load makes the first item current when nothing else is (the default).
    bool SelectFirst = true;
    // Called around every load: true before it (after the browser disabled its controls), false
    // after it (before they come back); the dialog holds its busy state and its other controls.
    std::function<void(bool loading)> OnLoading;
    // Called with the node about to load, before it loads.
    std::function<void(TVekNsk& node)> BeforeLoad;
    // Which children the load that follows lists (all when unset); taken by that load.
    NskColumnModel::TRowFilter NextFilter;
    // Called after a load, with the node shown.
    std::function<void(TVekNsk& node)> AfterLoad;

signals:
    // The list's current item changed (nullptr: none).
    void ItemChanged(vek::nsk::TVekNsk* node);
    // An item was double-clicked or Enter pressed on it.
    void ItemActivated(vek::nsk::TVekNsk* node);
    // The context menu was asked for over an item (nullptr: not over one).
    void ItemMenuRequested(vek::nsk::TVekNsk* node, const QPoint& globalPos);

private:
    void SyncPathBox();
    QIcon ImageOf(const TVekNsk& node) const;

    std::vector<QIcon> images_;
    NskColumnModel model_;
    TNskPathEntries path_;
    QGridLayout* grid_;
    QWidget* sideBar_ = nullptr;
    QAction* toolsAt_ = nullptr;
    int current_ = -1;
    bool loading_ = false;
    bool syncing_ = false;
};

} // namespace vek::nsk::ui
