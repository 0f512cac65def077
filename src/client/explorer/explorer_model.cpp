// The explorer's model and its tree and list views; see explorer_model.h.
#include "client/explorer/explorer_model.h"

#include <algorithm>

namespace vek::explorer {

// model_ is the model holding the nodes, which for ExplorerModel is the object itself; shows_
// decides which nodes' children this view exposes.
ExplorerItemModel::ExplorerItemModel(ExplorerModel& model, Shows shows, QObject* parent)
    : QAbstractItemModel(parent), model_(model), shows_(shows)
{}

bool ExplorerItemModel::ShowsChildrenOf(const TVekShellNode& node) const
{
    return shows_ == Shows::AllChildren || node.HasChildren;
}

// A null node stands for the top level, whose root row every view shows; any other node must
// itself be reachable in this view and show its children here.
bool ExplorerItemModel::ShowsRowsUnder(const TVekShellNode* node) const
{
    return !node || (ShowsChildrenOf(*node) && IndexOf(node).isValid());
}

// Rejects invalid indexes and those of another model; each index made here carries its TVekObject
// entry as internal pointer, and the node comes from that entry.
TVekShellNode* ExplorerItemModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TVekObject*>(index.internalPointer())->Node();
}

// Walks up the entry's ancestors: if any has no node or does not show its children in this view,
// the node is hidden here and the index is invalid. The row comes from the entry's row_, not from
// a search.
QModelIndex ExplorerItemModel::IndexOf(const TVekShellNode* node) const
{
    if (!node || !node->object_)
        return {};
    for (const TVekObject* up = node->object_->parent_; up; up = up->parent_)
        if (!up->Node() || !ShowsChildrenOf(*up->Node()))
            return {};
    return EntryIndex(node->object_);
}

// A null entry gives an invalid index, which is how the root entry, whose parent_ is null, gets
// the invalid top-level parent.
QModelIndex ExplorerItemModel::EntryIndex(const TVekObject* entry, int column) const
{
    return entry ? createIndex(entry->row_, column, const_cast<TVekObject*>(entry)) : QModelIndex();
}

// Runs after row_ has been renumbered: each persistent index whose entry sits under parent moves
// to the entry's current row, keeping its column.
void ExplorerItemModel::KeepPersistentIndexesOf(const TVekObject* parent)
{
    for (const QModelIndex& old : persistentIndexList()) {
        const auto* entry = static_cast<const TVekObject*>(old.internalPointer());
        if (entry && entry->parent_ == parent)
            changePersistentIndex(old, EntryIndex(entry, old.column()));
    }
}

// Only column 0 exists. At the top level row 0 is the root once it has a node; under a node, rows
// exist only after enumeration and only where this view shows its children.
QModelIndex ExplorerItemModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && model_.root_.node_ ? EntryIndex(&model_.root_) : QModelIndex();
    const TVekShellNode* node = NodeOf(parent);
    if (!node || !ShowsChildrenOf(*node) || !node->Children())
        return {};
    return EntryIndex(node->Children()->Item(row));
}

QModelIndex ExplorerItemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return EntryIndex(static_cast<const TVekObject*>(child.internalPointer())->parent_);
}

// One top-level row once a root is set; an unenumerated node reports 0 rows until fetchMore fills
// it.
int ExplorerItemModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return model_.root_.node_ ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const TVekShellNode* node = NodeOf(parent);
    return node && ShowsChildrenOf(*node) && node->Children() ? node->Children()->Count() : 0;
}

int ExplorerItemModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// Before enumeration the has-children flag answers, so a view draws an expand mark and later asks
// canFetchMore.
bool ExplorerItemModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return model_.root_.node_ != nullptr;
    const TVekShellNode* node = NodeOf(parent);
    if (!node || parent.column() != 0 || !ShowsChildrenOf(*node))
        return false;
    return node->Children() ? node->Children()->Count() > 0 : node->HasChildren;
}

// Fetchable while not yet enumerated, with a child class and the flag set; the node in fetching_
// is refused so a view asking during a row announcement does not start a second enumeration.
bool ExplorerItemModel::canFetchMore(const QModelIndex& parent) const
{
    const TVekShellNode* node = NodeOf(parent);
    return node && !node->Children() && node->ChildClass && node->HasChildren &&
           node != model_.fetching_;
}

// Enumeration goes through the shared model, so every view, not only the asking one, is told of
// the new rows.
void ExplorerItemModel::fetchMore(const QModelIndex& parent)
{
    TVekShellNode* node = NodeOf(parent);
    if (node && ShowsChildrenOf(*node))
        model_.Enumerate(node);
}

QVariant ExplorerItemModel::data(const QModelIndex& index, int role) const
{
    const TVekShellNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->Caption;
    case Qt::DecorationRole:
        return model_.Image(node->ImageIndex);
    case kImageIndexRole:
        return node->ImageIndex;
    default:
        return {};
    }
}

ExplorerModel::ExplorerModel(QObject* parent) : ExplorerItemModel(*this, Shows::AllChildren, parent)
{}

ExplorerModel::~ExplorerModel() = default;

template <class Change>
void ExplorerModel::ChangeRows(RowChange kind, const TVekShellNode* node, int first, int last,
                               Change&& change)
{
    std::vector<ExplorerItemModel*> told;
    for (ExplorerItemModel* view : views_) {
        if (!view->ShowsRowsUnder(node))
            continue;
        const QModelIndex parent = view->IndexOf(node);
        if (kind == RowChange::Insert)
            view->beginInsertRows(parent, first, last);
        else
            view->beginRemoveRows(parent, first, last);
        told.push_back(view);
    }
    std::forward<Change>(change)();
    for (ExplorerItemModel* view : told) {
        if (kind == RowChange::Insert)
            view->endInsertRows();
        else
            view->endRemoveRows();
    }
}

// Clears first so the old root's row is removed before row 0 is inserted again; the root entry's
// back-pointer and row are set inside the change so IndexOf and index work once the insertion
// ends.
void ExplorerModel::SetRoot(std::unique_ptr<TVekShellNode> root)
{
    Clear();
    if (!root)
        return;
    ChangeRows(RowChange::Insert, nullptr, 0, 0, [&] {
        root_.node_ = std::move(root);
        root_.node_->object_ = &root_;
        root_.parent_ = nullptr;
        root_.row_ = 0;
    });
}

// SubtreeAboutToBeFreed goes out first so the list model can stop showing a node of this tree
// while it still exists.
void ExplorerModel::Clear()
{
    if (!root_.node_)
        return;
    emit SubtreeAboutToBeFreed(root_.node_.get());
    // Freed after the views have let go of the rows.
    std::unique_ptr<TVekShellNode> old;
    ChangeRows(RowChange::Remove, nullptr, 0, 0, [&] { old = std::move(root_.node_); });
}

TVekShellNode* ExplorerModel::Root() const
{
    return root_.Node();
}

void ExplorerModel::Enumerate(TVekShellNode* node)
{
    if (!node || node->children_ || !node->ChildClass || node == fetching_)
        return;
    // Views and testers may ask to fetch again while the rows are announced.
    fetching_ = node;
    // Clears fetching_ on every way out of this method, exceptions included.
    struct Done {
        const TVekShellNode*& fetching;
        ~Done() { fetching = nullptr; }
    } done{fetching_};
    auto children = std::make_unique<TVekObjectCollection>();
    node->EnumerateChildren(*node->ChildClass, *children);
    auto& items = children->Items();
    // Each entry gets its parent and row before the rows are announced, so indexes built during
    // the insertion point right; a child without a class takes the parent's child class.
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->parent_ = node->object_;
        items[i]->row_ = static_cast<int>(i);
        if (TVekShellNode* child = items[i]->Node(); child && !child->class_)
            child->class_ = node->ChildClass;
    }
    // With no children an empty collection is still stored so the node is not fetched again, and
    // the cleared flag goes to the views so the tree drops its expand mark.
    if (items.empty()) {
        node->children_ = std::move(children);
        node->HasChildren = false;
        NodeChanged(node);
    } else {
        // For n children rows 0 to n-1 are announced, e.g. 0 to 2 for three; the collection is
        // attached inside the change so the rows appear between begin and end.
        ChangeRows(RowChange::Insert, node, 0, children->Count() - 1,
                   [&] { node->children_ = std::move(children); });
    }
    emit ChildrenChanged(node);
}

TVekShellNode* ExplorerModel::Replace(TVekShellNode* node,
                                      std::unique_ptr<TVekShellNode> replacement)
{
    // A node without an entry, or a null replacement, leaves the tree as it is and returns node.
    TVekObject* slot = node ? node->object_ : nullptr;
    if (!slot || !replacement)
        return node;
    emit SubtreeAboutToBeFreed(node);
    // The replacement is not enumerated, so the old node's enumerated children, e.g. four of them,
    // go as rows 0 to 3; with none the swap needs no announcement.
    const int rows = node->children_ ? node->children_->Count() : 0;
    // The new node takes the place before the removal is announced as done, and is not
    // fetched while it is: it is enumerated when it is shown.
    std::unique_ptr<TVekShellNode> old;
    const auto swap = [&] {
        old = std::move(slot->node_);
        slot->node_ = std::move(replacement);
        slot->node_->object_ = slot;
        fetching_ = slot->node_.get();
    };
    if (rows > 0)
        ChangeRows(RowChange::Remove, node, 0, rows - 1, swap);
    else
        swap();
    // The old subtree is destroyed only after the removal has ended and fetching_ is cleared;
    // NodeChanged then refreshes the slot's row, which keeps its place.
    fetching_ = nullptr;
    old.reset();
    NodeChanged(slot->Node());
    return slot->Node();
}

void ExplorerModel::NodeChanged(TVekShellNode* node)
{
    for (ExplorerItemModel* view : views_)
        if (const QModelIndex index = view->IndexOf(node); index.isValid())
            emit view->dataChanged(index, index);
}

void ExplorerModel::SortChildren(
    TVekShellNode* node,
    const std::function<bool(const TVekShellNode&, const TVekShellNode&)>& less)
{
    // Fewer than two enumerated children leave nothing to reorder; ChildrenAboutToBeReordered goes
    // first so the list model can record its rows.
    TVekObjectCollection* children = node ? node->Children() : nullptr;
    if (!children || children->Count() < 2)
        return;
    emit ChildrenAboutToBeReordered(node);
    // A reorder of children a view does not show moves none of its rows.
    std::vector<std::pair<ExplorerItemModel*, QList<QPersistentModelIndex>>> told;
    for (ExplorerItemModel* view : views_)
        if (view->ShowsRowsUnder(node)) {
            told.emplace_back(view, QList{QPersistentModelIndex(view->IndexOf(node))});
            emit view->layoutAboutToBeChanged(told.back().second);
        }
    auto& items = children->Items();
    // stable_sort keeps equal nodes in order; rows are renumbered afterwards, and only then are
    // persistent indexes moved and the layout change ended.
    std::stable_sort(items.begin(), items.end(), [&less](const auto& a, const auto& b) {
        return less(*a->Node(), *b->Node());
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->row_ = static_cast<int>(i);
    for (auto& [view, parents] : told) {
        view->KeepPersistentIndexesOf(node->object_);
        emit view->layoutChanged(parents);
    }
    emit ChildrenReordered(node);
}

void ExplorerModel::SetImageSource(std::function<QVariant(int)> source)
{
    images_ = std::move(source);
}

// Registers in the model's views_ so row and data changes reach this view; the destructor takes it
// out again.
ExplorerTreeModel::ExplorerTreeModel(ExplorerModel& model, QObject* parent)
    : ExplorerItemModel(model, Shows::FlaggedChildren, parent)
{
    model.views_.push_back(this);
}

ExplorerTreeModel::~ExplorerTreeModel()
{
    std::erase(model_.views_, this);
}

ExplorerListModel::ExplorerListModel(ExplorerModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model)
{
    // When the shown node or any ancestor of it is about to be freed, the list falls back to
    // showing nothing.
    connect(&model, &ExplorerModel::SubtreeAboutToBeFreed, this, [this](TVekShellNode* node) {
        for (const TVekShellNode* n = shown_; n; n = n->Parent())
            if (n == node) {
                Show(nullptr, {});
                return;
            }
    });
    // Records, per persistent index in persistentIndexList order, the node on its row before the
    // sort.
    connect(&model, &ExplorerModel::ChildrenAboutToBeReordered, this, [this](TVekShellNode* node) {
        if (node != shown_)
            return;
        emit layoutAboutToBeChanged();
        reordering_.clear();
        for (const QModelIndex& index : persistentIndexList())
            reordering_.push_back(NodeAt(index.row()));
    });
    // Maps the i-th persistent index to the node recorded for it and that node's new row; an index
    // with no recorded node, or whose node is no longer a child of the shown one, becomes invalid.
    connect(&model, &ExplorerModel::ChildrenReordered, this, [this](TVekShellNode* node) {
        if (node != shown_)
            return;
        const QModelIndexList persistent = persistentIndexList();
        for (qsizetype i = 0; i < persistent.size(); ++i) {
            const TVekShellNode* item = i < static_cast<qsizetype>(reordering_.size())
                                            ? reordering_[static_cast<std::size_t>(i)]
                                            : nullptr;
            const int row = RowOf(item);
            changePersistentIndex(persistent[i],
                                  row < 0 ? QModelIndex() : index(row, persistent[i].column()));
        }
        reordering_.clear();
        emit layoutChanged();
    });
}

void ExplorerListModel::Show(TVekShellNode* node, ListColumns columns)
{
    beginResetModel();
    shown_ = node;
    columns_ = std::move(columns);
    headerImages_.clear();
    endResetModel();
}

// Sections outside the columns are ignored; the picture list grows to the column count with -1, so
// with three columns setting section 1 to image 7 gives -1, 7, -1.
void ExplorerListModel::SetHeaderImage(int section, int imageIndex)
{
    if (section < 0 || section >= static_cast<int>(columns_.size()))
        return;
    headerImages_.resize(columns_.size(), -1);
    headerImages_[static_cast<std::size_t>(section)] = imageIndex;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

int ExplorerListModel::HeaderImage(int section) const
{
    return section >= 0 && section < static_cast<int>(headerImages_.size())
               ? headerImages_[static_cast<std::size_t>(section)]
               : -1;
}

TVekShellNode* ExplorerListModel::NodeAt(int row) const
{
    return shown_ && shown_->Children() ? shown_->Children()->Get(row) : nullptr;
}

// -1 for null or for a node that is not a child of the shown node; otherwise the row is the
// entry's row_ through the model.
int ExplorerListModel::RowOf(const TVekShellNode* item) const
{
    if (!item || item->Parent() != shown_)
        return -1;
    return model_.IndexOf(item).row();
}

int ExplorerListModel::FindCaption(const QString& caption) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (NodeAt(row)->Caption == caption)
            return row;
    return -1;
}

int ExplorerListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !shown_ || !shown_->Children())
        return 0;
    return shown_->Children()->Count();
}

// At least one column, so captions show even when no columns were given.
int ExplorerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns_.size()));
}

// Column 0 shows the caption and image, column k the sub-item k-1, e.g. column 2 shows
// SubItems[1]; a missing sub-item shows empty text.
QVariant ExplorerListModel::data(const QModelIndex& index, int role) const
{
    const TVekShellNode* node = index.isValid() ? NodeAt(index.row()) : nullptr;
    if (!node)
        return {};
    if (role == Qt::DisplayRole || (role == Qt::EditRole && index.column() == 0)) {
        if (index.column() == 0)
            return node->Caption;
        const int sub = index.column() - 1;
        return sub < node->SubItems.size() ? node->SubItems[sub] : QString();
    }
    if (role == Qt::DecorationRole && index.column() == 0)
        return model_.Image(node->ImageIndex);
    if (role == ExplorerModel::kImageIndexRole)
        return node->ImageIndex;
    return {};
}

QVariant ExplorerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    if (role == Qt::DecorationRole && HeaderImage(section) >= 0)
        return model_.Image(HeaderImage(section));
    if (role != Qt::DisplayRole)
        return {};
    return columns_[static_cast<std::size_t>(section)].caption;
}

Qt::ItemFlags ExplorerListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsDragEnabled;
    if (index.isValid() && index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// The node's ItemEdited sees the new caption first; if the row no longer holds the node, nothing
// more is done. Otherwise a changed caption is stored and pushed to the tree through NodeChanged
// before the list cell is refreshed.
bool ExplorerListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TVekShellNode* node = index.isValid() ? NodeAt(index.row()) : nullptr;
    if (!node || role != Qt::EditRole || index.column() != 0)
        return false;
    QString caption = value.toString();
    node->ItemEdited(this, node, caption);
    // An edit that refreshed the list (a rename that moved a key) leaves nothing to update.
    if (NodeAt(index.row()) != node)
        return true;
    if (node->Caption != caption) {
        node->Caption = caption;
        model_.NodeChanged(node);
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace vek::explorer
