// The explorer window's navigation: opening the root, selecting and expanding the tree's nodes,
// the list's views, the handlers of the tree and the list and the events the window watches.
#include "client/explorer/ui/explorer_list_views.h"
#include "client/explorer/ui/explorer_window.h"
#include "client/explorer/ui/window_disabled.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace vek::explorer {

// Counts the node operations in progress on the window. closeEvent refuses to close while the
// count is above zero and sets closeHeld_ instead, and the guard that brings the count back to
// zero posts that held close.
class TfrmVekExplorer::NodesInUse {
public:
    explicit NodesInUse(TfrmVekExplorer& window) : window_(window) { ++window_.nodesInUse_; }
    ~NodesInUse()
    {
        // Only the guard that ends last acts, and only when a close is held.
        if (--window_.nodesInUse_ > 0 || !window_.closeHeld_)
            return;
        // Posted, so the operation's callers above return first; a close done meanwhile
        // withdraws it.
        QMetaObject::invokeMethod(
            &window_,
            [window = &window_] {
                // Checked again when the posted call runs, since closeEvent clears closeHeld_ once
                // a close has gone through.
                if (window->closeHeld_)
                    window->close();
            },
            Qt::QueuedConnection);
    }
    NodesInUse(const NodesInUse&) = delete;
    NodesInUse& operator=(const NodesInUse&) = delete;

private:
    TfrmVekExplorer& window_;
};

template <class F>
void TfrmVekExplorer::Busy(F&& body)
{
    // Declared first, so it is destroyed last: a held close is posted only after EndBusy has run.
    const NodesInUse inUse(*this);
    if (!engine_) {
        body();
        return;
    }
    engine_->Busy().BeginBusy();
    // EndBusy runs from a destructor, so it pairs with BeginBusy even when body throws, as a
    // node's Refresh may under RefreshCommand.
    struct End {
        ExplorerEngine* engine;
        ~End() { engine->Busy().EndBusy(); }
    } end{engine_};
    body();
}

void TfrmVekExplorer::OpenRoot(ExplorerEngine* Engine, const QString& Caption,
                               const QString& RootText, const TVekNodeClass& RootClass)
{
    setWindowTitle(Caption);
    engine_ = Engine;
    if (engine_)
        engine_->Busy().UseHourglass();
    // The root gets the engine and this window as its context, which Refresh hands on to any
    // replacement. The raw pointer is taken before the root moves into the model, and the model
    // holds the root before SetLastExpanded and SelectTreeNode look it up there.
    auto root = CreateNode(RootClass, NodeContext{engine_, this});
    root->Caption = RootText;
    TVekShellNode* node = root.get();
    model_->SetRoot(std::move(root));
    SetLastExpanded(node);
    SelectTreeNode(node);
    LoadCtx();
}

QModelIndex TfrmVekExplorer::TreeIndex(const TVekShellNode* node) const
{
    return tree_->IndexOf(node);
}

TVekShellNode* TfrmVekExplorer::SelectedTreeNode() const
{
    return model_->NodeOf(selected_);
}

TVekShellNode* TfrmVekExplorer::SelectedListItem() const
{
    // The selection is read from lvDetails' selection model whichever view is shown; this is the
    // same model that SelectListItem and the FocusIn handler write. With several rows selected,
    // the first one listed wins.
    const QModelIndexList rows = lvDetails->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : list_->NodeAt(rows.front().row());
}

void TfrmVekExplorer::SelectTreeNode(TVekShellNode* node)
{
    // The nodes' handlers run inside expand and the change of the current node; one that
    // enumerates or sorts children moves rows of the tree, which leaves plain indexes at rows
    // that are no longer theirs.
    const QPersistentModelIndex index(TreeIndex(node));
    // A node that is not in the tree is neither revealed nor selected.
    if (!index.isValid())
        return;
    // The branches above the node open to show it; that is no expansion of theirs by the user,
    // which would select them instead.
    revealing_ = true;
    // The ancestors are gathered from the node upward and then expanded from the root downward.
    std::vector<QPersistentModelIndex> above;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        above.emplace_back(up);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (it->isValid() && !tvMain->isExpanded(*it))
            tvMain->expand(*it);
    revealing_ = false;
    // Checked again after the expansions: if the row has gone meanwhile, the persistent index
    // turns invalid rather than pointing at another row.
    if (!index.isValid())
        return;
    SetTreeCurrent(index);
    if (index.isValid())
        tvMain->scrollTo(index);
}

void TfrmVekExplorer::SetTreeCurrent(const QPersistentModelIndex& index)
{
    // Through the selection model, which keeps the index persistent while the nodes' handlers
    // run: the view's own setCurrentIndex keeps the plain index it was given afterwards, which
    // those handlers may have left dangling.
    tvMain->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TfrmVekExplorer::SelectListItem(TVekShellNode* item)
{
    // An item that is not in the list changes nothing.
    const int row = list_->RowOf(item);
    if (row < 0)
        return;
    const QModelIndex index = list_->index(row, 0);
    // Rows selects every cell of the item's row in the details view.
    lvDetails->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    ListView()->scrollTo(index);
}

void TfrmVekExplorer::EditListItem(TVekShellNode* item)
{
    const int row = list_->RowOf(item);
    if (row < 0)
        return;
    SelectListItem(item);
    ListView()->setFocus();
    // Column 0 holds the caption, which is the cell a rename edits.
    ListView()->edit(list_->index(row, 0));
}

void TfrmVekExplorer::Expand(TVekShellNode* node)
{
    const QModelIndex index = TreeIndex(node);
    if (index.isValid())
        tvMain->expand(index);
}

void TfrmVekExplorer::Collapse(TVekShellNode* node, bool withDescendants)
{
    const QModelIndex index = TreeIndex(node);
    if (!index.isValid())
        return;
    if (withDescendants) {
        // Only expanded branches need a visit; the rest are closed already.
        std::vector<QModelIndex> open{index};
        while (!open.empty()) {
            const QModelIndex at = open.back();
            open.pop_back();
            if (!tvMain->isExpanded(at))
                continue;
            tvMain->collapse(at);
            // An explicit stack stands in for recursion: each expanded index is collapsed and its
            // child rows are pushed, so nested open branches close too.
            for (int r = 0; r < tree_->rowCount(at); ++r)
                open.push_back(tree_->index(r, 0, at));
        }
    } else {
        tvMain->collapse(index);
    }
}

TVekShellNode* TfrmVekExplorer::LastExpanded() const
{
    return model_->NodeOf(lastExpanded_);
}

void TfrmVekExplorer::SetLastExpanded(TVekShellNode* node)
{
    lastExpanded_ = model_->IndexOf(node);
}

void TfrmVekExplorer::ListFilled(TVekShellNode* node)
{
    ListColumns columns;
    // The list shows the node's children, so the columns are those of its child class.
    if (node && node->ChildClass)
        node->ChildClass->BuildColumns(columns);
    list_->Show(node, columns);
    QHeaderView* header = lvDetails->header();
    // Columns {Name, -1} and {Size, 80}: the first is sized to its contents and the second is set
    // to 80 pixels.
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        if (columns[static_cast<std::size_t>(c)].width >= 0)
            header->resizeSection(c, columns[static_cast<std::size_t>(c)].width);
        else
            lvDetails->resizeColumnToContents(c);
    }
    header->setVisible(!columns.empty());
    // A filled list selects its first row; an empty one has no contents to size by, so its
    // sections fall back to their header hints.
    if (list_->rowCount() > 0) {
        SelectListItem(list_->NodeAt(0));
    } else {
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, header->sectionSizeHint(c));
    }
    ListView()->viewport()->update();
}

void TfrmVekExplorer::SetImageLists(std::vector<QPixmap> large, std::vector<QPixmap> small)
{
    large_ = std::move(large);
    small_ = std::move(small);
    tvMain->viewport()->update();
    ListView()->viewport()->update();
}

QAbstractItemView* TfrmVekExplorer::ListView() const
{
    // Details is the tree view; the three icon styles share the one list view.
    return style_ == ViewStyle::Details ? static_cast<QAbstractItemView*>(lvDetails)
                                        : static_cast<QAbstractItemView*>(lvIcons);
}

void TfrmVekExplorer::SetViewStyle(ViewStyle style)
{
    style_ = style;
    // The style's value indexes the actions of both groups, so those actions must be in
    // ViewStyle's order.
    const int i = static_cast<int>(style);
    viewGroup_->actions().at(i)->setChecked(true);
    popupViewGroup_->actions().at(i)->setChecked(true);
    switch (style) {
    // Large icons are 32 pixels on an 80 by 64 grid, wrapping left to right. Small icons and List
    // both use 16 pixels without a grid and differ only in flow: List fills columns top to bottom,
    // while small icons fill rows.
    case ViewStyle::LargeIcons:
        lvIcons->setViewMode(QListView::IconMode);
        lvIcons->setIconSize(QSize(32, 32));
        lvIcons->setGridSize(QSize(80, 64));
        lvIcons->setFlow(QListView::LeftToRight);
        lvIcons->setWrapping(true);
        break;
    case ViewStyle::SmallIcons:
    case ViewStyle::List:
        lvIcons->setViewMode(QListView::ListMode);
        lvIcons->setIconSize(QSize(16, 16));
        lvIcons->setGridSize(QSize());
        lvIcons->setFlow(style == ViewStyle::List ? QListView::TopToBottom
                                                  : QListView::LeftToRight);
        lvIcons->setWrapping(true);
        lvIcons->setSpacing(2);
        break;
    // Details needs no setup; the page switch below shows it.
    case ViewStyle::Details:
        break;
    }
    lvMain->setCurrentWidget(ListView());
}

bool TfrmVekExplorer::TreeShown() const
{
    return !pnlTvContainer->isHidden();
}

void TfrmVekExplorer::tvMainChange(const QModelIndex& current, const QModelIndex& previous)
{
    // Set while the previous current node is restored after a veto; that restore reaches this
    // handler again and must not ask the nodes a second time.
    if (reverting_)
        return;
    TVekShellNode* node = tree_->NodeOf(current);
    if (!node)
        return;
    // Kept across the owner's handler, which may change the tree under the index.
    const QPersistentModelIndex back(previous);
    bool allow = true;
    // The owner may veto the change through allow; nothing is shown or recorded until it has
    // agreed.
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->Changing(tvMain, node, allow);
    });
    // On a veto the tree's current index goes back to the previous node and selected_ keeps its
    // old value.
    if (!allow) {
        reverting_ = true;
        tvMain->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect);
        reverting_ = false;
        return;
    }
    selected_ = model_->IndexOf(node);
    // Going up one level is offered only below the root.
    tbbUp->setEnabled(node->Level() > 0);
    mnuViewUpOne->setEnabled(tbbUp->isEnabled());
    // ShowContents runs in its own busy block, after selected_ already points at the new node.
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->ShowContents(tvMain, node);
    });
}

void TfrmVekExplorer::tvMainExpanding(const QModelIndex& index)
{
    TVekShellNode* node = tree_->NodeOf(index);
    // Expansions that SelectTreeNode makes to reveal a node do not reach the nodes' handlers.
    if (!node || revealing_)
        return;
    // Kept across the owner's handler, which may change the tree under the index.
    const QPersistentModelIndex expanded(index);
    bool allow = true;
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->Expanding(tvMain, node, allow);
    });
    // A refused expansion is undone by collapsing the branch again, provided its row survived the
    // handler.
    if (!allow && expanded.isValid())
        tvMain->collapse(expanded);
}

void TfrmVekExplorer::lvMainDblClick()
{
    TVekShellNode* item = SelectedListItem();
    TVekShellNode* shown = SelectedTreeNode();
    if (!item || !shown)
        return;
    // An item that is also a tree node below the shown one is gone into rather than opened.
    if (TVekShellNode* target =
            shown->HasChildren ? ChildByCaption(shown, item->Caption) : nullptr) {
        // Suppose the shown node has a child captioned Sessions and the selected item is also
        // captioned Sessions: the tree expands the shown node and selects that child instead of
        // opening the item. A shown node whose HasChildren is false is never searched.
        Expand(shown);
        SelectTreeNode(target);
        return;
    }
    // Held while OpenItem runs, so a close requested meanwhile waits until it returns.
    const NodesInUse inUse(*this);
    item->OpenItem(ListView(), item);
}

void TfrmVekExplorer::ListPopup(const QPoint& globalPos)
{
    TVekShellNode* shown = SelectedTreeNode();
    // popupBusy_ keeps a second menu from opening while one is shown.
    if (popupBusy_ || !shown || !shown->ChildClass)
        return;
    PopupItems items;
    // The list holds the shown node's children, so their class builds the menu; an empty menu is
    // not shown.
    shown->ChildClass->BuildPopupMenu(shown, items);
    if (items.empty())
        return;
    for (const PopupItem& item : items) {
        if (item.caption.isEmpty()) {
            // An empty caption adds a separator, which still honours visible.
            pumListView->addSeparator()->setVisible(item.visible);
            continue;
        }
        QAction* a = pumListView->addAction(item.caption);
        a->setEnabled(item.enabled);
        a->setVisible(item.visible);
        // Only checked entries become checkable; an unchecked entry shows no check mark.
        if (item.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (item.action)
            connect(a, &QAction::triggered, this, item.action, Qt::QueuedConnection);
    }
    popupBusy_ = true;
    pumListView->exec(globalPos);
    popupBusy_ = false;
    // Handlers run queued on the window, after the menu has gone, so its entries can go now.
    pumListView->clear();
}

void TfrmVekExplorer::lvMainMouseMove(const QPoint& pos, Qt::MouseButtons buttons)
{
    // A drag starts at most once per press: MouseButtonPress records press_ and clears
    // dragStarted_, and DragStarts judges the move from press_ against the application's drag
    // distance.
    if (!(buttons & Qt::LeftButton) || dragStarted_ ||
        !DragStarts(press_, pos, QApplication::startDragDistance()))
        return;
    dragStarted_ = true;
    // The drag is started by the node shown in the tree, which owns the list's items.
    if (TVekShellNode* shown = SelectedTreeNode())
        shown->StartDrag();
}

void TfrmVekExplorer::TreePopup(const QPoint& globalPos)
{
    if (popupBusy_)
        return;
    popupBusy_ = true;
    pumTreeView->exec(globalPos);
    popupBusy_ = false;
}

bool TfrmVekExplorer::tvMainMouseDown(const QMouseEvent& mouse)
{
    // Any button over a node makes that node current first, so a right click runs the change
    // handlers before its menu appears; the right press is then consumed.
    const QModelIndex at = tvMain->indexAt(mouse.position().toPoint());
    if (at.isValid())
        SetTreeCurrent(at);
    if (mouse.button() != Qt::RightButton)
        return false;
    TreePopup(mouse.globalPosition().toPoint());
    return true;
}

bool TfrmVekExplorer::tvMainMouseUp(const QMouseEvent& mouse)
{
    // A right button let go over a node opens the tree's menu too, unless one is open.
    if (mouse.button() != Qt::RightButton || !tvMain->indexAt(mouse.position().toPoint()).isValid())
        return false;
    TreePopup(mouse.globalPosition().toPoint());
    return true;
}

void TfrmVekExplorer::mnuFilePropertiesClick()
{
    const WindowDisabled disabled(*this);
    // A close requested while the item opens is held until OpenItem returns.
    const NodesInUse inUse(*this);
    if (TVekShellNode* item = SelectedListItem())
        item->OpenItem(mnuFileProperties, item);
}

void TfrmVekExplorer::UpOneLevel()
{
    // The root has no parent, so on the root this does nothing.
    if (TVekShellNode* node = SelectedTreeNode(); node && node->Parent())
        SelectTreeNode(node->Parent());
}

void TfrmVekExplorer::ToggleTree()
{
    // The check state is read before anything changes, so the call flips whatever is shown now.
    const bool show = !mnuViewTree->isChecked();
    // The width is saved before the pane hides and restored once it shows again, so the user's
    // width survives the toggle.
    if (!show)
        treeWidth_ = TreeWidth();
    pnlTvContainer->setVisible(show);
    if (show)
        SetTreeWidth(treeWidth_);
    mnuViewTree->setChecked(show);
    // The main menu entry and the popup entry both mirror the pane's state.
    pumTree->setChecked(show);
}

void TfrmVekExplorer::LayoutTreeTitle()
{
    // A title hint of 120 and a close button of 20 give least = 140. With sizes {100, 500}, the
    // total of 600 becomes {148, 452}. A pane at least 140 wide is left alone.
    const int least = lblTvTitle->sizeHint().width() + sbClose->width();
    if (pnlTvContainer->width() < least) {
        QList<int> sizes = splMain->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        sizes[0] = least + 8;
        sizes[1] = std::max(0, total - sizes[0]);
        splMain->setSizes(sizes);
    }
}

void TfrmVekExplorer::ClickIfEnabled(QAction* item)
{
    if (item->isEnabled())
        item->trigger();
}

void TfrmVekExplorer::RefreshCommand()
{
    // The user's column widths outlive the rebuild, unless the window's program shows the
    // node's columns as the node builds them.
    std::vector<int> widths;
    // Widths are read only when refreshKeepsWidths_ is set; otherwise widths stays empty and the
    // loop at the end restores nothing.
    for (int c = 0; refreshKeepsWidths_ && c < lvDetails->header()->count(); ++c)
        widths.push_back(lvDetails->header()->sectionSize(c));
    {
        const WindowDisabled disabled(*this);
        try {
            Busy([&] {
                const TVekShellNode* item = SelectedListItem();
                // The caption is noted before the rebuild replaces the nodes, so the same caption
                // can be found and reselected in the new list.
                const QString caption = item ? item->Caption : QString();
                TVekShellNode* shown = SelectedTreeNode();
                if (TVekShellNode* owner = shown ? OwnerNode(shown) : nullptr)
                    owner->Refresh(tvMain, shown);
                // A null caption stands for no selected item and skips the search.
                if (!caption.isNull())
                    if (const int row = list_->FindCaption(caption); row >= 0)
                        SelectListItem(list_->NodeAt(row));
            });
        } catch (...) {
            // A node that cannot rebuild itself leaves the window as it now is, usable.
        }
    }
    activateWindow();
    // Widths are restored only for columns that exist in both the old header and the rebuilt one.
    for (int c = 0;
         c < std::min<int>(static_cast<int>(widths.size()), lvDetails->header()->count()); ++c)
        lvDetails->header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
}

void TfrmVekExplorer::showEvent(QShowEvent* event)
{
    TVekCtxFormOf<QMainWindow>::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        SetTreeWidth(treeWidth_);
    }
    const bool items = list_->rowCount() > 0;
    // With no items, delete and properties are disabled; this handler never enables them.
    for (QAction* a : {mnuFileDelete, mnuFileProperties, tbbDelete, tbbProperties})
        if (!items)
            a->setEnabled(false);
}

void TfrmVekExplorer::closeEvent(QCloseEvent* event)
{
    // A node operation is running, so the close is held; the last NodesInUse guard asks again.
    if (nodesInUse_ > 0) {
        closeHeld_ = true;
        event->ignore();
        return;
    }
    // With an engine, the window goes out of sight before the nodes are torn down.
    if (engine_)
        hide();
    Busy([&] {
        TVekShellNode* root = model_->Root();
        // Selecting the root while it is already selected fires no change, so its Leaving is
        // called directly, with the root as both the old and the new node.
        if (root && SelectedTreeNode() == root) {
            bool allow = true;
            root->Leaving(nullptr, root, allow, root);
        }
        SaveCtx();
        if (root) {
            // The owner of a deeper node hears that it is left before the nodes go.
            if (SelectedTreeNode() != root)
                SelectTreeNode(root);
            // Lets pending and queued events run while the nodes still exist.
            QCoreApplication::processEvents();
        }
        // The list lets go of its rows before the model frees the nodes they show.
        list_->Show(nullptr, {});
        model_->Clear();
        selected_ = QPersistentModelIndex();
        lastExpanded_ = QPersistentModelIndex();
    });
    // Cleared so that a close posted by NodesInUse does not run a second time.
    closeHeld_ = false;
    event->accept();
}

bool TfrmVekExplorer::eventFilter(QObject* watched, QEvent* event)
{
    if (!lvDetails || !lvIcons || !list_) // while the panes are being built
        return TVekCtxFormOf<QMainWindow>::eventFilter(watched, event);
    const bool listViewport = watched == lvDetails->viewport() || watched == lvIcons->viewport();
    const bool listWidget = watched == lvDetails || watched == lvIcons;
    switch (event->type()) {
    case QEvent::Resize:
        // Posted, so LayoutTreeTitle reads the pane's width after the resize has been laid out.
        if (watched == pnlTvContainer)
            QMetaObject::invokeMethod(this, &TfrmVekExplorer::LayoutTreeTitle,
                                      Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == tvMain->viewport() && tvMainMouseUp(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == tvMain->viewport()) {
            if (tvMainMouseDown(*mouse))
                return true;
        } else if (listViewport) {
            // Each press on the list records the start point and rearms the drag for
            // lvMainMouseMove.
            press_ = mouse->position().toPoint();
            dragStarted_ = false;
            if (mouse->button() == Qt::RightButton) {
                // The filter watches the viewport, whose parent is the view. The row under a right
                // press becomes current before the menu opens, and the press goes no further.
                auto* view = static_cast<QAbstractItemView*>(watched->parent());
                const QModelIndex at = view->indexAt(press_);
                if (at.isValid())
                    view->selectionModel()->setCurrentIndex(
                        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                ListPopup(mouse->globalPosition().toPoint());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseMove:
        if (listViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            lvMainMouseMove(mouse->position().toPoint(), mouse->buttons());
        }
        break;
    case QEvent::KeyPress:
        if (listWidget) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Return or Enter, from the keypad too but with no other modifier, acts as a double
            // click on the selected item; during an in-place edit the key is left to the editor.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !Editing(watched) &&
                SelectedListItem()) {
                lvMainDblClick();
                return true;
            }
            // F2 renames the item, whichever of its cells is current: the caption is its name.
            auto* view = static_cast<QAbstractItemView*>(watched);
            if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier &&
                !Editing(watched) && view->currentIndex().isValid()) {
                view->edit(view->currentIndex().siblingAtColumn(0));
                return true;
            }
        }
        break;
    case QEvent::ContextMenu:
        // The keyboard's menu keys open the popup of the list or the tree at its current item,
        // as the right button does under the mouse.
        if ((listWidget || watched == tvMain) &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            const QModelIndex current = view->currentIndex();
            // With no current item, the menu opens at the top centre of the viewport.
            const QPoint at = current.isValid() ? view->visualRect(current).center()
                                                : QPoint(view->viewport()->width() / 2, 0);
            const QPoint global = view->viewport()->mapToGlobal(at);
            if (watched == tvMain)
                TreePopup(global);
            else
                ListPopup(global);
            return true;
        }
        break;
    case QEvent::FocusIn:
        // When focus arrives at a list with no selection, the first row becomes current without
        // being selected.
        if (listWidget && !SelectedListItem() && list_->rowCount() > 0)
            lvDetails->selectionModel()->setCurrentIndex(list_->index(0, 0),
                                                         QItemSelectionModel::NoUpdate);
        break;
    case QEvent::FocusOut:
        // The viewport is repainted so its rows are redrawn without focus.
        if (listWidget)
            static_cast<QAbstractItemView*>(watched)->viewport()->update();
        break;
    default:
        break;
    }
    return TVekCtxFormOf<QMainWindow>::eventFilter(watched, event);
}

} // namespace vek::explorer
