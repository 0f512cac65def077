// Explorer node objects; see shell_node.h.
#include "client/explorer/shell_node.h"

#include "client/explorer/explorer_model.h"

#include <algorithm>

namespace vek::explorer {

void TVekNodeClass::BuildColumns(ListColumns& columns) const
{
    // The base class shows no columns: whatever the caller's vector held is dropped, and
    // ListFilled then hides the list's header.
    columns.clear();
}

void TVekNodeClass::BuildPopupMenu(TVekShellNode*, PopupItems&) const {}

// The entry links its node back to itself, which is how Parent() and Level() climb the tree; a
// null node is accepted and leaves nothing linked.
TVekObject::TVekObject(std::unique_ptr<TVekShellNode> node) : node_(std::move(node))
{
    if (node_)
        node_->object_ = this;
}

TVekObject::~TVekObject() = default;

TVekObject& TVekObjectCollection::Add(std::unique_ptr<TVekShellNode> node)
{
    auto& item = items_.emplace_back(std::make_unique<TVekObject>(std::move(node)));
    // The new entry is the last one, so its row is Count() - 1 after the emplace: the first Add
    // gives row 0, the third gives row 2.
    item->row_ = Count() - 1;
    return *item;
}

TVekShellNode* TVekObjectCollection::Get(int index) const
{
    const TVekObject* item = Item(index);
    return item ? item->Node() : nullptr;
}

TVekObject* TVekObjectCollection::Item(int index) const
{
    // Any index outside 0..Count()-1, negative ones included, gives nullptr instead of touching
    // the vector.
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

void AddChildObject(TVekObjectCollection& children, std::unique_ptr<TVekShellNode> node)
{
    children.Add(std::move(node));
}

TVekShellNode* GetChildObject(const TVekObjectCollection& children, int index)
{
    return children.Get(index);
}

void SortObjectsByCaption(TVekObjectCollection& children)
{
    // The owning pointers are swapped within the vector, so each TVekObject, and the object_ link
    // its node holds, stays where it is in memory.
    auto& items = children.Items();
    const auto caption = [](const std::unique_ptr<TVekObject>& o) {
        // An entry without a node sorts as an empty caption, ahead of every non-empty one.
        return o->Node() ? o->Node()->Caption : QString();
    };
    // Captions B, A, C: the first pass swaps B and A and sets swapped; the second pass finds A, B,
    // C in order and ends the loop. Equal captions are never swapped, so their order is kept.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (QString::compare(caption(items[i - 1]), caption(items[i]), Qt::CaseSensitive) > 0) {
                std::swap(items[i - 1], items[i]);
                swapped = true;
            }
        }
    }
}

int ColumnIdByTag(const ListColumns& columns, int tag)
{
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [tag](const ListColumn& c) { return c.tag == tag; });
    // With tags {5, 7}, tag 7 gives 1; tag 9 matches nothing and gives 0, the same answer as a
    // match in the first column.
    return found == columns.end() ? 0 : static_cast<int>(found - columns.begin());
}

TVekShellNode* ChildByCaption(const TVekShellNode* node, const QString& caption)
{
    // A null node, or one whose children were never created, gives nullptr; when several children
    // share the caption, the first one wins.
    const TVekObjectCollection* children = node ? node->Children() : nullptr;
    for (int i = 0; children && i < children->Count(); ++i)
        if (children->Get(i)->Caption == caption)
            return children->Get(i);
    return nullptr;
}

std::unique_ptr<TVekShellNode> CreateNode(const TVekNodeClass& nodeClass,
                                          const NodeContext& context)
{
    auto node = nodeClass.Create(context);
    // The class is recorded so that Refresh can later build a replacement of the same class; a
    // Create that returns nullptr is passed back as is.
    if (node)
        node->class_ = &nodeClass;
    return node;
}

TVekShellNode::TVekShellNode(const NodeContext& context) : context_(context) {}

TVekShellNode::~TVekShellNode() = default;

TVekShellNode* TVekShellNode::Parent() const
{
    return object_ && object_->parent_ ? object_->parent_->Node() : nullptr;
}

int TVekShellNode::Level() const
{
    // The ancestors are counted one by one: the root is level 0 and its children are level 1.
    int level = 0;
    for (const TVekShellNode* p = Parent(); p; p = p->Parent())
        ++level;
    return level;
}

void TVekShellNode::EnumerateChildren(const TVekNodeClass&, TVekObjectCollection&) {}

void TVekShellNode::StartDrag() {}

void TVekShellNode::ShowContents(QObject*, TVekShellNode* treeNode)
{
    ExplorerWindow* window = Window();
    if (!window)
        return;
    ExplorerModel& model = window->Model();
    // Once the model has enumerated this node, each child's list texts are rebuilt. SubItems is
    // cleared first, so a second showing does not append to the first. When Children() is still
    // nullptr, only ListFilled runs.
    model.Enumerate(this);
    if (TVekObjectCollection* children = Children())
        for (int i = 0; i < children->Count(); ++i) {
            TVekShellNode* child = children->Get(i);
            child->SubItems.clear();
            child->FillListItem(treeNode, child->SubItems);
        }
    window->ListFilled(this);
}

void TVekShellNode::Changing(QObject* sender, TVekShellNode* newNode, bool& allowChange)
{
    ExplorerWindow* window = Window();
    TVekShellNode* selected = window ? window->SelectedTreeNode() : nullptr;
    // The question goes to the owner of the node being left, which is the selected one, not to the
    // node being entered; with no window or selection, allowChange keeps the value it came with.
    if (TVekShellNode* owner = selected ? OwnerNode(selected) : nullptr)
        owner->Leaving(sender, selected, allowChange, newNode);
}

void TVekShellNode::FillListItem(TVekShellNode*, QStringList&) {}

void TVekShellNode::ItemEdited(QObject*, TVekShellNode*, QString&) {}

void TVekShellNode::ItemEditing(QObject*, TVekShellNode*, bool& allowEdit)
{
    // The base node refuses every in-place edit of a caption.
    allowEdit = false;
}

void TVekShellNode::Leaving(QObject*, TVekShellNode*, bool&, TVekShellNode*) {}

void TVekShellNode::Expanding(QObject*, TVekShellNode* node, bool&)
{
    ExplorerWindow* window = Window();
    if (!window || !node)
        return;
    // The node is selected first, then the previous branch is closed, and enumeration comes last,
    // so the children are in place before the tree opens the node; allowExpansion is left as
    // given.
    window->SelectTreeNode(node);
    CollapseOtherBranches(*window, node);
    window->Model().Enumerate(node);
}

void TVekShellNode::OpenItem(QObject*, TVekShellNode*) {}

void TVekShellNode::Refresh(QObject* sender, TVekShellNode* treeNode)
{
    ExplorerWindow* window = Window();
    // Only a node made through CreateNode knows its class; any other node is not refreshed.
    if (!window || !treeNode || !treeNode->class_)
        return;
    CollapseOtherBranches(*window, treeNode);
    // The old subtree is closed and the node is marked as last expanded, so CollapseOtherBranches
    // leaves this branch alone when it reopens.
    window->Collapse(treeNode, true);
    window->SetLastExpanded(treeNode);

    // The new object takes over what the old one was given by its parent.
    auto fresh = CreateNode(*treeNode->class_, treeNode->context_);
    // Children are not carried over: the fresh node enumerates its own in ShowContents below. The
    // payload is moved, so the old node keeps none.
    fresh->Caption = treeNode->Caption;
    fresh->HasChildren = treeNode->HasChildren;
    fresh->ImageIndex = treeNode->ImageIndex;
    fresh->ChildClass = treeNode->ChildClass;
    fresh->SubItems = treeNode->SubItems;
    fresh->Payload = std::move(treeNode->Payload);
    TVekShellNode* node = window->Model().Replace(treeNode, std::move(fresh));
    // `this` may be gone now: only the new node and the window are used from here on.
    node->ShowContents(sender, node);
    // Expanding after ShowContents opens the node on its freshly enumerated children.
    window->Expand(node);
}

void TVekShellNode::OpenSelected(QObject* sender)
{
    if (ExplorerWindow* window = Window())
        if (TVekShellNode* item = window->SelectedListItem())
            item->OpenItem(sender, item);
}

void CollapseOtherBranches(ExplorerWindow& window, TVekShellNode* node)
{
    if (!node)
        return;
    // With last expanded at level 3 and `node` at level 1, the loop collapses last's level-2
    // parent, then the level-1 ancestor unless that is `node`, and stops; the last node itself
    // stays as it is. At equal levels the last node is collapsed with its descendants; a shallower
    // one is left open.
    TVekShellNode* last = window.LastExpanded();
    if (last && last != node) {
        const int level = node->Level();
        if (last->Level() == level) {
            window.Collapse(last, true);
        } else if (last->Level() > level) {
            // The branch of `node` itself stays open: it is the one being expanded.
            for (TVekShellNode* up = last->Parent(); up && up != node; up = up->Parent()) {
                window.Collapse(up, false);
                if (up->Level() == level)
                    break;
            }
        }
    }
    window.SetLastExpanded(node);
}

} // namespace vek::explorer
