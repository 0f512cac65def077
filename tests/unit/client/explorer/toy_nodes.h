// A toy node tree for the explorer's tests: captions and children come from a table, and every
// operation the window calls on a node is written to one log.
#pragma once

#include "client/explorer/shell_node.h"

#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace vek::test {

struct ToyTree {
    // The children of each caption; a caption missing here is a leaf.
    std::map<QString, QStringList> children;
    // Captions whose children show in the list only, not in the tree.
    QStringList listOnly;
    int extraColumns = 0;
    std::map<QString, int> enumerations;
    std::vector<std::string> log;
    std::function<void(explorer::TVekShellNode&)> startDrag;
    // Called as a node enumerates, before its children come: where a host request waits.
    std::function<void(explorer::TVekShellNode&)> enumerating;
    QStringList renamable; // captions whose items may be edited in place

    static ToyTree& Current();
    void Reset();
};

class ToyNode : public explorer::TVekShellNode {
public:
    explicit ToyNode(const explorer::NodeContext& context);
    ~ToyNode() override;

    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
    void FillListItem(explorer::TVekShellNode* treeNode, QStringList& subItems) override;
    void Leaving(QObject* sender, explorer::TVekShellNode* oldNode, bool& allowChange,
                 explorer::TVekShellNode* newNode) override;
    void OpenItem(QObject* sender, explorer::TVekShellNode* item) override;
    void StartDrag() override;
    void ItemEditing(QObject* sender, explorer::TVekShellNode* item, bool& allowEdit) override;
    void ItemEdited(QObject* sender, explorer::TVekShellNode* item, QString& newCaption) override;
};

// Two columns ("Name" sized to its contents, "Size" 60 wide) and ToyTree::extraColumns more.
class ToyClass : public explorer::NodeClassOf<ToyNode> {
public:
    void BuildColumns(explorer::ListColumns& columns) const override;
    void BuildPopupMenu(explorer::TVekShellNode* sender, explorer::PopupItems& menu) const override;
    static const ToyClass& Instance();
};

} // namespace vek::test
