// The explorer window: a tree of node objects on the left, the children of the selected node on
// the right in one of four styles, a tool bar, menus and two popups. It knows nothing of what it
// shows: every event goes to the node object that owns the selection. Both views show the one
// model of the window, so a node's children are enumerated once per opening.
#pragma once

#include "client/explorer/explorer_ctx.h"
#include "client/explorer/explorer_model.h"
#include "client/explorer/shell_node.h"
#include "common/window/ui/ctx_form.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <memory>
#include <vector>

class QAbstractItemView;
class QAction;
class QActionGroup;
class QLabel;
class QListView;
class QMenu;
class QMouseEvent;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;

namespace vek::common::ui {
class TToolBarOptions;
}

namespace vek::explorer {

class TfrmVekExplorer : public common::ui::TVekCtxFormOf<QMainWindow>, public ExplorerWindow {
    Q_OBJECT

public:
    explicit TfrmVekExplorer(QWidget* owner = nullptr);
    ~TfrmVekExplorer() override;

    // Opens the window on a new tree: the caption, the engine (none in the session manager), the
    // root's text and class. The root is selected, so its contents show; then the window's
    // context (FORM.ctx) is restored, which may walk to the node selected when it last closed.
    void OpenRoot(ExplorerEngine* Engine, const QString& Caption, const QString& RootText,
                  const TVekNodeClass& RootClass);

    ExplorerEngine* Engine() const { return engine_; }
    ExplorerListModel& ListModel() { return *list_; }
    ExplorerTreeModel& TreeModel() { return *tree_; }

    // The pictures of the image indexes: 32 x 32 for large icons, 16 x 16 for the rest.
    void SetImageLists(std::vector<QPixmap> large, std::vector<QPixmap> small);

    ViewStyle Style() const { return style_; }
    void SetViewStyle(ViewStyle style);
    // The list's widget in the current style.
    QAbstractItemView* ListView() const;
    bool TreeShown() const;

    // Starts the in-place edit of an item's caption (its node's ItemEditing may refuse).
    void EditListItem(TVekShellNode* item);

    // The window's context help (518 unless its user sets another).
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    // The Refresh command: rebuilds the selected node, keeping the selected item and, unless the
    // window is told not to, the widths of the columns.
    void RefreshCommand();
    // Whether Refresh gives the columns back the widths the user left them at (the default), or
    // shows them as the node builds them (vekConfig's windows).
    void SetRefreshKeepsColumnWidths(bool keep) { refreshKeepsWidths_ = keep; }

    // ExplorerWindow
    ExplorerModel& Model() override { return *model_; }
    TVekShellNode* SelectedTreeNode() const override;
    TVekShellNode* SelectedListItem() const override;
    void SelectTreeNode(TVekShellNode* node) override;
    void SelectListItem(TVekShellNode* item) override;
    void Expand(TVekShellNode* node) override;
    void Collapse(TVekShellNode* node, bool withDescendants) override;
    TVekShellNode* LastExpanded() const override;
    void SetLastExpanded(TVekShellNode* node) override;
    void ListFilled(TVekShellNode* node) override;

    // Controls, named as the node classes and the window's users know them.
    QWidget* cb = nullptr;
    QToolBar* tb = nullptr;
    QAction* tbbUp = nullptr;
    QAction* tbbRefresh = nullptr;
    QAction* tbbNew = nullptr;
    QAction* tbbDelete = nullptr;
    QAction* tbbProperties = nullptr;
    QAction* tbbPrint = nullptr;
    QAction* tbbDetails = nullptr;
    QSplitter* splMain = nullptr;
    QWidget* pnlTvContainer = nullptr;
    QLabel* lblTvTitle = nullptr;
    QToolButton* sbClose = nullptr;
    QTreeView* tvMain = nullptr;
    QStackedWidget* lvMain = nullptr;
    QListView* lvIcons = nullptr;   // large icons, small icons and list
    QTreeView* lvDetails = nullptr; // details
    QMenu* pumTreeView = nullptr;
    QAction* pumRefresh = nullptr;
    QMenu* pumListView = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFileClose = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewLargeIcons = nullptr;
    QAction* mnuViewSmallIcons = nullptr;
    QAction* mnuViewList = nullptr;
    QAction* mnuViewDetails = nullptr;
    QAction* mnuViewTree = nullptr;
    QAction* mnuViewUpOne = nullptr;
    QAction* mnuViewRefresh = nullptr;
    QMenu* mnuIcon = nullptr;
    QAction* pumLargeIcons = nullptr;
    QAction* pumSmallIcons = nullptr;
    QAction* pumList = nullptr;
    QAction* pumDetails = nullptr;
    QAction* pumTreeSep = nullptr;
    QAction* pumTree = nullptr;
    common::ui::TToolBarOptions* ToolbarOptions() const { return toolbarOptions_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildPanes();
    void Connect();

    // Held while a node's operation runs. A close meanwhile (a host request's wait runs the
    // event loop, which delivers the program's own close()) would free the nodes under it: the
    // window closes once the outermost operation has ended.
    class NodesInUse;

    // Runs `body` inside the engine's busy state, when the window has an engine.
    template <class F>
    void Busy(F&& body);

    void tvMainChange(const QModelIndex& current, const QModelIndex& previous);
    void tvMainExpanding(const QModelIndex& index);
    void lvMainDblClick();
    void ListPopup(const QPoint& globalPos);
    void lvMainMouseMove(const QPoint& pos, Qt::MouseButtons buttons);
    void TreePopup(const QPoint& globalPos);
    // The mouse in the tree; true when the event opened the tree's menu.
    bool tvMainMouseDown(const QMouseEvent& mouse);
    bool tvMainMouseUp(const QMouseEvent& mouse);
    void mnuFilePropertiesClick();
    void UpOneLevel();
    void ToggleTree();
    void LayoutTreeTitle();
    void ClickIfEnabled(QAction* item);

    ExplorerCtx CurrentCtx() const;
    void VekCtxFormCtxLoad(platform::IniDocument& ini);
    void VekCtxFormCtxSave(platform::IniDocument& ini);

    QModelIndex TreeIndex(const TVekShellNode* node) const;
    // Makes `index` the tree's current and only selected node.
    void SetTreeCurrent(const QPersistentModelIndex& index);
    // The width of the tree pane ("Split"), kept until the splitter is first laid out.
    int TreeWidth() const;
    void SetTreeWidth(int width);

    std::unique_ptr<ExplorerModel> model_;
    std::unique_ptr<ExplorerTreeModel> tree_;
    std::unique_ptr<ExplorerListModel> list_;
    std::unique_ptr<common::ui::TToolBarOptions> toolbarOptions_;
    QActionGroup* viewGroup_ = nullptr;
    QActionGroup* popupViewGroup_ = nullptr;
    ExplorerEngine* engine_ = nullptr;
    ViewStyle style_ = ViewStyle::Details;
    std::vector<QPixmap> large_;
    std::vector<QPixmap> small_;
    QPersistentModelIndex selected_;     // of the model: the tree node whose contents show
    QPersistentModelIndex lastExpanded_; // of the model
    bool reverting_ = false;             // putting back a selection a node refused to leave
    bool revealing_ = false;             // opening the branches above a node being selected
    bool popupBusy_ = false;
    int nodesInUse_ = 0;     // node operations running
    bool closeHeld_ = false; // a close came while they ran
    bool refreshKeepsWidths_ = true;
    bool shownOnce_ = false;
    int treeWidth_ = 185;
    int helpContext_ = 518;
    bool dragStarted_ = false;
    QPoint press_; // the last mouse press in the list (X0, Y0)
};

} // namespace vek::explorer
