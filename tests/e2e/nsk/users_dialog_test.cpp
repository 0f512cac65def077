// "Select ID" offscreen against the simulator's host: browsing by keyboard, the two views, the
// path box, typing an identifier, the option bits that refuse users, aliases or all but groups,
// the preselection of a starting identifier, and Cancel while a slow list loads.
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/dlg_user_open.h"
#include "client/session/cache/cache_database.h"
#include "common/window/ui/image_library.h"
#include "road_fixture.h"
#include "support/keyboard_walk.h"
#include "users_fixture.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vek;
using nsk::ui::TfrmVekDlgUserOpen;

class SelectIdDialog : public test::RoadFixture {
protected:
    // Loaded once for the whole suite, before any test builds a dialog.
    static void SetUpTestSuite() { common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    void SetUp() override
    {
        // The folder has to exist before the cache database is opened in it a few lines below.
        std::filesystem::create_directories(dataFolder);
        Start(test::kUsersFixture);
        Connect();
        Logon();
        // The engine and the cache take the same callable returning dataFolder, so both work in
        // one folder.
        engine = std::make_unique<nsk::SessionNskEngine>(*session, [this] { return dataFolder; });
        cache = std::make_unique<session::TdmVekCache>([this] { return dataFolder; }, "korvane",
                                                       messages);
        ASSERT_TRUE(cache->OpenCacheDatabase());
        ASSERT_TRUE(cache->EnsureCacheTables());
        // Set before the dialog is built and cleared again in TearDown, so each test starts with
        // its own cache connection.
        nsk::NskUserCache() = {cache->Connection(), 1};
        dialog = std::make_unique<TfrmVekDlgUserOpen>(*engine);
        // Each refusal the dialog signals through OnBeep is counted in beeps, which the tests then
        // check.
        dialog->OnBeep = [this] { ++beeps; };
    }
    void TearDown() override
    {
        // The dialog holds a reference to *engine, which holds *session, so it goes first, before
        // the user cache is cleared and the fixture ends the session.
        dialog.reset();
        nsk::NskUserCache() = {};
        test::RoadFixture::TearDown();
    }

    // Runs the dialog modally on `id`, with `steps` run from its event loop once it shows; a
    // dialog still open after them is cancelled, so a failed step never hangs the test.
    int Run(std::string_view id, std::function<void()> steps)
    {
        // The host's replies are awaited in nested event loops, so the steps wait until the
        // dialog shows and has loaded.
        QTimer poll;
        // ran keeps the steps from starting a second time if a timeout arrives again while they
        // wait in nested event loops.
        bool ran = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Waits out every tick until the dialog is shown and no longer loading, so the steps
            // never act on a half-filled list.
            if (ran || !dialog->isVisible() || dialog->Loading())
                return;
            ran = true;
            poll.stop();
            steps();
            // A Cancel during a load does not close the dialog (see the slow-load test), so Run
            // only clicks it once loading has ended.
            if (dialog->isVisible() && !dialog->Loading())
                dialog->cmdCancel->click();
        });
        poll.start(10);
        // Blocks in the dialog's modal loop, where the poll timer fires, and returns its QDialog
        // result code.
        return dialog->Execute(id);
    }
    // Either the details view or the list view, whichever mnuList or tbbViews has made current;
    // keys go to this one.
    QAbstractItemView* List() const { return dialog->lvMain->CurrentView(); }
    std::string Current() const
    {
        const auto* node = dialog->CurrentItemNode();
        // Returns "(none)" when nothing is current, so comparisons stay as strings instead of
        // failing on a null node.
        return node ? node->Caption : std::string("(none)");
    }
    std::vector<std::string> Path() const
    {
        std::vector<std::string> out;
        // The path box's entries in order, e.g. "NSK Neighborhood", "\HOME", "\SYS2" before
        // anything is opened.
        for (int i = 0; i < dialog->cboNskRoot->count(); ++i)
            out.push_back(dialog->cboNskRoot->itemText(i).toStdString());
        return out;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(List(), key, modifiers);
    }
    // Moves the list's current item down to `caption` by keyboard.
    bool DownTo(const std::string& caption)
    {
        List()->setFocus();
        // Capped at 700 presses, more than the 601 alias rows, so a missing caption makes DownTo
        // return false instead of looping forever.
        for (int i = 0; i < 700 && Current() != caption; ++i)
            Key(Qt::Key_Down);
        return Current() == caption;
    }
    std::string IdText() const { return dialog->cboIdentifier->currentText().toStdString(); }
    void Type(const std::string& text)
    {
        // Clearing first makes the typed text replace whatever is there; keyClicks goes through
        // the line edit, so its length limit applies, which setEditText does not meet.
        dialog->cboIdentifier->lineEdit()->clear();
        QTest::keyClicks(dialog->cboIdentifier->lineEdit(), QString::fromStdString(text));
    }

    std::filesystem::path dataFolder = home.dataHome() / "vek" / "korvane 2.3";
    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<session::TdmVekCache> cache;
    std::unique_ptr<TfrmVekDlgUserOpen> dialog;
    // Counts OnBeep calls; each refused identifier adds one.
    int beeps = 0;
};

TEST_F(SelectIdDialog, BrowsingByKeyboardPicksAnAlias)
{
    std::vector<std::string> seen;
    // The steps record the ID box's text just before the accepting Return, to check what the
    // selected row put there.
    const int result = Run("", [&] {
        EXPECT_EQ(dialog->windowTitle(), "Select ID");
        EXPECT_EQ(dialog->size(), QSize(568, 370));
        EXPECT_EQ(dialog->property("helpContext").toInt(), 1014);
        EXPECT_EQ(Path(), (std::vector<std::string>{"NSK Neighborhood", "\\HOME", "\\SYS2"}));
        EXPECT_EQ(Current(), "\\HOME");
        EXPECT_FALSE(dialog->tbbUp->isEnabled());
        // Return on a system row opens it instead of accepting.
        Key(Qt::Key_Return); // opens \HOME
        EXPECT_EQ(dialog->focusWidget(), List()) << "the list keeps the focus over a load";
        EXPECT_EQ(dialog->CurrentNode()->Caption, "\\HOME");
        EXPECT_EQ(Current(), "Aliases");
        EXPECT_TRUE(dialog->tbbUp->isEnabled());
        Key(Qt::Key_Return);
        EXPECT_EQ(Path(),
                  (std::vector<std::string>{"NSK Neighborhood", "\\HOME", "Aliases", "\\SYS2"}));
        // 601 rows: the fixture's alias_count of 599 plus its two named aliases, john.smith-2 and
        // boss.alias.
        EXPECT_EQ(dialog->lvMain->SourceModel()->rowCount(), 601);
        EXPECT_EQ(dialog->lvMain->Details()->model()->headerData(1, Qt::Horizontal).toString(),
                  "Group ID");
        ASSERT_TRUE(DownTo("john.smith-2"));
        seen.push_back(IdText());
        Key(Qt::Key_Return); // an alias: OK
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(seen, std::vector<std::string>{"\\HOME.john.smith-2"});
    EXPECT_EQ(dialog->SelectedNode, "\\HOME");
    EXPECT_EQ(dialog->SelectedName, "john.smith-2");
    // 255 and 3 are the fixture's group and user numbers for john.smith-2.
    EXPECT_EQ(dialog->SelectedGroupId, 255);
    EXPECT_EQ(dialog->SelectedUserId, 3);
    EXPECT_TRUE(dialog->SelectedIsAlias);
    EXPECT_EQ(beeps, 0);
}

TEST_F(SelectIdDialog, TheViewsShareTheSelectionAndUpGoesBackToTheNodeLeft)
{
    Run("", [&] {
        Key(Qt::Key_Return); // \HOME
        ASSERT_TRUE(DownTo("Users"));
        Key(Qt::Key_Return);
        EXPECT_EQ(Current(), "ADMIN1");
        // Switching to the list view keeps the current item, ADMIN1.
        dialog->mnuList->trigger();
        EXPECT_EQ(List(), dialog->lvMain->List());
        EXPECT_EQ(Current(), "ADMIN1");
        Key(Qt::Key_Down);
        EXPECT_EQ(Current(), "SUPER");
        // tbbViews toggles between the two views, so one click brings back the details view.
        dialog->tbbViews->click(); // toggles back
        EXPECT_EQ(List(), dialog->lvMain->Details());
        EXPECT_EQ(Current(), "SUPER");
        // Up returns to \HOME and makes the node just left, Users, the current row.
        dialog->tbbUp->click();
        EXPECT_EQ(dialog->CurrentNode()->Caption, "\\HOME");
        EXPECT_EQ(Current(), "Users") << "the node left is selected";
        dialog->tbbUp->click();
        EXPECT_EQ(dialog->CurrentNode()->Level, 0);
        EXPECT_EQ(Current(), "\\HOME");
        EXPECT_EQ(Path(), (std::vector<std::string>{"NSK Neighborhood", "\\HOME", "\\SYS2"}));
    });
}

// The keys of the desktop's file dialogs: Backspace in the list and Alt+Up anywhere go up one
// level (Backspace in the ID box only deletes); Shift+F10 and the Menu key open the item's menu
// at the current item; Tab walks the dialog as it is drawn.
TEST_F(SelectIdDialog, TheKeyboardGoesUpALevelOpensTheItemsMenuAndTabsInDrawnOrder)
{
    Run("", [&] {
        // The dialog must be the active window for test::Press and the tab walk to reach it.
        ASSERT_TRUE(test::Activate(*dialog));
        // Three ways up: Backspace in the list, and Alt+Up from the list and from the ID box.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            QWidget* from;
        } ups[] = {{Qt::Key_Backspace, Qt::NoModifier, List()},
                   {Qt::Key_Up, Qt::AltModifier, List()},
                   {Qt::Key_Up, Qt::AltModifier, dialog->cboIdentifier}};
        for (const auto& up : ups) {
            SCOPED_TRACE(up.from->objectName().toStdString() + " key " + std::to_string(up.key));
            List()->setFocus();
            Key(Qt::Key_Return); // \HOME
            ASSERT_TRUE(DownTo("Users"));
            Key(Qt::Key_Return);
            ASSERT_EQ(dialog->CurrentNode()->Caption, "Users");
            up.from->setFocus();
            // Sent to the dialog, so the key takes the path it would from whichever widget has the
            // focus.
            test::Press(*dialog, up.key, up.modifiers);
            EXPECT_EQ(dialog->CurrentNode()->Caption, "\\HOME");
            EXPECT_EQ(Current(), "Users") << "the node left is the current item";
            test::Press(*dialog, up.key, up.modifiers);
            EXPECT_EQ(dialog->CurrentNode()->Level, 0);
        }
        // In the ID box Backspace only deletes: "SUPER.S" becomes "SUPER." and the level stays at
        // 0.
        Type("SUPER.S");
        test::Press(*dialog, Qt::Key_Backspace);
        EXPECT_EQ(IdText(), "SUPER.");
        EXPECT_EQ(dialog->CurrentNode()->Level, 0);

        List()->setFocus();
        Key(Qt::Key_Return); // \HOME
        ASSERT_TRUE(DownTo("Users"));
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            SCOPED_TRACE(key);
            // Shift+F10 and the Menu key each have to open the same one-entry menu.
            const test::OpenedMenu menu = test::MenuByKey(*dialog, key, modifiers);
            EXPECT_EQ(menu.entries, QStringList{"P&roperties"});
            // The menu opens at a point inside the current item's rectangle on screen.
            EXPECT_TRUE(test::CurrentItemOnScreen(*List()).contains(menu.at));
        }

        dialog->cboNskRoot->setFocus();
        // lvDetails appears because the details view is the current one; Tab follows the drawn
        // order from the path box to Cancel.
        EXPECT_EQ(test::TabWalk(*dialog),
                  (QStringList{"cboNskRoot", "tbbUp", "tbbRefresh", "tbbViews", "tbbTools",
                               "lvDetails", "cboIdentifier", "cmdOk", "cmdCancel"}));
    });
}

TEST_F(SelectIdDialog, TypedIdentifiersAreResolvedOnTheHomeNodeAndUnknownOnesBeep)
{
    const int result = Run("", [&] {
        // No such identifier on \HOME: one beep, and the dialog stays open.
        Type("NOBODY.HERE");
        QTest::keyClick(dialog->cboIdentifier->lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(beeps, 1);
        // Typed in lower case with no node; it resolves on \HOME to the stored name SUPER.SUPER.
        Type("super.super");
        QTest::keyClick(dialog->cboIdentifier->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedNode, "\\HOME");
    EXPECT_EQ(dialog->SelectedName, "SUPER.SUPER");
    EXPECT_EQ(dialog->SelectedGroupId, 255);
    // 255 for both numbers, as the fixture gives SUPER.SUPER.
    EXPECT_EQ(dialog->SelectedUserId, 255);
    EXPECT_FALSE(dialog->SelectedIsAlias);
}

TEST_F(SelectIdDialog, ANumericIdentifierTheHostDoesNotKnowBeepsWhenItMustExist)
{
    // 200,9 parses to a whole group and user, so only the host's not knowing it refuses it; a
    // known pair of numbers is taken.
    dialog->Options = nsk::kIdMustExist;
    const int result = Run("", [&] {
        // The fixture has no group 200, user 9, so with kIdMustExist the pair is refused.
        Type("\\HOME.200,9");
        dialog->cmdOk->click();
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(dialog->isVisible());
        // 255,255 matches SUPER.SUPER, so the name comes back in SelectedName.
        Type("\\HOME.255,255");
        dialog->cmdOk->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedName, "SUPER.SUPER");
    EXPECT_EQ(dialog->SelectedGroupId, 255);
    EXPECT_EQ(dialog->SelectedUserId, 255);
}

TEST_F(SelectIdDialog, TypingIsLimitedButALongAliasNameFromTheListIsKeptWhole)
{
    Run("", [&] {
        // 40 characters are typed and only 36 are kept.
        Type(std::string(40, 'A'));
        EXPECT_EQ(IdText().size(), 36u);
        // Set directly, as a row from the list would: 38 characters, 6 for "\HOME." and 32 for the
        // name, all kept.
        dialog->cboIdentifier->setEditText("\\HOME.abcdefghijklmnopqrstuvwxyz012345");
        EXPECT_EQ(IdText(), "\\HOME.abcdefghijklmnopqrstuvwxyz012345");
    });
}

TEST_F(SelectIdDialog, OnlyAGroupRefusesAUserAndTakesADoubleClickedGroup)
{
    // kIdGroupOnly makes OK refuse a user; kIdMustExist makes it check the name on the host.
    dialog->Options = nsk::kIdGroupOnly | nsk::kIdMustExist;
    const int result = Run("", [&] {
        Key(Qt::Key_Return);
        ASSERT_TRUE(DownTo("Users"));
        Key(Qt::Key_Return);
        ASSERT_TRUE(DownTo("SUPER"));
        // A user identifier typed over the group row, refused with a beep.
        dialog->cboIdentifier->setEditText("\\HOME.SUPER.SUPER");
        dialog->cmdOk->click();
        EXPECT_EQ(beeps, 1) << "a user is refused";
        Key(Qt::Key_Up);
        // Moving off the group row and back writes its name into the box again.
        Key(Qt::Key_Down); // the group row again: its name in the box
        EXPECT_EQ(IdText(), "\\HOME.SUPER");
        Key(Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedName, "SUPER");
    EXPECT_EQ(dialog->SelectedGroupId, 255);
    // A group has no user number, so SelectedUserId stays -1.
    EXPECT_EQ(dialog->SelectedUserId, -1);
}

TEST_F(SelectIdDialog, WithoutAliasesTheCategoryIsGoneAndATypedAliasBeeps)
{
    dialog->Options = nsk::kIdNoAliases | nsk::kIdMustExist;
    const int result = Run("", [&] {
        Key(Qt::Key_Return);
        // With kIdNoAliases, \HOME opens on Users because the Aliases row is gone.
        EXPECT_EQ(Current(), "Users") << "no Aliases";
        Type("\\HOME.john.smith-2");
        dialog->cmdOk->click();
        EXPECT_EQ(beeps, 1);
        EXPECT_TRUE(dialog->isVisible());
    });
    // OK never succeeds, so only Run's own Cancel closes the dialog.
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(SelectIdDialog, AStartingIdentifierIsPreselectedDownToItsMemberRow)
{
    // The starting identifier opens \HOME, Users and SUPER in turn and makes the member row
    // current.
    const int result = Run("\\HOME.SUPER.SUPER", [&] {
        EXPECT_EQ(Path(), (std::vector<std::string>{"NSK Neighborhood", "\\HOME", "Users", "SUPER",
                                                    "\\SYS2"}));
        EXPECT_EQ(Current(), "SUPER.SUPER");
        // Return on the dialog itself presses the default button, OK.
        QTest::keyClick(dialog.get(), Qt::Key_Return); // the default button
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog->SelectedName, "SUPER.SUPER");
}

TEST_F(SelectIdDialog, CancelDuringASlowLoadKeepsTheDialogOpenAndASecondCancelClosesIt)
{
    std::vector<std::string> notes;
    const int result = Run("", [&] {
        Key(Qt::Key_Return); // \HOME, Aliases current
        // Fires after 300 ms, inside the second alias page, which the fixture delays 0.6 s from
        // page 2.
        QTimer::singleShot(300, [&] {
            notes.push_back(dialog->Loading() ? "loading" : "idle");
            // A Cancel while loading stops the load but leaves the dialog open and the button
            // disabled.
            dialog->cmdCancel->click();
            notes.push_back(dialog->cmdCancel->isEnabled() ? "cancel enabled" : "cancel disabled");
        });
        Key(Qt::Key_Return); // loads the aliases, the second page slowly
        notes.push_back(dialog->isVisible() ? "open" : "closed");
        // 250 rows: the first page only; the cancelled second page adds nothing.
        notes.push_back(std::to_string(dialog->lvMain->SourceModel()->rowCount()));
        // Now that it is idle, a second Cancel closes the dialog with Rejected.
        dialog->cmdCancel->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(notes, (std::vector<std::string>{"loading", "cancel disabled", "open", "250"}));
}

TEST_F(SelectIdDialog, RefreshAsksTheHostAgainAndANodeFilterReloadsTheSystems)
{
    std::vector<std::string> systems;
    // Counts the host requests whose text starts with prefix; "51 " is the groups request, as the
    // list tests show.
    const auto count = [this](const std::string& prefix) {
        const auto r = Requests();
        return std::count_if(r.begin(), r.end(),
                             [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    };
    Run("", [&] {
        Key(Qt::Key_Return); // \HOME
        ASSERT_TRUE(DownTo("Users"));
        Key(Qt::Key_Return);
        const auto before = count("51 ");
        QTest::keyClick(List(), Qt::Key_F5);
        EXPECT_EQ(count("51 "), before + 1) << "F5 reloads the groups from the host";
        EXPECT_EQ(Current(), "ADMIN1");
        // The filter is stored in upper case and leaves \SYS2 as the only system.
        dialog->SetNodeFilter("\\sys2");
        EXPECT_EQ(dialog->NodeFilter, "\\SYS2");
        for (int r = 0; r < dialog->lvMain->SourceModel()->rowCount(); ++r)
            systems.push_back(
                dialog->lvMain->SourceModel()->index(r, 0).data().toString().toStdString());
        // "\*" shows both systems again.
        dialog->SetNodeFilter("\\*");
        EXPECT_EQ(dialog->lvMain->SourceModel()->rowCount(), 2);
    });
    EXPECT_EQ(systems, std::vector<std::string>{"\\SYS2"});
}

} // namespace
