// The history combo box as its window uses it: shown (load), confirmed (add), closed (save), in
// the data folder of the session in use.
#include "common/window/ui/ctx_combo_box.h"
#include "common/window/ui/ctx_form.h"
#include "support/temp_home.h"

#include <QLineEdit>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

namespace vek::test {
namespace {

using common::ui::SetCtxDataFolder;
using common::ui::TVekCtxComboBox;

// Collects the item texts in index order so a whole list can be compared in one expectation. A
// combo with no items gives an empty list.
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Each test gets its own temporary home. The history file of a box is then found at
// folder/nskCache/<object name>.ctx, as the tests below check.
class CtxComboBox : public testing::Test {
protected:
    void SetUp() override
    {
        // The data folders exist: the path engine makes them when a session is chosen.
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(home.commonData());
        // The lambda reads folder each time it is called, so reassigning folder later in a test
        // changes where boxes created afterwards look. TearDown clears it so no later test calls
        // into a destroyed fixture.
        SetCtxDataFolder([this] { return folder; });
        combo.setObjectName("cboIdentifier");
        // The limit of 32 is what the loading test counts against.
        combo.SetCtxMaxEntries(32);
    }
    void TearDown() override { SetCtxDataFolder(nullptr); }

    TempHome home;
    // This uses home, so home must stay declared above it; members are initialised in declaration
    // order.
    std::filesystem::path folder = home.dataHome() / "private";
    TVekCtxComboBox combo;
};

TEST_F(CtxComboBox, RemembersWhatWasConfirmedAcrossWindows)
{
    combo.LoadHistory(); // first run: no file yet
    EXPECT_EQ(combo.count(), 0);
    // The second text differs from the first only in case and adds no item. The first spelling
    // stays at its place, and new texts go at the end.
    for (const char* typed : {"SUPER.SUPER", "super.super", "SUPER.OPER"}) {
        combo.setEditText(typed);
        combo.AddHistoryEntry();
    }
    EXPECT_EQ(Items(combo), (QStringList{"SUPER.SUPER", "SUPER.OPER"}));
    EXPECT_EQ(combo.currentText(), "SUPER.OPER") << "the typed text stays";
    combo.SaveHistory();
    EXPECT_TRUE(std::filesystem::exists(folder / "nskCache" / "cboIdentifier.ctx"));

    // A second box with the same object name reads the file the first one saved. Loading fills the
    // list but does not replace the text already typed.
    TVekCtxComboBox next;
    next.setObjectName("cboIdentifier");
    next.setEditText("typed before the load");
    next.LoadHistory();
    EXPECT_EQ(Items(next), (QStringList{"SUPER.SUPER", "SUPER.OPER"}));
    EXPECT_EQ(next.currentText(), "typed before the load");
}

TEST_F(CtxComboBox, LoadKeepsRoomForTheNextEntryUnderTheLimit)
{
    std::filesystem::create_directories(folder / "nskCache");
    std::ofstream out(folder / "nskCache" / "cboIdentifier.ctx");
    for (int i = 1; i <= 40; ++i)
        out << "USER." << i << "\n";
    out.close();

    combo.LoadHistory();
    ASSERT_EQ(combo.count(), 31);
    EXPECT_EQ(combo.itemText(0), "USER.10");
    combo.setEditText("NEW.USER");
    combo.AddHistoryEntry();
    ASSERT_EQ(combo.count(), 32);
    EXPECT_EQ(combo.itemText(31), "NEW.USER");
    combo.setEditText("NEWER.USER");
    combo.AddHistoryEntry();
    ASSERT_EQ(combo.count(), 32);
    EXPECT_EQ(combo.itemText(0), "USER.11") << "the oldest made room";
}

TEST_F(CtxComboBox, AnotherDataFolderHasAnotherHistory)
{
    combo.setEditText("PRIVATE.ONE");
    combo.AddHistoryEntry();
    combo.SaveHistory();

    // The folder getter reads this at call time, so the new box resolves to the shared folder. It
    // loads nothing even though the private history exists.
    folder = home.commonData(); // a session whose data is shared
    TVekCtxComboBox shared;
    shared.setObjectName("cboIdentifier");
    shared.LoadHistory();
    EXPECT_EQ(shared.count(), 0);
    EXPECT_EQ(shared.HistoryFile(), home.commonData() / "nskCache" / "cboIdentifier.ctx");
}

TEST_F(CtxComboBox, ReturnAloneAddsNothing)
{
    combo.show();
    // The keys go through the line edit, as a user would type them.
    QTest::keyClicks(combo.lineEdit(), "\\SYS.$DATA.SUB.FILE");
    QTest::keyClick(combo.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo.count(), 0) << "the owning window decides when a text is remembered";
}

// This box is outside the fixture; only its names are checked, and nothing is loaded or saved.
TEST_F(CtxComboBox, RenamingKeepsTheDefaults)
{
    TVekCtxComboBox box;
    // A blank location falls back to nskCache.
    box.SetCtxLocation("  ");
    box.SetName("cboFileName");
    EXPECT_EQ(box.ctxLocation(), "nskCache");
    EXPECT_EQ(box.ctxLabel(), "cboFileName");

    box.SetName("cboOther"); // the label was the old name: it follows
    EXPECT_EQ(box.ctxLabel(), "cboOther");

    box.SetCtxLabel("Files");
    box.SetCtxLocation("hist");
    box.SetName("cboThird"); // a label of its own stays
    EXPECT_EQ(box.ctxLabel(), "Files");
    EXPECT_EQ(box.ctxLocation(), "hist");
    EXPECT_EQ(box.objectName(), "cboThird");
}

} // namespace
} // namespace vek::test
