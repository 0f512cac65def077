// The node objects of the explorer window: every tree node and list item carries one, each node
// names the class of its children, and every event of the window reaches a virtual operation of
// the node that owns the selection. The window itself is reached through ExplorerWindow, so the
// nodes are plain logic.
#pragma once

#include "common/window/busy_control.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vek::explorer {

class ExplorerModel;
class TVekShellNode;
class TVekNodeClass;
struct NodeContext;
std::unique_ptr<TVekShellNode> CreateNode(const TVekNodeClass& nodeClass,
                                          const NodeContext& context);

// What the explorer needs of the program-wide engine: its busy state, which the window enters
// around every tree event and Refresh.
class ExplorerEngine {
public:
    virtual ~ExplorerEngine() = default;
    virtual common::BusyControl& Busy() = 0;
};

// What the nodes may ask of the window that shows them.
class ExplorerWindow {
public:
    virtual ~ExplorerWindow() = default;
    virtual ExplorerModel& Model() = 0;
    // The selected tree node and list item; nullptr when there is none.
    virtual TVekShellNode* SelectedTreeNode() const = 0;
    virtual TVekShellNode* SelectedListItem() const = 0;
    virtual void SelectTreeNode(TVekShellNode* node) = 0;
    virtual void SelectListItem(TVekShellNode* item) = 0;
    virtual void Expand(TVekShellNode* node) = 0;
    virtual void Collapse(TVekShellNode* node, bool withDescendants) = 0;
    // The tree keeps the node expanded last, so that one branch stays open.
    virtual TVekShellNode* LastExpanded() const = 0;
    virtual void SetLastExpanded(TVekShellNode* node) = 0;
    // The list was filled for `node`: select its first item, or size the columns to their
    // headers when it is empty.
    virtual void ListFilled(TVekShellNode* node) = 0;
};

// A list column as a node class sets it up: width -1 sizes it to its contents.
struct ListColumn {
    QString caption;
    int width = -1;
    int tag = 0;
};
using ListColumns = std::vector<ListColumn>;

// An entry of the list's popup menu as a node class adds it.
struct PopupItem {
    QString caption; // empty: a separator
    std::function<void()> action;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};
using PopupItems = std::vector<PopupItem>;

struct NodeContext {
    ExplorerEngine* engine = nullptr; // none in the session manager
    ExplorerWindow* window = nullptr;
};

// The class of a node: the virtual constructor and the operations that depend on the class
// alone (the list's columns and popup menu are those of the shown node's child class).
class TVekNodeClass {
public:
    virtual ~TVekNodeClass() = default;
    virtual std::unique_ptr<TVekShellNode> Create(const NodeContext& context) const = 0;
    // Sets up the list's columns for nodes of this class. Base: no columns.
    virtual void BuildColumns(ListColumns& columns) const;
    // Adds entries to the list's (empty) popup menu. Base: nothing.
    virtual void BuildPopupMenu(TVekShellNode* sender, PopupItems& menu) const;
};

// The class object of a node type T constructible from a NodeContext.
template <class T>
class NodeClassOf : public TVekNodeClass {
public:
    std::unique_ptr<TVekShellNode> Create(const NodeContext& context) const override
    {
        return std::make_unique<T>(context);
    }
    static const TVekNodeClass& Instance()
    {
        static const NodeClassOf instance;
        return instance;
    }
};

// An owned extra of a node (a session's summary, say), freed with the node.
class NodePayload {
public:
    virtual ~NodePayload() = default;
};

// One entry of a node's children: it holds the child node, owned by the parent's collection, and
// keeps its place, so the window can reach a child's parent and row at once.
class TVekObject {
public:
    explicit TVekObject(std::unique_ptr<TVekShellNode> node);
    ~TVekObject();
    TVekObject(const TVekObject&) = delete;
    TVekObject& operator=(const TVekObject&) = delete;

    TVekShellNode* Node() const { return node_.get(); }

private:
    friend class ExplorerItemModel;
    friend class ExplorerModel;
    friend class TVekShellNode;
    friend class TVekObjectCollection;
    std::unique_ptr<TVekShellNode> node_;
    TVekObject* parent_ = nullptr;
    int row_ = 0;
};

// The ordered children of a node, in the order EnumerateChildren added them.
class TVekObjectCollection {
public:
    TVekObject& Add(std::unique_ptr<TVekShellNode> node);
    int Count() const { return static_cast<int>(items_.size()); }
    TVekShellNode* Get(int index) const;
    TVekObject* Item(int index) const;
    std::vector<std::unique_ptr<TVekObject>>& Items() { return items_; }

private:
    std::vector<std::unique_ptr<TVekObject>> items_;
};

void AddChildObject(TVekObjectCollection& children, std::unique_ptr<TVekShellNode> node);
TVekShellNode* GetChildObject(const TVekObjectCollection& children, int index);
// Bubble sort by caption, case-sensitive ordinal order, stopping after a pass that swaps nothing.
void SortObjectsByCaption(TVekObjectCollection& children);
// Index of the first column whose tag is `tag`, else 0.
int ColumnIdByTag(const ListColumns& columns, int tag);

class TVekShellNode {
public:
    explicit TVekShellNode(const NodeContext& context);
    virtual ~TVekShellNode();
    TVekShellNode(const TVekShellNode&) = delete;
    TVekShellNode& operator=(const TVekShellNode&) = delete;

    ExplorerEngine* Engine() const { return context_.engine; }
    ExplorerWindow* Window() const { return context_.window; }
    const NodeContext& Context() const { return context_; }
    // The class this node was made by (set by whoever creates it through a class object).
    const TVekNodeClass* Class() const { return class_; }

    QString Caption;
    bool HasChildren = true;
    int ImageIndex = 0;
    std::unique_ptr<NodePayload> Payload;
    const TVekNodeClass* ChildClass = &NodeClassOf<TVekShellNode>::Instance();
    QStringList SubItems; // the texts of the node's list item after its caption

    // Created by the first ShowContents; nullptr before.
    TVekObjectCollection* Children() const { return children_.get(); }
    TVekShellNode* Parent() const;
    int Level() const;

    virtual void EnumerateChildren(const TVekNodeClass& childClass, TVekObjectCollection& children);
    virtual void StartDrag();
    virtual void ShowContents(QObject* sender, TVekShellNode* treeNode);
    virtual void Changing(QObject* sender, TVekShellNode* newNode, bool& allowChange);
    virtual void FillListItem(TVekShellNode* treeNode, QStringList& subItems);
    virtual void ItemEdited(QObject* sender, TVekShellNode* item, QString& newCaption);
    virtual void ItemEditing(QObject* sender, TVekShellNode* item, bool& allowEdit);
    virtual void Leaving(QObject* sender, TVekShellNode* oldNode, bool& allowChange,
                         TVekShellNode* newNode);
    virtual void Expanding(QObject* sender, TVekShellNode* node, bool& allowExpansion);
    virtual void OpenItem(QObject* sender, TVekShellNode* item);
    virtual void Refresh(QObject* sender, TVekShellNode* treeNode);

    // Menu handler: OpenItem of the selected list item.
    void OpenSelected(QObject* sender);

private:
    friend class ExplorerItemModel;
    friend class ExplorerModel;
    friend class TVekObject;
    friend std::unique_ptr<TVekShellNode> CreateNode(const TVekNodeClass&, const NodeContext&);
    NodeContext context_;
    const TVekNodeClass* class_ = nullptr;
    TVekObject* object_ = nullptr; // the entry holding this node
    std::unique_ptr<TVekObjectCollection> children_;
};

// The first enumerated child of `node` with exactly that caption; nullptr when there is none.
TVekShellNode* ChildByCaption(const TVekShellNode* node, const QString& caption);

// Creates a node of `nodeClass` that knows its class.
std::unique_ptr<TVekShellNode> CreateNode(const TVekNodeClass& nodeClass,
                                          const NodeContext& context);

// Keeps one branch open: the node expanded last at the level of `node` (or deeper, through its
// ancestors up to that level) is collapsed, and `node` becomes the last expanded node.
void CollapseOtherBranches(ExplorerWindow& window, TVekShellNode* node);

// The owner of `node`: in this tree every node carries its object, so the node itself.
inline TVekShellNode* OwnerNode(TVekShellNode* node)
{
    return node;
}

} // namespace vek::explorer
