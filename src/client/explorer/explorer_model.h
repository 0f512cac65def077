// The one model of the explorer window: the tree of node objects, filled a node at a time when a
// node is first shown or expanded, with two views over it: the tree (the nodes whose parent shows
// its children in the tree) and the list (the children of the node shown, with its columns).
#pragma once

#include "client/explorer/shell_node.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <vector>

namespace vek::explorer {

class ExplorerModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int kImageIndexRole = Qt::UserRole + 1;

    explicit ExplorerModel(QObject* parent = nullptr);
    ~ExplorerModel() override;

    // The root node, shown as the one top-level row; replaces (and frees) any tree before.
    void SetRoot(std::unique_ptr<TVekShellNode> root);
    // Frees the whole tree.
    void Clear();
    TVekShellNode* Root() const;

    TVekShellNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TVekShellNode* node) const;
    // The index of the entry an index of this model (or of the tree's view) carries, at the row
    // the entry has now.
    QModelIndex EntryIndex(const TVekObject* entry) const;

    // Enumerates the children of `node` once (nothing for a leaf class); a node that turns out
    // to have none loses its expand mark.
    void Enumerate(TVekShellNode* node);
    bool Enumerated(const TVekShellNode* node) const { return node && node->Children(); }
    // Puts `replacement` in the place of `node`, freeing `node` and everything below it.
    TVekShellNode* Replace(TVekShellNode* node, std::unique_ptr<TVekShellNode> replacement);
    // The node's caption, image or expand mark changed.
    void NodeChanged(TVekShellNode* node);
    // Reorders the enumerated children of `node` by `less` (equal ones keep their order); the
    // views keep their selection on the same nodes.
    void SortChildren(TVekShellNode* node,
                      const std::function<bool(const TVekShellNode&, const TVekShellNode&)>& less);

    // Pictures of the image indexes, set by the window.
    void SetImageSource(std::function<QVariant(int imageIndex)> source);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVariant Image(int imageIndex) const { return images_ ? images_(imageIndex) : QVariant(); }

signals:
    // Emitted after a node's children were replaced or first enumerated.
    void ChildrenChanged(vek::explorer::TVekShellNode* node);
    // Emitted before `node` and everything below it are freed (by Replace or Clear).
    void SubtreeAboutToBeFreed(vek::explorer::TVekShellNode* node);
    // Emitted around SortChildren.
    void ChildrenAboutToBeReordered(vek::explorer::TVekShellNode* node);
    void ChildrenReordered(vek::explorer::TVekShellNode* node);

private:
    TVekObject root_{nullptr};
    const TVekShellNode* fetching_ = nullptr; // the node whose children are being added
    std::function<QVariant(int)> images_;
};

// The tree's view of the model: a node's children appear in the tree only when its has-children
// flag is set (a version node may show its sessions in the list alone). Its indexes carry the
// model's own entries, which live as long as their nodes, so an index a view holds, persistent or
// not, stays good whatever the nodes' handlers do to the order of children meanwhile; a change
// among children the tree does not show never reaches the tree at all.
class ExplorerTreeModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit ExplorerTreeModel(ExplorerModel& model, QObject* parent = nullptr);
    TVekShellNode* NodeOf(const QModelIndex& proxyIndex) const;
    QModelIndex IndexOf(const TVekShellNode* node) const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // Whether the tree shows the children of the model's `sourceParent` (the invalid index: the
    // root's row), and whether it shows `sourceParent` itself too.
    bool ShowsChildrenOf(const QModelIndex& sourceParent) const;
    bool ShowsRowsUnder(const QModelIndex& sourceParent) const;
    // The model's row change in progress ends: whether the tree announced it.
    bool RowChangeEnds();
    void LayoutAboutToBeChanged(const QList<QPersistentModelIndex>& sourceParents);
    void LayoutChanged();

    ExplorerModel& model_;
    // Per change of the model in progress (row changes nest while views fetch): whether the tree
    // announced it too, and for a layout change the tree's parents it named.
    std::vector<bool> rowChanges_;
    std::vector<std::optional<QList<QPersistentModelIndex>>> layoutChanges_;
};

// The list's view of the model: the children of the node shown, one row each, with the columns
// its child class built and the texts FillListItem gave. Captions are edited in place through
// the nodes' ItemEditing and ItemEdited.
class ExplorerListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ExplorerListModel(ExplorerModel& model, QObject* parent = nullptr);

    // Shows the children of `node` (none: an empty list) with `columns`.
    void Show(TVekShellNode* node, ListColumns columns);
    TVekShellNode* Shown() const { return shown_; }
    const ListColumns& Columns() const { return columns_; }
    TVekShellNode* NodeAt(int row) const;
    int RowOf(const TVekShellNode* item) const;
    // The first row whose caption is `caption` (case-sensitive); -1 when there is none.
    int FindCaption(const QString& caption) const;
    // The picture (image index) a column header shows beside its caption, as a sort mark; -1 for
    // none. Showing another node takes every header's picture away.
    void SetHeaderImage(int section, int imageIndex);
    int HeaderImage(int section) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    ExplorerModel& model_;
    TVekShellNode* shown_ = nullptr;
    ListColumns columns_;
    std::vector<int> headerImages_;          // by section; -1 none
    std::vector<TVekShellNode*> reordering_; // the nodes of the persistent rows while sorting
};

} // namespace vek::explorer
