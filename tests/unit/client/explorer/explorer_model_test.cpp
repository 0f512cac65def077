// The explorer's model under QAbstractItemModelTester: children fetched once per node, the
// tree's view without the list-only children, a node replaced with its subtree, and the list's
// view of one node; the caption sort and the column look-up.
#include "client/explorer/explorer_model.h"
#include "toy_nodes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace vek::explorer;
using vek::test::ToyClass;
using vek::test::ToyTree;

class ExplorerModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        ToyTree::Current().Reset();
        auto root = CreateNode(ToyClass::Instance(), {});
        root->Caption = "Root";
        model.SetRoot(std::move(root));
    }
    void TearDown() override { ToyTree::Current().Reset(); }

    TVekShellNode* Child(TVekShellNode* node, const QString& caption)
    {
        model.Enumerate(node);
        return ChildByCaption(node, caption);
    }

    // One tester at a time: a tester fetches children inside the change signals of the model
    // below it, which the tester of that model takes for a change inside a change.
    void Test(QAbstractItemModel& m)
    {
        tester = std::make_unique<QAbstractItemModelTester>(
            &m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    ExplorerModel model;
    ExplorerTreeModel tree{model};
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ExplorerModelTest, FetchesEachNodeOnceAndHidesListOnlyChildrenFromTheTree)
{
    const QModelIndex root = model.index(0, 0);
    EXPECT_TRUE(model.hasChildren(root));
    EXPECT_EQ(model.rowCount(root), 0) << "nothing is asked of a node before it is shown";
    EXPECT_TRUE(model.canFetchMore(root));
    model.fetchMore(root);
    Test(model);
    model.Enumerate(model.Root());
    EXPECT_EQ(ToyTree::Current().enumerations["Root"], 1);
    ASSERT_EQ(model.rowCount(root), 4);
    EXPECT_FALSE(model.canFetchMore(root));

    TVekShellNode* empty = Child(model.Root(), "Empty");
    EXPECT_FALSE(empty->HasChildren) << "a node without children loses its expand mark";
    EXPECT_FALSE(model.hasChildren(model.IndexOf(empty)));
    EXPECT_FALSE(tree.hasChildren(tree.IndexOf(empty)));

    TVekShellNode* files = Child(model.Root(), "Files");
    EXPECT_FALSE(model.canFetchMore(model.IndexOf(files))) << "the tree never fetches it";
    model.Enumerate(files);
    EXPECT_EQ(model.rowCount(model.IndexOf(files)), 3);
    EXPECT_EQ(tree.rowCount(tree.IndexOf(files)), 0) << "its files show in the list only";
    EXPECT_EQ(files->Level(), 1);
    EXPECT_EQ(Child(Child(model.Root(), "A"), "A1")->Level(), 2);
    EXPECT_EQ(tree.NodeOf(tree.index(0, 0, tree.index(0, 0))), Child(model.Root(), "A"));
}

TEST_F(ExplorerModelTest, TreeViewFetchesThroughTheProxy)
{
    const QModelIndex root = tree.index(0, 0);
    ASSERT_TRUE(tree.canFetchMore(root));
    tree.fetchMore(root);
    Test(tree);
    EXPECT_EQ(tree.rowCount(root), 4);
    const QModelIndex files = tree.index(3, 0, root);
    EXPECT_EQ(tree.NodeOf(files)->Caption, "Files");
    EXPECT_FALSE(tree.hasChildren(files));
    EXPECT_EQ(ToyTree::Current().enumerations["Root"], 1);
}

// Rows the tree does not show come and go without a word to it (its tester would count them as
// its own), while the model announces them.
TEST_F(ExplorerModelTest, ListOnlyChildrenComeAndGoWithoutAWordToTheTree)
{
    tree.fetchMore(tree.index(0, 0));
    Test(tree);
    TVekShellNode* files = Child(model.Root(), "Files");
    QSignalSpy treeRows(&tree, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy treeGone(&tree, &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy modelRows(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy modelGone(&model, &QAbstractItemModel::rowsRemoved);

    model.Enumerate(files);
    auto fresh = CreateNode(ToyClass::Instance(), {});
    fresh->Caption = "Files";
    fresh->HasChildren = false;
    model.Replace(files, std::move(fresh));
    EXPECT_EQ(modelRows.count(), 1);
    EXPECT_EQ(modelGone.count(), 1);
    EXPECT_EQ(treeRows.count(), 0);
    EXPECT_EQ(treeGone.count(), 0);
}

TEST_F(ExplorerModelTest, ReplaceFreesTheOldSubtreeAndKeepsThePlace)
{
    Test(model);
    TVekShellNode* a = Child(model.Root(), "A");
    Child(a, "A1");
    const QPersistentModelIndex kept = model.IndexOf(a);
    ExplorerListModel list(model);
    QAbstractItemModelTester listTester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.Show(a, {{"Name"}, {"Size"}});
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), "Size");
    EXPECT_EQ(list.FindCaption("A2"), 1);
    EXPECT_EQ(list.FindCaption("a2"), -1);

    ToyTree::Current().log.clear();
    auto fresh = CreateNode(ToyClass::Instance(), {});
    fresh->Caption = "A";
    TVekShellNode* replaced = model.Replace(a, std::move(fresh));
    const auto& log = ToyTree::Current().log;
    EXPECT_EQ(log, (std::vector<std::string>{"free A", "free A1", "free A1x", "free A2"}));
    EXPECT_EQ(model.NodeOf(kept), replaced);
    EXPECT_EQ(list.rowCount(), 0) << "the list let go of the freed node";

    model.Enumerate(replaced);
    EXPECT_EQ(ToyTree::Current().enumerations["A"], 2) << "enumerated afresh after a replace";
    EXPECT_EQ(model.rowCount(kept), 2);
    model.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The tree's views keep indexes across the nodes' handlers, plain ones among them (a view's
// keyboard search keeps the index it made current); a reorder of a node's children must leave
// every one of them on its node. Children the tree does not show move none of its rows, so their
// reorder does not reach the tree.
TEST_F(ExplorerModelTest, TheTreesIndexesStayOnTheirNodesWhenChildrenAreReordered)
{
    struct Case {
        const char* parent; // whose children are sorted, below the root
        bool treeRowsMove;
    };
    for (const Case& c : {Case{"Files", false}, Case{"A", true}}) {
        SCOPED_TRACE(c.parent);
        SetUp();
        TVekShellNode* parent = Child(model.Root(), c.parent);
        model.Enumerate(parent);
        TVekShellNode* first = parent->Children()->Get(0); // "f1" or "A1"
        model.Enumerate(first);                            // A1's child shows in the tree too
        Test(tree);
        const QModelIndex plainParent = tree.IndexOf(parent);
        const QModelIndex plainRoot = tree.index(0, 0);
        ASSERT_TRUE(plainParent.isValid());
        EXPECT_EQ(tree.rowCount(plainParent), c.treeRowsMove ? 2 : 0);
        const QPersistentModelIndex kept(tree.IndexOf(first));
        QSignalSpy layouts(&tree, &QAbstractItemModel::layoutChanged);

        model.SortChildren(parent, [](const TVekShellNode& a, const TVekShellNode& b) {
            return a.Caption > b.Caption;
        });
        EXPECT_EQ(parent->Children()->Get(parent->Children()->Count() - 1), first);
        EXPECT_EQ(layouts.count(), c.treeRowsMove ? 1 : 0);
        EXPECT_EQ(tree.NodeOf(plainParent), parent);
        EXPECT_EQ(tree.parent(plainParent), plainRoot);
        EXPECT_EQ(tree.NodeOf(tree.parent(plainParent)), model.Root());
        EXPECT_EQ(tree.rowCount(plainParent), c.treeRowsMove ? 2 : 0);
        if (c.treeRowsMove) {
            EXPECT_EQ(tree.NodeOf(kept), first);
            EXPECT_EQ(kept.row(), 1);
            EXPECT_EQ(tree.NodeOf(tree.index(0, 0, plainParent))->Caption, "A2");
        } else {
            EXPECT_FALSE(kept.isValid()) << "a list-only child has no place in the tree";
        }
        tester.reset();
        model.Clear();
        EXPECT_EQ(tree.rowCount(), 0);
    }
}

TEST(ExplorerNodesTest, SortsByCaptionOrdinallyAndFindsColumnsByTag)
{
    TVekObjectCollection children;
    for (const char* caption : {"b", "B", "a", "A", "b"}) {
        auto node = std::make_unique<TVekShellNode>(NodeContext{});
        node->Caption = caption;
        AddChildObject(children, std::move(node));
    }
    SortObjectsByCaption(children);
    QStringList order;
    for (int i = 0; i < children.Count(); ++i)
        order << GetChildObject(children, i)->Caption;
    EXPECT_EQ(order, (QStringList{"A", "B", "a", "b", "b"}));
    EXPECT_EQ(GetChildObject(children, 5), nullptr);

    const ListColumns columns = {{"Session", -1, 0}, {"Port", 40, 2}, {"Host", 40, 2}};
    EXPECT_EQ(ColumnIdByTag(columns, 2), 1);
    EXPECT_EQ(ColumnIdByTag(columns, 7), 0);
}

} // namespace

namespace {

// A window that only records what the nodes ask of it.
class RecordingWindow : public ExplorerWindow {
public:
    explicit RecordingWindow(ExplorerModel& m) : model_(m) {}
    ExplorerModel& Model() override { return model_; }
    TVekShellNode* SelectedTreeNode() const override { return nullptr; }
    TVekShellNode* SelectedListItem() const override { return nullptr; }
    void SelectTreeNode(TVekShellNode*) override {}
    void SelectListItem(TVekShellNode*) override {}
    void Expand(TVekShellNode*) override {}
    void Collapse(TVekShellNode* node, bool all) override
    {
        collapsed << node->Caption + (all ? "*" : "");
    }
    TVekShellNode* LastExpanded() const override { return last; }
    void SetLastExpanded(TVekShellNode* node) override { last = node; }
    void ListFilled(TVekShellNode*) override {}

    QStringList collapsed;
    TVekShellNode* last = nullptr;

private:
    ExplorerModel& model_;
};

TEST_F(ExplorerModelTest, CollapseOtherBranchesKeepsOneBranchOpen)
{
    RecordingWindow window(model);
    TVekShellNode* root = model.Root();
    TVekShellNode* a = Child(root, "A");
    TVekShellNode* a1 = Child(a, "A1");
    TVekShellNode* a1x = Child(a1, "A1x");
    TVekShellNode* b = Child(root, "B");
    TVekShellNode* b1 = Child(b, "B1");
    const struct {
        TVekShellNode* last;
        TVekShellNode* node;
        QStringList collapsed;
    } cases[] = {
        {nullptr, a, {}},      // nothing open yet
        {a, b, {"A*"}},        // the same level: with its descendants
        {a1x, b, {"A1", "A"}}, // deeper: up through its ancestors to B's level
        {a1x, b1, {"A1"}},     // deeper, stopping at B1's level
        {a1x, a1, {}},         // the branch of the node itself stays open
        {a, b1, {}},           // a shallower last node is left open
    };
    for (const auto& c : cases) {
        window.collapsed.clear();
        window.last = c.last;
        CollapseOtherBranches(window, c.node);
        EXPECT_EQ(window.collapsed, c.collapsed) << c.node->Caption.toStdString();
        EXPECT_EQ(window.last, c.node);
    }
}

} // namespace

TEST(ExplorerSortTest, SortChildrenReordersTheListAndKeepsItsSelectionOnTheSameNode)
{
    ToyTree::Current().Reset();
    ExplorerModel model;
    ExplorerListModel list(model);
    auto root = CreateNode(ToyClass::Instance(), {});
    root->Caption = "Root";
    model.SetRoot(std::move(root));
    model.Enumerate(model.Root());
    list.Show(model.Root(), {});
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList before;
    for (int row = 0; row < list.rowCount(); ++row)
        before << list.NodeAt(row)->Caption;
    ASSERT_GE(before.size(), 3);
    const QPersistentModelIndex selected = list.index(0, 0);
    TVekShellNode* first = list.NodeAt(0);
    const QPersistentModelIndex inTree = model.IndexOf(first);

    model.SortChildren(model.Root(), [](const TVekShellNode& a, const TVekShellNode& b) {
        return a.Caption > b.Caption;
    });
    QStringList after;
    for (int row = 0; row < list.rowCount(); ++row)
        after << list.NodeAt(row)->Caption;
    QStringList expected = before;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(list.NodeAt(selected.row()), first);
    EXPECT_EQ(model.NodeOf(inTree), first);
    EXPECT_EQ(model.IndexOf(first).row(), list.RowOf(first));
    ToyTree::Current().Reset();
}
