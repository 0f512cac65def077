// The explorer window offscreen over the toy tree: the expand mark of an empty node, going into
// a same-named child, Refresh keeping the selected item and the column widths, Leaving on close,
// a close held until the refresh it came in has ended, the Location walk and the other keys of
// FORM.ctx, the busy state of an engine, and a drag that starts on a diagonal move and hands
// over a session's MIME data.
#include "client/explorer/ui/explorer_window.h"
#include "client/session/ui/session_data_object.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/toolbar_options.h"
#include "platform/files/ini_file.h"
#include "support/keyboard_walk.h"
#include "support/shown_tooltip.h"
#include "support/temp_home.h"
#include "toy_nodes.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::explorer;
using vek::test::ToyClass;
using vek::test::ToyTree;

// Stands in for a host engine and is its own busy control, so a test can read how the window
// brackets its work: how many busy periods began, how deep they nest now, how often the hourglass
// was asked for, and whether a quit was requested.
class RecordingEngine : public ExplorerEngine, public vek::common::BusyControl {
public:
    vek::common::BusyControl& Busy() override { return *this; }
    // Depth rises here and falls in EndBusy, while periods only ever grows. Two nested BeginBusy
    // calls followed by two EndBusy calls leave depth 0 and periods 2, so a test compares periods
    // before and after an action to see that it ran busy, and checks depth 0 to see that every
    // begin was ended.
    void BeginBusy() override { ++depth, ++periods; }
    void EndBusy() override { --depth; }
    // Drops any nesting at once, so a depth of 0 after ClearBusy does not prove that the begins
    // and ends were paired.
    void ClearBusy() override { depth = 0; }
    bool IsBusy() const override { return depth > 0; }
    // Suspend and resume change nothing here, so depth counts only begins and ends.
    void SuspendBusy() override {}
    void ResumeBusy() override {}
    void UseHourglass() override { ++hourglass; }
    void RequestQuit() override { quit = true; }
    void WithdrawQuit() override { quit = false; }
    bool QuitRequested() const override { return quit; }
    // Public so that tests set and read the counts directly.
    int depth = 0, periods = 0, hourglass = 0;
    bool quit = false;
};

// Sends a mouse event with the buttons given to a view's viewport.
void Mouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons buttons)
{
    // The global point is mapped from the viewport so that local and global positions name the
    // same spot. The button is the one that changed and buttons are those held after the event: a
    // press passes the button in both, a release holds none, and a move changes none.
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // sendEvent delivers the event at once and does not take the event over, so one on the stack
    // is enough and its effects are visible when Mouse returns.
    QCoreApplication::sendEvent(viewport, &event);
}

// Each test gets a fresh temporary home, the image library loaded and a reset toy tree. The window
// is made in Open, not SetUp, so a test can first write FORM.ctx or change the toy tree's children
// before the window reads them.
class ExplorerWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        // FORM.ctx is read and written under the temporary home. The callback captures this, so
        // TearDown must clear it before the fixture goes.
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        ToyTree::Current().Reset();
    }
    void TearDown() override
    {
        // The window goes first: closing it leaves its node and writes its context, which needs
        // the data folder callback and the toy tree still in place. Only then is the callback
        // cleared and the tree reset.
        window.reset();
        vek::common::ui::SetCtxDataFolder(nullptr);
        ToyTree::Current().Reset();
    }

    // The engine defaults to null; tests pass a RecordingEngine only where they read the busy
    // state. A second call replaces the window made by an earlier one.
    TfrmVekExplorer& Open(ExplorerEngine* engine = nullptr)
    {
        // Two pictures each for the large and the small image list, in the same order in both.
        window = std::make_unique<TfrmVekExplorer>();
        window->SetImageLists({vek::common::ui::LoadPicture("IDB_32_VEK_APP_VERSION"),
                               vek::common::ui::LoadPicture("IDB_32_VEK_APP_SESSION")},
                              {vek::common::ui::LoadPicture("IDB_16_VEK_APP_VERSION"),
                               vek::common::ui::LoadPicture("IDB_16_VEK_APP_SESSION")});
        window->OpenRoot(engine, "Toy Explorer", "Root", ToyClass::Instance());
        window->show();
        // Lets the work queued by show run, so a test's first checks see the window laid out and
        // its first selection made.
        QCoreApplication::processEvents();
        return *window;
    }

    // The child of the selected tree node with that caption.
    TVekShellNode* Child(const QString& caption) const
    {
        // Looks among the children of the selected tree node, so callers select the parent first.
        return ChildByCaption(window->SelectedTreeNode(), caption);
    }

    QString Selected() const
    {
        // An empty string when nothing is selected lets tests compare captions without a null
        // check.
        return window->SelectedTreeNode() ? window->SelectedTreeNode()->Caption : QString();
    }
    QString SelectedItem() const
    {
        return window->SelectedListItem() ? window->SelectedListItem()->Caption : QString();
    }

    // The file sits in the nskCache folder of the temporary data home, the place the ctx folder
    // callback points the window at.
    std::filesystem::path CtxFile() const { return home.dataHome() / "nskCache" / "FORM.ctx"; }
    void WriteCtx(const std::string& keys)
    {
        std::filesystem::create_directories(CtxFile().parent_path());
        // The stream truncates the file, so each call replaces the whole section. Keys are passed
        // as newline-separated lines, each ending in a newline.
        std::ofstream(CtxFile()) << "[frmVekExplorer]\n" << keys;
    }

    vek::test::TempHome home;
    std::unique_ptr<TfrmVekExplorer> window;
};

// Checks the window as OpenRoot leaves it: root selected with Up disabled, its four children
// listed with the first selected, the Size column at width 60, Details style ticked in the menu
// and the popup, and the root enumerated once.
TEST_F(ExplorerWindowTest, OpensOnTheRootWithItsChildrenInTheList)
{
    Open();
    EXPECT_EQ(window->windowTitle(), "Toy Explorer");
    EXPECT_EQ(Selected(), "Root");
    EXPECT_FALSE(window->tbbUp->isEnabled());
    EXPECT_EQ(window->ListModel().rowCount(), 4);
    EXPECT_EQ(SelectedItem(), "A") << "the first item is selected";
    EXPECT_EQ(window->ListModel().data(window->ListModel().index(0, 1)).toString(), "100");
    EXPECT_EQ(window->ListModel().headerData(1, Qt::Horizontal).toString(), "Size");
    EXPECT_EQ(window->lvDetails->header()->sectionSize(1), 60);
    EXPECT_EQ(window->Style(), ViewStyle::Details);
    EXPECT_TRUE(window->mnuViewDetails->isChecked());
    EXPECT_TRUE(window->pumDetails->isChecked());
    EXPECT_EQ(ToyTree::Current().enumerations["Root"], 1);

    window->SelectTreeNode(Child("A"));
    EXPECT_TRUE(window->tbbUp->isEnabled());
    EXPECT_TRUE(window->mnuViewUpOne->isEnabled());
    // Going up from A reselects the root without asking the root for its children again.
    window->tbbUp->trigger();
    EXPECT_EQ(Selected(), "Root");
    EXPECT_EQ(ToyTree::Current().enumerations["A"], 1);
    EXPECT_EQ(ToyTree::Current().enumerations["Root"], 1) << "children are fetched once";

    // The View button walks the styles; the menu and its popup twin follow.
    window->tbbDetails->trigger();
    // One press of the View button moves the style on from Details to LargeIcons and swaps the
    // list to the icon view.
    EXPECT_EQ(window->Style(), ViewStyle::LargeIcons);
    EXPECT_TRUE(window->pumLargeIcons->isChecked());
    EXPECT_EQ(window->ListView(), window->lvIcons);
    window->mnuViewList->trigger();
    EXPECT_EQ(window->Style(), ViewStyle::List);
    EXPECT_TRUE(window->pumList->isChecked());
}

// Until it is enumerated, an empty node keeps its expand mark in the tree; selecting it enumerates
// it, and the mark goes once no child turns up.
TEST_F(ExplorerWindowTest, EmptyNodeLosesItsExpandMarkAndSizesItsColumnsToTheHeaders)
{
    Open();
    TVekShellNode* empty = Child("Empty");
    ExplorerTreeModel& tree = window->TreeModel();
    EXPECT_TRUE(tree.hasChildren(tree.IndexOf(empty)));
    window->SelectTreeNode(empty);
    EXPECT_EQ(Selected(), "Empty");
    EXPECT_FALSE(tree.hasChildren(tree.IndexOf(empty)));
    EXPECT_EQ(window->ListModel().rowCount(), 0);
    QHeaderView* header = window->lvDetails->header();
    // With no rows to measure, column 1 takes the width its header asks for.
    EXPECT_EQ(header->sectionSize(1), header->sectionSizeHint(1));
}

TEST_F(ExplorerWindowTest, DoubleClickGoesIntoASameNamedChildElseOpensTheItem)
{
    Open();
    window->SelectListItem(Child("B"));
    // The signal is emitted directly rather than built from mouse events. Row 1 is B, and going
    // into it also leaves the root expanded.
    window->lvDetails->doubleClicked(window->ListModel().index(1, 0));
    EXPECT_EQ(Selected(), "B");
    EXPECT_TRUE(window->tvMain->isExpanded(window->TreeModel().IndexOf(window->Model().Root())));

    window->SelectTreeNode(window->Model().Root());
    window->SelectTreeNode(Child("Files"));
    EXPECT_EQ(window->ListModel().rowCount(), 3) << "Files shows its files in the list only";
    window->SelectListItem(Child("f2"));
    // Return opens the list item, here f2, whose open is logged, while the tree stays on Files.
    QTest::keyClick(window->lvDetails, Qt::Key_Return);
    EXPECT_EQ(Selected(), "Files");
    EXPECT_EQ(ToyTree::Current().log.back(), "open f2");
    // A count rather than the last log entry: the shifted Return must leave exactly one open of
    // f2.
    QTest::keyClick(window->lvDetails, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(std::count(ToyTree::Current().log.begin(), ToyTree::Current().log.end(), "open f2"),
              1)
        << "Enter with a shift key opens nothing";
    // Both Properties actions are enabled by hand so that the test does not depend on what else
    // enables them.
    window->mnuFileProperties->setEnabled(true);
    window->tbbProperties->setEnabled(true);
    window->tbbProperties->trigger();
    EXPECT_EQ(std::count(ToyTree::Current().log.begin(), ToyTree::Current().log.end(), "open f2"),
              2);
}

TEST_F(ExplorerWindowTest, CaptionsAreEditedInPlaceWhereTheNodeAllows)
{
    // Only f2 accepts an edit, so f1 is the case where the base refuses one.
    ToyTree::Current().renamable = {"f2"};
    Open();
    window->SelectTreeNode(Child("Files"));
    QTreeView* view = window->lvDetails;
    window->EditListItem(Child("f1"));
    EXPECT_EQ(QApplication::focusWidget(), view) << "the base refuses an edit: no editor";

    // When an edit is accepted, focus moves to the editor, so whichever widget holds focus is the
    // editor.
    window->EditListItem(Child("f2"));
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, view);
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, " renamed ");
    QTest::keyClick(box, Qt::Key_Return);
    // Lets the committed text reach the node and the list before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(ToyTree::Current().log.back(), "edited f2 to f2 renamed ");
    // The log keeps the text as typed, trailing space included, while the caption shown is the one
    // the node's ItemEdited set.
    EXPECT_TRUE(Child("F2 RENAMED")) << "the node's ItemEdited decides the caption";
    EXPECT_EQ(window->ListModel().data(window->ListModel().index(1, 0)).toString(), "F2 RENAMED");
}

// Refresh rebuilds Files after its children and columns have changed behind it. The item is found
// again by caption, the widths set by hand survive, and the window ends up enabled.
TEST_F(ExplorerWindowTest, RefreshRebuildsTheNodeKeepingTheSelectedItemAndColumnWidths)
{
    RecordingEngine engine;
    Open(&engine);
    window->SelectTreeNode(Child("Files"));
    window->SelectListItem(Child("f3"));
    QHeaderView* header = window->lvDetails->header();
    header->resizeSection(0, 140);
    header->resizeSection(1, 77);
    // f0 is put before f3, so f3 moves from row 2 to row 3; finding f3 selected afterwards shows
    // that the selection follows the caption, not the row.
    ToyTree::Current().children["Files"] = {"f0", "f1", "f2", "f3"};
    ToyTree::Current().extraColumns = 1;

    window->mnuViewRefresh->trigger();
    EXPECT_NE(window->SelectedTreeNode(), nullptr);
    EXPECT_EQ(Selected(), "Files");
    // A second enumeration of Files: Refresh asks the node afresh instead of reusing its children.
    EXPECT_EQ(ToyTree::Current().enumerations["Files"], 2);
    EXPECT_EQ(window->ListModel().rowCount(), 4);
    EXPECT_EQ(SelectedItem(), "f3") << "the item of the same caption is selected again";
    EXPECT_EQ(header->count(), 3);
    EXPECT_EQ(header->sectionSize(0), 140);
    EXPECT_EQ(header->sectionSize(1), 77);
    // The third column did not exist before the refresh, so there is no width to keep and it keeps
    // the width it was built with.
    EXPECT_EQ(header->sectionSize(2), 50) << "a new column keeps the width it was built with";
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ExplorerWindowTest, ToldSoRefreshBuildsTheColumnsAsTheNodeGivesThem)
{
    Open();
    // With widths not kept, Refresh lays the columns out as the node gives them, so the hand-set
    // 77 goes back to 60.
    window->SetRefreshKeepsColumnWidths(false); // as vekConfig's windows are
    window->SelectTreeNode(Child("Files"));
    window->SelectListItem(Child("f1"));
    QHeaderView* header = window->lvDetails->header();
    header->resizeSection(1, 77);
    window->mnuViewRefresh->trigger();
    EXPECT_EQ(SelectedItem(), "f1");
    EXPECT_EQ(header->sectionSize(1), 60) << "the width the node's columns are built with";
}

TEST_F(ExplorerWindowTest, TreeTitleIsLaidOutAfterAnyResizeOfThePane)
{
    Open();
    // The narrowest the tree pane may be: the title label's wanted width plus the close button's
    // width.
    const int least = window->lblTvTitle->sizeHint().width() + window->sbClose->width();
    // Sizes set from code move no splitter handle: only the pane's own resize tells.
    QList<int> sizes = window->splMain->sizes();
    // The sum of both panes is kept, so only the split moves, squeezing the tree pane to 4 pixels.
    window->splMain->setSizes({4, sizes.value(0) + sizes.value(1) - 4});
    QCoreApplication::processEvents();
    // A second round runs whatever the first round posted in reply to the pane's resize.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->splMain->sizes().value(0), least + 8);
}

// A right press opens the tree's menu, and so does a right release over a node; a release below
// the last node opens nothing.
TEST_F(ExplorerWindowTest, TreeMenuOpensOnRightButtonPressAndOnReleaseOverANode)
{
    Open();
    QWidget* viewport = window->tvMain->viewport();
    const QPoint onNode = window->tvMain->visualRect(window->tvMain->model()->index(0, 0)).center();
    int opened = 0;
    // The timer fires inside the menu's own event loop, which is why opened has already changed
    // when Mouse returns: it counts the menu if it is visible and closes it so the test can go on.
    const auto closeWhenOpen = [&] {
        QTimer::singleShot(0, [&] {
            if (window->pumTreeView->isVisible())
                ++opened;
            window->pumTreeView->close();
        });
    };
    // Armed before each event that should open the menu, so that a menu which does open is always
    // closed again.
    closeWhenOpen();
    Mouse(viewport, QEvent::MouseButtonRelease, onNode, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(opened, 1) << "released over a node";
    closeWhenOpen();
    Mouse(viewport, QEvent::MouseButtonPress, onNode, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(opened, 2) << "pressed";
    // Clears whatever the press left queued before the release is sent.
    QCoreApplication::processEvents();
    // Near the bottom left of the viewport, under every node shown.
    Mouse(viewport, QEvent::MouseButtonRelease, QPoint(2, viewport->height() - 2), Qt::RightButton,
          Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 2) << "released below the nodes";
    EXPECT_FALSE(window->pumTreeView->isVisible());
}

// The name column is narrowed to 60 so that the long caption is cut short; the tooltip shows it
// whole, and a caption that fits gets no tooltip at all.
TEST_F(ExplorerWindowTest, ACaptionCutShortByItsColumnShowsWholeInItsTooltipOnly)
{
    const QString longName = "A session named at far greater length than its column";
    ToyTree::Current().children["Files"] = {"f0", longName};
    Open();
    window->SelectTreeNode(Child("Files"));
    window->lvDetails->header()->resizeSection(0, 60);
    QWidget* viewport = window->lvDetails->viewport();
    // Sends a tooltip help event at the centre of the cell in that row and returns the text shown,
    // or an empty string when no tooltip came up.
    const auto tipAt = [&](int row) {
        const QRect cell = window->lvDetails->visualRect(window->ListModel().index(row, 0));
        QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
        QCoreApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(0), QString()) << "a caption that fits has no tooltip";
    EXPECT_EQ(tipAt(1), longName);
    EXPECT_TRUE(window->lvDetails->uniformRowHeights());
    EXPECT_EQ(window->lvDetails->textElideMode(), Qt::ElideRight);
}

// The caption is long enough to be cut short at width 60, so a tooltip is shown for it.
TEST_F(ExplorerWindowTest, ACaptionThatLooksLikeMarkupShowsLiterallyInItsTooltip)
{
    const QString markup = vek::test::kMarkupLikeText + " and more than its column takes";
    ToyTree::Current().children["Files"] = {markup};
    Open();
    window->SelectTreeNode(Child("Files"));
    window->lvDetails->header()->resizeSection(0, 60);
    QWidget* viewport = window->lvDetails->viewport();
    const QRect cell = window->lvDetails->visualRect(window->ListModel().index(0, 0));
    QHelpEvent help(QEvent::ToolTip, cell.center(), viewport->mapToGlobal(cell.center()));
    QCoreApplication::sendEvent(viewport, &help);
    // Read through the helper, so that the text compared is the text shown, not any markup the
    // tooltip might have rendered.
    EXPECT_EQ(vek::test::ShownToolTip().toStdString(), markup.toStdString());
}

// On close, the node that holds the selection is told it is left before any node is freed. Both
// models end empty, and FORM.ctx gets the path to the node and the view options.
TEST_F(ExplorerWindowTest, ClosingTellsTheSelectedNodesOwnerBeforeTheTreeIsFreed)
{
    Open();
    window->SelectTreeNode(Child("A"));
    window->SelectTreeNode(Child("A1"));
    ToyTree::Current().log.clear();
    // The log was cleared just before, so every entry checked comes from the close.
    window->close();
    const auto& log = ToyTree::Current().log;
    ASSERT_FALSE(log.empty());
    // The first entry is the leave, ahead of every free.
    EXPECT_EQ(log.front(), "leave A1 from A1");
    EXPECT_NE(std::find(log.begin(), log.end(), "free A1"), log.end());
    EXPECT_EQ(window->Model().rowCount(), 0);
    EXPECT_EQ(window->ListModel().rowCount(), 0);

    const auto ini = vek::platform::LoadIniFile(CtxFile());
    // The path names each caption from the root down, each followed by a ';'.
    EXPECT_EQ(ini.ReadString("frmVekExplorer", "Location", ""), "Root;A;A1;");
    EXPECT_EQ(ini.ReadInteger("frmVekExplorer", "ViewStyle", -1), 3);
    EXPECT_EQ(ini.ReadInteger("frmVekExplorer", "ViewTree", -1), 1);
    EXPECT_EQ(ini.ReadInteger("frmVekExplorer", "ShowToolbar", -1), 1);
    EXPECT_EQ(ini.ReadInteger("frmVekExplorer", "Split", -1), 185);

    // Opened again, the tree is enumerated afresh and the walk comes back to A1.
    window->OpenRoot(nullptr, "Again", "Root", ToyClass::Instance());
    // A new OpenRoot on the same window walks the stored path back down to A1, enumerating the
    // root a second time along the way.
    EXPECT_EQ(Selected(), "A1");
    EXPECT_EQ(ToyTree::Current().enumerations["Root"], 2);
}

// Each walk goes down the stored Location for as long as the captions match: Gone stops the walk
// at A, a first caption that does not match the root's stops at Root, B1 has no ';' after it so
// the walk ends at B, and an empty path leaves Root.
TEST_F(ExplorerWindowTest, LocationWalkAndOptionsComeFromFormCtx)
{
    const struct {
        const char* location;
        const char* selected;
    } walks[] = {
        {"Root;A;A2;", "A2"}, {"Root;A;Gone;A2;", "A"}, // stops at the deepest node found
        {"Other;A;", "Root"},                           // a first caption that is not the root's
        {"Root;B;B1", "B"},                             // text after the last ';' is no caption
        {"", "Root"},
    };
    for (const auto& w : walks) {
        // Written at the top of each pass, after the previous window is gone, so whatever that
        // window left in the file is replaced.
        WriteCtx(std::string("Location=") + w.location +
                 "\nViewStyle=1\nViewTree=0\n"
                 "ShowText=0\nSplit=150\n");
        Open();
        EXPECT_EQ(Selected(), w.selected) << w.location;
        QCoreApplication::processEvents();
        EXPECT_EQ(window->Style(), ViewStyle::SmallIcons);
        EXPECT_FALSE(window->TreeShown()) << "the tree pane's toggle arrives after the load";
        EXPECT_FALSE(window->mnuViewTree->isChecked());
        EXPECT_FALSE(window->ToolbarOptions()->ShowTextLabels()->isChecked());
        EXPECT_EQ(window->tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Shown again, the tree pane takes the width Split stored.
        window->mnuViewTree->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->splMain->sizes().value(0), 150);
        window.reset();
    }
    // 9 is beyond every style, so the window keeps Details; the tree keeps its default too, since
    // no ViewTree key is given.
    WriteCtx("ViewStyle=9\n");
    Open();
    EXPECT_EQ(window->Style(), ViewStyle::Details) << "a style out of range keeps the current";
    EXPECT_TRUE(window->TreeShown());
    // The popup's toggle and the menu's toggle change the same pane, and each keeps the other's
    // tick in step.
    window->pumTree->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->TreeShown());
    EXPECT_FALSE(window->pumTree->isChecked());
    window->mnuViewTree->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->TreeShown());
    EXPECT_TRUE(window->pumTree->isChecked());
}

// Opening asks for the hourglass once and runs inside busy periods; selecting a node begins more
// of them, and Refresh and close leave no period open.
TEST_F(ExplorerWindowTest, TreeEventsRunInsideTheEnginesBusyState)
{
    RecordingEngine engine;
    Open(&engine);
    // Exactly once, for the open; the later actions in this test do not ask for it.
    EXPECT_EQ(engine.hourglass, 1);
    const int before = engine.periods;
    EXPECT_GT(before, 0);
    window->SelectTreeNode(Child("A"));
    EXPECT_GT(engine.periods, before);
    window->RefreshCommand();
    EXPECT_EQ(engine.depth, 0);
    window->close();
    EXPECT_EQ(engine.depth, 0);
}

// A close that arrives in the middle of a refresh waits: the refresh still fills the list with the
// four new children, and the window closes only on the next pass of the event loop, freeing the
// nodes and leaving no busy period open.
TEST_F(ExplorerWindowTest, AProgramsCloseWhileARefreshWaitsForTheHostComesAfterIt)
{
    RecordingEngine engine;
    Open(&engine);
    window->SelectTreeNode(Child("Files"));
    ToyTree::Current().children["Files"] = {"f0", "f1", "f2", "f3"};
    // The request's wait runs the event loop, which delivers a close the program posted.
    bool closed = false;
    // The flag lets the hook close the window only the first time Files is enumerated, so a later
    // enumeration does not ask again.
    ToyTree::Current().enumerating = [&](TVekShellNode& node) {
        if (!closed && node.Caption == "Files") {
            closed = true;
            window->close();
        }
    };
    window->mnuViewRefresh->trigger();
    ASSERT_TRUE(closed);
    EXPECT_EQ(Selected(), "Files");
    // The window is still open here, so the list shows what the refresh built.
    EXPECT_EQ(window->ListModel().rowCount(), 4) << "the refresh ends with the node's children";
    EXPECT_TRUE(window->isVisible());
    // The held close runs now.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->isVisible()) << "then the window closes";
    EXPECT_EQ(window->Model().rowCount(), 0);
    const auto& log = ToyTree::Current().log;
    EXPECT_NE(std::find(log.begin(), log.end(), "free f0"), log.end());
    EXPECT_EQ(engine.depth, 0);
}

// Expanding a node selects it. Opening B, a sibling of A, closes A's branch together with A1 under
// it, and B becomes the node last expanded.
TEST_F(ExplorerWindowTest, ExpandingKeepsOneBranchOpen)
{
    Open();
    QTreeView* tv = window->tvMain;
    ExplorerTreeModel& tree = window->TreeModel();
    TVekShellNode* a = Child("A");
    TVekShellNode* b = Child("B");
    tv->expand(tree.IndexOf(a));
    EXPECT_EQ(Selected(), "A") << "expanding selects the node";
    // Child looks under the selected node, so A is selected before A1 is looked up.
    window->SelectTreeNode(a);
    tv->expand(tree.IndexOf(Child("A1")));
    EXPECT_TRUE(tv->isExpanded(tree.IndexOf(a)));
    tv->expand(tree.IndexOf(b));
    EXPECT_FALSE(tv->isExpanded(tree.IndexOf(a))) << "the deeper open branch closes";
    EXPECT_TRUE(tv->isExpanded(tree.IndexOf(b)));
    EXPECT_EQ(window->LastExpanded(), b);
}

// A right press over row 2, f3, selects it and opens a popup whose entries come from that item's
// class; the popup is emptied once it closes.
TEST_F(ExplorerWindowTest, ListPopupComesFromTheChildClassAndIsEmptiedAfterwards)
{
    Open();
    window->SelectTreeNode(Child("Files"));
    QWidget* viewport = window->lvDetails->viewport();
    const QPoint at = window->lvDetails->visualRect(window->ListModel().index(2, 0)).center();
    QStringList shown;
    // Runs inside the popup's loop: records the entries, triggers the first one, then closes the
    // popup.
    QTimer::singleShot(0, [&] {
        for (QAction* a : window->pumListView->actions())
            shown << a->text();
        window->pumListView->actions().front()->trigger();
        window->pumListView->close();
    });
    Mouse(viewport, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList{"&Open"});
    // Nothing is left behind for the next item's menu.
    EXPECT_TRUE(window->pumListView->actions().isEmpty());
    EXPECT_EQ(SelectedItem(), "f3") << "the right button selects the item under it";
    EXPECT_EQ(ToyTree::Current().log.back(), "open f3");
}

// A keyboard context menu event carries no point of its own, so the popup is for the selected
// item, f2 in row 1, not for whatever lies at (0, 0).
TEST_F(ExplorerWindowTest, TheMenuKeyOpensTheListPopupForTheSelectedItem)
{
    Open();
    window->SelectTreeNode(Child("Files"));
    window->SelectListItem(window->ListModel().NodeAt(1));
    QStringList shown;
    QTimer::singleShot(0, [&] {
        for (QAction* a : window->pumListView->actions())
            shown << a->text();
        window->pumListView->actions().front()->trigger();
        window->pumListView->close();
    });
    // The point passed is ignored here, since the keyboard reason sends the menu to the selected
    // item.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QCoreApplication::sendEvent(window->lvDetails, &key);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QStringList{"&Open"});
    EXPECT_EQ(ToyTree::Current().log.back(), "open f2");
}

// Shift+F10 and the Menu key, pressed in the list or the tree, open that pane's menu at its
// current item, as the right button does over it.
TEST_F(ExplorerWindowTest, BothMenuKeysOpenTheMenuOfTheListAndOfTheTreeAtTheCurrentItem)
{
    // Both keys are tried in the list and in the tree. Each opens the menu of the pane that has
    // focus, shown inside that pane's current item, and the selection is the same afterwards.
    Open();
    window->SelectTreeNode(Child("Files"));
    window->SelectListItem(window->ListModel().NodeAt(1));
    // The window must be active for keys sent to it to reach the focused pane.
    ASSERT_TRUE(vek::test::Activate(*window));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}};
    const struct {
        QAbstractItemView* pane;
        QStringList entries;
    } panes[] = {{window->lvDetails, {"&Open"}}, {window->tvMain, {"Refresh"}}};
    for (const auto& pane : panes) {
        for (const auto& key : keys) {
            SCOPED_TRACE(pane.pane->objectName().toStdString() + " " +
                         QKeySequence(key.key | key.modifiers).toString().toStdString());
            pane.pane->setFocus();
            const vek::test::OpenedMenu menu =
                vek::test::MenuByKey(*window, key.key, key.modifiers);
            EXPECT_EQ(menu.entries, pane.entries);
            // The menu's point must fall inside the current item's rectangle on screen; the point
            // is printed when it does not.
            EXPECT_TRUE(vek::test::CurrentItemOnScreen(*pane.pane).contains(menu.at))
                << menu.at.x() << "," << menu.at.y();
        }
    }
    EXPECT_EQ(Selected(), "Files");
    EXPECT_EQ(SelectedItem(), "f2");
}

// F2 edits the caption, the item's name, whichever of the item's cells is current.
TEST_F(ExplorerWindowTest, F2RenamesTheItemFromAnyOfItsCells)
{
    // Only f2 accepts an edit, so the editor can only be f2's.
    ToyTree::Current().renamable = {"f2"};
    Open();
    window->SelectTreeNode(Child("Files"));
    ASSERT_TRUE(vek::test::Activate(*window));
    QTreeView* view = window->lvDetails;
    view->setFocus();
    // Column 1 is Size, so F2 on that cell must still edit the caption in column 0.
    for (const int column : {0, 1}) {
        const QModelIndex cell = window->ListModel().index(1, column);
        view->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        vek::test::Press(*window, Qt::Key_F2);
        // The editor takes focus, so the focus widget must be a line edit holding the caption.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(box, nullptr) << "column " << column;
        EXPECT_EQ(box->text(), "f2") << "column " << column;
        // Escape drops the edit and gives focus back to the list, ready for the next column.
        vek::test::Press(*window, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
}

// A session named f1 is written to a registry store in the temporary home. The drag hook builds
// the drag data from the selected list item's caption and keeps it for the checks at the end.
TEST_F(ExplorerWindowTest, DiagonalDragStartsAndHandsOverTheSessionData)
{
    const auto store = vek::platform::RegistryStore::Open(home.registryFile(),
                                                          vek::platform::RegistryAccess::ReadWrite);
    store.CreateKey("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\f1")
        .WriteText("Host_IP_Addr", "10.1.2.3");
    std::unique_ptr<QMimeData> dragged;
    // Called when the list starts a drag; moving the data object out keeps it alive after the drag
    // has ended.
    ToyTree::Current().startDrag = [&](TVekShellNode& node) {
        auto data = std::make_unique<vek::session::TVekConfigDragDataObject>(store);
        data->InitDataObject("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions\\" +
                                 node.Window()->SelectedListItem()->Caption,
                             "vekKorvane", false);
        dragged = std::move(data);
    };
    Open();
    window->SelectTreeNode(Child("Files"));
    QWidget* viewport = window->lvDetails->viewport();
    const QPoint press = window->lvDetails->visualRect(window->ListModel().index(0, 0)).center();
    // Presses on row 0, makes two moves while the button is held, then releases, and returns only
    // the log of that gesture.
    const auto drag = [&](QPoint to) {
        ToyTree::Current().log.clear();
        Mouse(viewport, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseMove, to + QPoint(1, 1), Qt::NoButton, Qt::LeftButton);
        Mouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return ToyTree::Current().log;
    };
    // For example, with d = 10, the first drag moves 3 right and 3 up, a distance of 6 on each
    // axis together, and starts nothing; the second moves 10 and 10, which starts a drag even
    // though a test of x + y alone would see 0.
    const int d = QApplication::startDragDistance();
    EXPECT_EQ(drag(press + QPoint(d / 3, -d / 3)), std::vector<std::string>{});
    EXPECT_EQ(drag(press + QPoint(d, -d)), std::vector<std::string>{"drag from Files"})
        << "up and to the right, where x + y stays the same";
    // One pixel past the distance along a single axis is enough.
    EXPECT_EQ(drag(press + QPoint(d + 1, 0)), std::vector<std::string>{"drag from Files"});
    ToyTree::Current().log.clear();
    // Without the left button held, even a long move starts nothing.
    Mouse(viewport, QEvent::MouseMove, press + QPoint(40, 40), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(ToyTree::Current().log.empty()) << "no drag without the button";

    ASSERT_TRUE(dragged);
    EXPECT_TRUE(dragged->hasFormat("application/x-vek-session;name=vekkorvane"));
    // The text carries the session's value as it was written to the store, and the one URL is a
    // local file named after the session.
    EXPECT_NE(dragged->text().indexOf("\"Host_IP_Addr\"=\"10.1.2.3\""), -1);
    ASSERT_EQ(dragged->urls().size(), 1);
    EXPECT_TRUE(dragged->urls().front().toLocalFile().endsWith("/f1.reg"));
}

} // namespace
