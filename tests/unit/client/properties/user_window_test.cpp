// The user property window offscreen, opened from its node of the "Select ID" tree over a
// scripted host: the fields, the pages a user with a personnel record and an alias without one
// open with, the rows that hide, and that every field is read-only and out of the tab order.
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/users/user_tree.h"
#include "client/properties/ui/property_windows.h"
#include "client/properties/ui/user_property_window.h"
#include "common/window/ui/image_library.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"
#include "window_probe.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vek::properties;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::nsk::test::SentRequest;
using vek::properties::test::Put;
using vek::properties::test::Text;
using vek::properties::test::WhenShown;
using vek::properties::ui::TfrmVekUserPrpty;

// Returns a user reply that sets only the logon, id, subvolume and program. The security words
// stay zero, so Read shows code 0's text, "A [Local Member]".
std::vector<std::uint8_t> UserReply()
{
    auto bytes = Reply(kMsgUserRecord, kUserRecordReplySize);
    Put(bytes, kUserRecordAt + kLogonNameAt, "SUPER.SUPER");
    Put(bytes, kUserRecordAt + kUserIdAt, "255,255");
    Put(bytes, kUserRecordAt + kDefaultSubvolAt, "$DATA.SUPER");
    Put(bytes, kUserRecordAt + kOssProgramAt, "/bin/sh");
    return bytes;
}

// Each personnel field holds its own control name. Field 21 also gets a CRLF and a second line, so
// the test can check that the notes box shows it with a bare newline.
std::vector<std::uint8_t> PersonnelReply()
{
    auto bytes = Reply(kMsgPersonnelRecord, kPersonnelReplySize);
    for (std::size_t i = 0; i < kPersonnelFieldCount; ++i)
        Put(bytes, kPersonnelRecordAt + kPersonnelFields[i].at,
            std::string(kPersonnelFields[i].control) + (i == 21 ? "\r\nsecond line" : ""));
    return bytes;
}

class UserWindow : public ::testing::Test {
protected:
    // Loads the image bundle once for the whole suite so the type picture can be set.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    void SetUp() override { vek::properties::ui::RegisterUserSidePropertyWindows(); }
    // Clears both the user and group registrations made in SetUp so they do not leak into other
    // suites.
    void TearDown() override
    {
        vek::nsk::RegisterNskPropertyWindow(vek::nsk::kUserPropertyWindow, {});
        vek::nsk::RegisterNskPropertyWindow(vek::nsk::kGroupPropertyWindow, {});
    }

    // Opens the node's window and runs `look` on it while it is shown, then closes it.
    void OpenFromNode(const std::string& caption, bool alias,
                      const std::function<void(TfrmVekUserPrpty&)>& look)
    {
        // The node shares the fixture's engine, so each test's scripted answers serve the window's
        // requests.
        vek::nsk::TVekNskUser node(&engine);
        node.Caption = caption;
        node.FullName = "\\HOME." + caption;
        node.IsAlias = alias;
        ASSERT_TRUE(node.CanShowProperties());
        bool looked = false;
        // ShowProperties blocks while the window is modal. The callback runs while it is shown,
        // and the looked flag proves it actually ran.
        WhenShown([&](QDialog& window) {
            auto* user = dynamic_cast<TfrmVekUserPrpty*>(&window);
            ASSERT_NE(user, nullptr);
            look(*user);
            looked = true;
        });
        node.ShowProperties();
        EXPECT_TRUE(looked) << "the window opened modally";
    }

    FakeNskEngine engine;
};

TEST_F(UserWindow, UserWithPersonnelRecordOpensOnPersonal)
{
    engine.answer = [](const SentRequest& r) {
        return ScriptedReply{r.code == kMsgUserRecord ? UserReply() : PersonnelReply()};
    };
    OpenFromNode("SUPER.SUPER", false, [](TfrmVekUserPrpty& w) {
        EXPECT_EQ(w.windowTitle(), "\\HOME.SUPER.SUPER Personal Properties");
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsPersonal);
        EXPECT_EQ(Text(w, "txtLogonName"), "SUPER.SUPER");
        EXPECT_EQ(Text(w, "txtUserType"), "User");
        EXPECT_EQ(w.imgUserType->property("picture").toString(), "IDB_32_USER");
        EXPECT_EQ(Text(w, "txtDfltSubVol"), "\\HOME.$DATA.SUPER");
        EXPECT_EQ(Text(w, "txtOssUid"), "65535");
        EXPECT_EQ(Text(w, "txtRead"), "A [Local Member]");
        for (const TPersonnelField& field : kPersonnelFields)
            EXPECT_TRUE(Text(w, field.control).startsWith(field.control)) << field.control;
        // The CRLF in the reply shows as a single newline.
        EXPECT_EQ(Text(w, "memNotes"), "memNotes\nsecond line");
        // The personnel reply leaves the update time at zero, so the row is hidden.
        EXPECT_TRUE(w.txtLastUpdated->isHidden()) << "the record has no update time";
        for (auto* box : w.findChildren<QLineEdit*>()) {
            EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
            // Click focus may remain, but the TabFocus bit must be clear so that Tab skips every
            // box.
            EXPECT_FALSE(box->focusPolicy() & Qt::TabFocus) << box->objectName().toStdString();
        }
    });
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{53, 75}));
}

TEST_F(UserWindow, AliasWithoutPersonnelRecordHasNoPersonnelPagesNorLastUpdated)
{
    engine.answer = [](const SentRequest& r) {
        return r.code == kMsgUserRecord ? ScriptedReply{UserReply()} : ScriptedReply{{}, false};
    };
    OpenFromNode("john.smith-2", true, [](TfrmVekUserPrpty& w) {
        // An alias whose personnel request fails opens on General. Its Personal, Contact and
        // Description tabs are hidden, while Security stays.
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsGeneral);
        for (QWidget* page : {w.tbsPersonal, w.tbsContactInfo, w.tbsDesc})
            EXPECT_FALSE(w.pgcPersoPrpty->isTabVisible(w.pgcPersoPrpty->indexOf(page)));
        EXPECT_TRUE(w.pgcPersoPrpty->isTabVisible(w.pgcPersoPrpty->indexOf(w.tbsSecurity)));
        EXPECT_EQ(Text(w, "txtUserType"), "Alias");
        EXPECT_EQ(w.imgUserType->property("picture").toString(), "IDB_32_ALIAS");
        EXPECT_TRUE(w.txtLastUpdated->isHidden());
        EXPECT_TRUE(w.lblLastUpdated->isHidden());
        EXPECT_FALSE(w.txtDfltSubVol->isHidden());
    });
    ASSERT_EQ(engine.sent.size(), 2u);
    // Byte 23 is the low byte of the big-endian alias word at offset 22, so 1 there means the word
    // is 1.
    EXPECT_EQ(engine.sent[1].bytes[23], 1) << "75 asked for an alias";
}

// Without the personnel pages the window is still as wide as it is least, and wide enough for
// a long title beside the title bar's icon and buttons.
TEST_F(UserWindow, AnAliasWindowIsWideEnoughForItsTitle)
{
    engine.answer = [](const SentRequest& r) {
        return r.code == kMsgUserRecord ? ScriptedReply{UserReply()} : ScriptedReply{{}, false};
    };
    // Titles of three lengths are tried. The window must be at least 460 pixels wide and at least
    // the bold title's width plus 4 × 24 = 96 pixels.
    for (const std::string alias : {"ab", "john.smith-2", "a-rather-long-alias-name-of-32-ch"}) {
        OpenFromNode(alias, true, [](TfrmVekUserPrpty& w) {
            QFont bold = w.font();
            bold.setBold(true);
            const int title = QFontMetrics(bold).horizontalAdvance(w.windowTitle());
            EXPECT_GE(w.width(), 460) << w.windowTitle().toStdString();
            EXPECT_GE(w.width(), title + 4 * 24) << w.windowTitle().toStdString();
        });
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the pages shown, round, never into the hidden personnel pages.
TEST_F(UserWindow, CtrlTabWalksTheShownPagesOnly)
{
    engine.answer = [](const SentRequest& r) {
        return r.code == kMsgUserRecord ? ScriptedReply{UserReply()} : ScriptedReply{{}, false};
    };
    OpenFromNode("john.smith-2", true, [](TfrmVekUserPrpty& w) {
        // Keys go to the focused widget if there is one, otherwise to the tab widget itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : static_cast<QWidget*>(w.pgcPersoPrpty);
        const struct {
            Qt::KeyboardModifiers modifiers;
            QWidget* page;
        } presses[] = {
            {Qt::ControlModifier, w.tbsSecurity},
            {Qt::ControlModifier, w.tbsGeneral},
            {Qt::ControlModifier | Qt::ShiftModifier, w.tbsSecurity},
            {Qt::ControlModifier | Qt::ShiftModifier, w.tbsGeneral},
        };
        // Only General and Security are shown, so each press toggles between them. Ctrl+Tab wraps
        // forward, and adding Shift walks back the same way.
        ASSERT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsGeneral);
        for (const auto& press : presses) {
            QTest::keyClick(target, Qt::Key_Tab, press.modifiers);
            EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), press.page)
                << w.pgcPersoPrpty->currentWidget()->objectName().toStdString();
        }
    });
}

TEST_F(UserWindow, AFailedUserRecordStillOpensWithTheName)
{
    // No answer is scripted, so every request fails. The window still opens on General with the
    // requested logon name and an empty id.
    OpenFromNode("NOBODY.HERE", false, [](TfrmVekUserPrpty& w) {
        EXPECT_EQ(Text(w, "txtLogonName"), "NOBODY.HERE");
        EXPECT_EQ(Text(w, "txtUserID"), "");
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsGeneral);
    });
}

} // namespace
