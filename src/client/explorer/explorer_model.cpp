// The explorer's model and its tree and list views; see explorer_model.h.
#include "client/explorer/explorer_model.h"

#include <algorithm>

namespace vek::explorer {

ExplorerModel::ExplorerModel(QObject* parent) : QAbstractItemModel(parent) {}

ExplorerModel::~ExplorerModel() = default;

void ExplorerModel::SetRoot(std::unique_ptr<TVekShellNode> root)
{
    Clear();
    if (!root)
        return;
    beginInsertRows({}, 0, 0);
    root_.node_ = std::move(root);
    root_.node_->object_ = &root_;
    root_.parent_ = nullptr;
    root_.row_ = 0;
    endInsertRows();
}

void ExplorerModel::Clear()
{
    if (!root_.node_)
        return;
    emit SubtreeAboutToBeFreed(root_.node_.get());
    beginRemoveRows({}, 0, 0);
    // Freed after the views have let go of the rows.
    std::unique_ptr<TVekShellNode> old = std::move(root_.node_);
    endRemoveRows();
}

TVekShellNode* ExplorerModel::Root() const
{
    return root_.Node();
}

TVekShellNode* ExplorerModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TVekObject*>(index.internalPointer())->Node();
}

QModelIndex ExplorerModel::IndexOf(const TVekShellNode* node) const
{
    if (!node || !node->object_)
        return {};
    return createIndex(node->object_->row_, 0, node->object_);
}

QModelIndex ExplorerModel::EntryIndex(const TVekObject* entry) const
{
    return entry ? createIndex(entry->row_, 0, const_cast<TVekObject*>(entry)) : QModelIndex();
}

void ExplorerModel::Enumerate(TVekShellNode* node)
{
    if (!node || node->children_ || !node->ChildClass || node == fetching_)
        return;
    // Views and testers may ask to fetch again while the rows are announced.
    fetching_ = node;
    struct Done {
        const TVekShellNode*& fetching;
        ~Done() { fetching = nullptr; }
    } done{fetching_};
    auto children = std::make_unique<TVekObjectCollection>();
    node->EnumerateChildren(*node->ChildClass, *children);
    auto& items = children->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i]->parent_ = node->object_;
        items[i]->row_ = static_cast<int>(i);
        if (TVekShellNode* child = items[i]->Node(); child && !child->class_)
            child->class_ = node->ChildClass;
    }
    const QModelIndex parent = IndexOf(node);
    if (items.empty()) {
        node->children_ = std::move(children);
        node->HasChildren = false;
        emit dataChanged(parent, parent);
    } else {
        beginInsertRows(parent, 0, children->Count() - 1);
        node->children_ = std::move(children);
        endInsertRows();
    }
    emit ChildrenChanged(node);
}

TVekShellNode* ExplorerModel::Replace(TVekShellNode* node,
                                      std::unique_ptr<TVekShellNode> replacement)
{
    TVekObject* slot = node ? node->object_ : nullptr;
    if (!slot || !replacement)
        return node;
    emit SubtreeAboutToBeFreed(node);
    const QModelIndex index = IndexOf(node);
    const int rows = node->children_ ? node->children_->Count() : 0;
    if (rows > 0)
        beginRemoveRows(index, 0, rows - 1);
    // The new node takes the place before the removal is announced as done, and is not
    // fetched while it is: it is enumerated when it is shown.
    std::unique_ptr<TVekShellNode> old = std::move(slot->node_);
    slot->node_ = std::move(replacement);
    slot->node_->object_ = slot;
    fetching_ = slot->node_.get();
    if (rows > 0)
        endRemoveRows();
    fetching_ = nullptr;
    old.reset();
    emit dataChanged(index, index);
    return slot->Node();
}

void ExplorerModel::NodeChanged(TVekShellNode* node)
{
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

void ExplorerModel::SortChildren(
    TVekShellNode* node,
    const std::function<bool(const TVekShellNode&, const TVekShellNode&)>& less)
{
    TVekObjectCollection* children = node ? node->Children() : nullptr;
    if (!children || children->Count() < 2)
        return;
    emit ChildrenAboutToBeReordered(node);
    const QModelIndex parent = IndexOf(node);
    emit layoutAboutToBeChanged({QPersistentModelIndex(parent)});
    const QModelIndexList persistent = persistentIndexList();
    auto& items = children->Items();
    std::stable_sort(items.begin(), items.end(), [&less](const auto& a, const auto& b) {
        return less(*a->Node(), *b->Node());
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i]->row_ = static_cast<int>(i);
    for (const QModelIndex& old : persistent) {
        auto* item = static_cast<TVekObject*>(old.internalPointer());
        if (item && item->parent_ == node->object_)
            changePersistentIndex(old, createIndex(item->row_, old.column(), item));
    }
    emit layoutChanged({QPersistentModelIndex(parent)});
    emit ChildrenReordered(node);
}

void ExplorerModel::SetImageSource(std::function<QVariant(int)> source)
{
    images_ = std::move(source);
}

QModelIndex ExplorerModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row == 0 && root_.node_ ? createIndex(0, 0, const_cast<TVekObject*>(&root_))
                                       : QModelIndex();
    const TVekShellNode* node = NodeOf(parent);
    TVekObject* item = node && node->Children() ? node->Children()->Item(row) : nullptr;
    return item ? createIndex(row, 0, item) : QModelIndex();
}

QModelIndex ExplorerModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const TVekObject* item = static_cast<TVekObject*>(child.internalPointer());
    TVekObject* up = item->parent_;
    return up ? createIndex(up->row_, 0, up) : QModelIndex();
}

int ExplorerModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root_.node_ ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    const TVekShellNode* node = NodeOf(parent);
    return node && node->Children() ? node->Children()->Count() : 0;
}

int ExplorerModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ExplorerModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root_.node_ != nullptr;
    const TVekShellNode* node = NodeOf(parent);
    if (!node || parent.column() != 0)
        return false;
    return node->Children() ? node->Children()->Count() > 0 : node->HasChildren;
}

bool ExplorerModel::canFetchMore(const QModelIndex& parent) const
{
    const TVekShellNode* node = NodeOf(parent);
    return node && !node->Children() && node->ChildClass && node->HasChildren && node != fetching_;
}

void ExplorerModel::fetchMore(const QModelIndex& parent)
{
    Enumerate(NodeOf(parent));
}

QVariant ExplorerModel::data(const QModelIndex& index, int role) const
{
    const TVekShellNode* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->Caption;
    case Qt::DecorationRole:
        return Image(node->ImageIndex);
    case kImageIndexRole:
        return node->ImageIndex;
    default:
        return {};
    }
}

ExplorerTreeModel::ExplorerTreeModel(ExplorerModel& model, QObject* parent)
    : QAbstractProxyModel(parent), model_(model)
{
    QAbstractProxyModel::setSourceModel(&model);
    // The rows change in the tree too where it shows them.
    using Begin = void (ExplorerTreeModel::*)(const QModelIndex&, int, int);
    using End = void (ExplorerTreeModel::*)();
    const auto follow = [this, &model](auto aboutTo, auto done, Begin begin, End end) {
        connect(&model, aboutTo, this,
                [this, begin](const QModelIndex& sourceParent, int first, int last) {
                    rowChanges_.push_back(ShowsRowsUnder(sourceParent));
                    if (rowChanges_.back())
                        (this->*begin)(mapFromSource(sourceParent), first, last);
                });
        connect(&model, done, this, [this, end] {
            if (RowChangeEnds())
                (this->*end)();
        });
    };
    follow(&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsInserted,
           &ExplorerTreeModel::beginInsertRows, &ExplorerTreeModel::endInsertRows);
    follow(&QAbstractItemModel::rowsAboutToBeRemoved, &QAbstractItemModel::rowsRemoved,
           &ExplorerTreeModel::beginRemoveRows, &ExplorerTreeModel::endRemoveRows);
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                const QModelIndex first = mapFromSource(topLeft);
                const QModelIndex last = mapFromSource(bottomRight);
                if (first.isValid() && last.isValid())
                    emit dataChanged(first, last, roles);
            });
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this,
            &ExplorerTreeModel::LayoutAboutToBeChanged);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ExplorerTreeModel::LayoutChanged);
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this,
            &ExplorerTreeModel::beginResetModel);
    connect(&model, &QAbstractItemModel::modelReset, this, &ExplorerTreeModel::endResetModel);
}

bool ExplorerTreeModel::RowChangeEnds()
{
    if (rowChanges_.empty())
        return false;
    const bool announced = rowChanges_.back();
    rowChanges_.pop_back();
    return announced;
}

bool ExplorerTreeModel::ShowsChildrenOf(const QModelIndex& sourceParent) const
{
    if (!sourceParent.isValid())
        return true;
    const TVekShellNode* node = model_.NodeOf(sourceParent);
    return node && node->HasChildren;
}

bool ExplorerTreeModel::ShowsRowsUnder(const QModelIndex& sourceParent) const
{
    return ShowsChildrenOf(sourceParent) &&
           (!sourceParent.isValid() || mapFromSource(sourceParent).isValid());
}

void ExplorerTreeModel::LayoutAboutToBeChanged(const QList<QPersistentModelIndex>& sourceParents)
{
    // A reorder of children the tree does not show moves none of its rows.
    QList<QPersistentModelIndex> parents;
    for (const QPersistentModelIndex& p : sourceParents)
        if (ShowsRowsUnder(p))
            parents.push_back(QPersistentModelIndex(mapFromSource(p)));
    if (!sourceParents.isEmpty() && parents.isEmpty()) {
        layoutChanges_.emplace_back();
        return;
    }
    layoutChanges_.emplace_back(parents);
    emit layoutAboutToBeChanged(parents);
}

void ExplorerTreeModel::LayoutChanged()
{
    if (layoutChanges_.empty())
        return;
    const std::optional<QList<QPersistentModelIndex>> parents = std::move(layoutChanges_.back());
    layoutChanges_.pop_back();
    if (!parents)
        return;
    // Each index keeps its entry, which has its new row now.
    const QModelIndexList old = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(old.size());
    for (const QModelIndex& index : old) {
        const QModelIndex source = mapToSource(index);
        moved.push_back(source.isValid()
                            ? createIndex(source.row(), index.column(), index.internalPointer())
                            : QModelIndex());
    }
    changePersistentIndexList(old, moved);
    emit layoutChanged(*parents);
}

QModelIndex ExplorerTreeModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    return model_.EntryIndex(static_cast<const TVekObject*>(proxyIndex.internalPointer()));
}

QModelIndex ExplorerTreeModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != &model_)
        return {};
    for (QModelIndex up = sourceIndex.parent(); up.isValid(); up = up.parent())
        if (!ShowsChildrenOf(up))
            return {};
    return createIndex(sourceIndex.row(), 0, sourceIndex.internalPointer());
}

QModelIndex ExplorerTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const QModelIndex sourceParent = mapToSource(parent);
    if (column != 0 || (parent.isValid() && !ShowsChildrenOf(sourceParent)))
        return {};
    const QModelIndex source = model_.index(row, 0, sourceParent);
    return source.isValid() ? createIndex(row, 0, source.internalPointer()) : QModelIndex();
}

QModelIndex ExplorerTreeModel::parent(const QModelIndex& child) const
{
    const QModelIndex up = model_.parent(mapToSource(child));
    return up.isValid() ? createIndex(up.row(), 0, up.internalPointer()) : QModelIndex();
}

int ExplorerTreeModel::rowCount(const QModelIndex& parent) const
{
    const QModelIndex sourceParent = mapToSource(parent);
    if (parent.column() > 0 || (parent.isValid() && !ShowsChildrenOf(sourceParent)))
        return 0;
    return model_.rowCount(sourceParent);
}

int ExplorerTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool ExplorerTreeModel::hasChildren(const QModelIndex& parent) const
{
    const QModelIndex sourceParent = mapToSource(parent);
    if (parent.isValid() && !ShowsChildrenOf(sourceParent))
        return false;
    return model_.hasChildren(sourceParent);
}

bool ExplorerTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const QModelIndex sourceParent = mapToSource(parent);
    return parent.isValid() && ShowsChildrenOf(sourceParent) && model_.canFetchMore(sourceParent);
}

void ExplorerTreeModel::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        model_.fetchMore(mapToSource(parent));
}

TVekShellNode* ExplorerTreeModel::NodeOf(const QModelIndex& proxyIndex) const
{
    return model_.NodeOf(mapToSource(proxyIndex));
}

QModelIndex ExplorerTreeModel::IndexOf(const TVekShellNode* node) const
{
    return mapFromSource(model_.IndexOf(node));
}

ExplorerListModel::ExplorerListModel(ExplorerModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model)
{
    connect(&model, &ExplorerModel::SubtreeAboutToBeFreed, this, [this](TVekShellNode* node) {
        for (const TVekShellNode* n = shown_; n; n = n->Parent())
            if (n == node) {
                Show(nullptr, {});
                return;
            }
    });
    connect(&model, &ExplorerModel::ChildrenAboutToBeReordered, this, [this](TVekShellNode* node) {
        if (node != shown_)
            return;
        emit layoutAboutToBeChanged();
        reordering_.clear();
        for (const QModelIndex& index : persistentIndexList())
            reordering_.push_back(NodeAt(index.row()));
    });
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

int ExplorerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(columns_.size()));
}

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
