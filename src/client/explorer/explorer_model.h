// The one model of the explorer window: the tree of node objects, filled a node at a time when a
// node is first shown or expanded, with two views over it: the tree (the nodes whose parent shows
// its children in the tree) and the list (the children of the node shown, with its columns).
#pragma once

#include "client/explorer/shell_node.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace vek::explorer {

class ExplorerModel;

// The node tree as an item model, as one view of it shows it: the model itself shows every
// node's children, the tree's view a node's children only when its has-children flag is set (a
// version node may show its sessions in the list alone). The indexes of both carry the model's
// own entries, which live as long as their nodes, so an index a view holds, persistent or not,
// stays good whatever the nodes' handlers do to the order of children meanwhile. The model
// announces each change of its nodes to the views that show it, so a change among children the
// tree does not show never reaches the tree at all.
class ExplorerItemModel : public QAbstractItemModel {
    Q_OBJECT

public:
    static constexpr int kImageIndexRole = Qt::UserRole + 1;

    TVekShellNode* NodeOf(const QModelIndex& index) const;
    // The index of `node` here; none where this view does not show it.
    QModelIndex IndexOf(const TVekShellNode* node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    // Every node's children, or those of the nodes whose has-children flag is set alone.
    enum class Shows { AllChildren, FlaggedChildren };
    // `model` is the one that holds the nodes (this one itself, for the model).
    ExplorerItemModel(ExplorerModel& model, Shows shows, QObject* parent);

    ExplorerModel& model_;

private:
    friend class ExplorerModel;

    // Whether this view shows the children of `node` under it.
    bool ShowsChildrenOf(const TVekShellNode& node) const;
    // Whether it shows the rows under `node` (nullptr: the root's row): `node` and its children.
    bool ShowsRowsUnder(const TVekShellNode* node) const;
    QModelIndex EntryIndex(const TVekObject* entry, int column = 0) const;
    // After a reorder of the children of `parent`, each persistent index among them follows its
    // entry to its new row.
    void KeepPersistentIndexesOf(const TVekObject* parent);

    const Shows shows_;
};

class ExplorerModel : public ExplorerItemModel {
    Q_OBJECT

public:
    explicit ExplorerModel(QObject* parent = nullptr);
    ~ExplorerModel() override;

    // The root node, shown as the one top-level row; replaces (and frees) any tree before.
    void SetRoot(std::unique_ptr<TVekShellNode> root);
    // Frees the whole tree.
    void Clear();
    TVekShellNode* Root() const;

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
    friend class ExplorerItemModel;
    friend class ExplorerTreeModel;

    enum class RowChange { Insert, Remove };
    // Announces to each view that shows the children of `node` (nullptr: the root's row) that
    // rows `first` to `last` of them come or go around `change`. The views are chosen before
    // it, so each one told of the beginning is told of the end.
    template <class Change>
    void ChangeRows(RowChange kind, const TVekShellNode* node, int first, int last,
                    Change&& change);

    TVekObject root_{nullptr};
    const TVekShellNode* fetching_ = nullptr; // the node whose children are being added
    std::function<QVariant(int)> images_;
    std::vector<ExplorerItemModel*> views_{this}; // this model first, then the trees' views
};

// The tree's view of the model: the same nodes and indexes, without the children of a node
// whose has-children flag is clear.
class ExplorerTreeModel : public ExplorerItemModel {
    Q_OBJECT

public:
    explicit ExplorerTreeModel(ExplorerModel& model, QObject* parent = nullptr);
    ~ExplorerTreeModel() override;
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
