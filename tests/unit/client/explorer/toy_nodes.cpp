// The toy node tree; see toy_nodes.h.
#include "toy_nodes.h"

namespace vek::test {

// A function-local static, so every test in the process shares one tree and its log; its state
// carries over from test to test until Reset runs.
ToyTree& ToyTree::Current()
{
    static ToyTree tree;
    return tree;
}

void ToyTree::Reset()
{
    // A caption is a folder exactly when it is a key here. So A2, A1x, B1 and f1 to f3 are leaves,
    // and Empty is a folder with no children.
    children = {{"Root", {"A", "B", "Empty", "Files"}},
                {"A", {"A1", "A2"}},
                {"A1", {"A1x"}},
                {"B", {"B1"}},
                {"Empty", {}},
                {"Files", {"f1", "f2", "f3"}}};
    // Files stays a folder but gets HasChildren false, so its three files appear only in the list
    // (see EnumerateChildren).
    listOnly = {"Files"};
    extraColumns = 0;
    enumerations.clear();
    log.clear();
    // The hooks are cleared so that a callback set by an earlier test cannot fire in a later one.
    startDrag = nullptr;
    enumerating = nullptr;
    renamable.clear();
}

ToyNode::ToyNode(const explorer::NodeContext& context) : TVekShellNode(context)
{
    // Every ToyNode makes ToyNode children by default; EnumerateChildren clears ChildClass for
    // leaves.
    ChildClass = &ToyClass::Instance();
}

ToyNode::~ToyNode()
{
    // Tests read "free <caption>" entries from the log to see when and in what order the window
    // releases nodes.
    ToyTree::Current().log.push_back("free " + Caption.toStdString());
}

void ToyNode::EnumerateChildren(const explorer::TVekNodeClass& childClass,
                                explorer::TVekObjectCollection& children)
{
    ToyTree& tree = ToyTree::Current();
    // operator[] starts an unseen caption at zero, so the first enumeration records 1.
    ++tree.enumerations[Caption];
    // The hook runs before any child is added, so a test can act while the enumeration is still
    // pending.
    if (tree.enumerating)
        tree.enumerating(*this);
    // A caption with no entry in the table yields an empty list here, so it gets no children.
    for (const QString& name : tree.children[Caption]) {
        auto child = explorer::CreateNode(childClass, Context());
        child->Caption = name;
        const bool folder = tree.children.count(name) > 0;
        // For example, "Files" is a folder but is in listOnly, so HasChildren is false with image
        // 0. "f1" is not a key, so HasChildren is false, ChildClass is null and the image is 1.
        child->HasChildren = folder && !tree.listOnly.contains(name);
        if (!folder)
            child->ChildClass = nullptr;
        child->ImageIndex = folder ? 0 : 1;
        children.Add(std::move(child));
    }
}

void ToyNode::FillListItem(explorer::TVekShellNode*, QStringList& subItems)
{
    // The Size column is the caption length times 100: "A1" shows "200" and "Files" shows "500".
    subItems << QString::number(Caption.size() * 100);
}

void ToyNode::Leaving(QObject*, explorer::TVekShellNode* oldNode, bool&, explorer::TVekShellNode*)
{
    // Logs "leave <this> from <old>"; allowChange is left untouched, so the change always goes
    // ahead.
    ToyTree::Current().log.push_back("leave " + Caption.toStdString() + " from " +
                                     oldNode->Caption.toStdString());
}

void ToyNode::OpenItem(QObject*, explorer::TVekShellNode* item)
{
    ToyTree::Current().log.push_back("open " + item->Caption.toStdString());
}

void ToyNode::StartDrag()
{
    ToyTree::Current().log.push_back("drag from " + Caption.toStdString());
    if (ToyTree::Current().startDrag)
        ToyTree::Current().startDrag(*this);
}

void ToyNode::ItemEditing(QObject*, explorer::TVekShellNode* item, bool& allowEdit)
{
    // renamable is empty after Reset, so in-place editing is refused until a test lists a caption.
    allowEdit = ToyTree::Current().renamable.contains(item->Caption);
}

// An edit keeps the caption trimmed and upper-cased; an empty one keeps the old caption.
void ToyNode::ItemEdited(QObject*, explorer::TVekShellNode* item, QString& newCaption)
{
    // The log keeps the text as typed, before the trimming and upper-casing below.
    ToyTree::Current().log.push_back("edited " + item->Caption.toStdString() + " to " +
                                     newCaption.toStdString());
    newCaption = newCaption.trimmed().isEmpty() ? item->Caption : newCaption.trimmed().toUpper();
}

void ToyClass::BuildColumns(explorer::ListColumns& columns) const
{
    columns = {{"Name", -1, 0}, {"Size", 60, 1}};
    // Extra columns number on from the two fixed ones. With extraColumns 2 the list is Name, Size,
    // then Extra columns with indexes 2 and 3.
    for (int i = 0; i < ToyTree::Current().extraColumns; ++i)
        columns.push_back({"Extra", 50, 2 + i});
}

void ToyClass::BuildPopupMenu(explorer::TVekShellNode* sender, explorer::PopupItems& menu) const
{
    // The lambda holds the raw sender pointer, so the menu item is usable only while that node
    // lives.
    menu.push_back({"&Open", [sender] { sender->OpenSelected(nullptr); }});
}

const ToyClass& ToyClass::Instance()
{
    // One shared instance, which every ToyNode sets as its ChildClass in the constructor.
    static const ToyClass instance;
    return instance;
}

} // namespace vek::test
