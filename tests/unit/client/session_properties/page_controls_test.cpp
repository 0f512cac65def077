// The page controls' decisions: the e-mail program list, the transport switch, the feature
// couplings, the automatic logoff, "Try", the memory figures and the owner look-up.
#include "client/session_properties/page_controls.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;
using vek::common::MailClient;

// FillEmailPrograms sorts the clients by name, so Thunderbird moves to index 1. selected is the
// default's index in that sorted list, and keptName holds the default's display name.
// EmailProgramId maps a shown name back to its id and returns nullopt for a name it does not list.
TEST(PageControlsTest, EmailProgramList)
{
    const std::vector<MailClient> clients{{"thunderbird.desktop", "Thunderbird"},
                                          {"evolution.desktop", "Evolution"}};
    EmailProgramList list = FillEmailPrograms(true, clients, "thunderbird.desktop");
    EXPECT_TRUE(list.enabled);
    ASSERT_EQ(list.clients.size(), 2U);
    EXPECT_EQ(list.clients[0].name, "Evolution"); // sorted
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.keptName, "Thunderbird");
    EXPECT_EQ(EmailProgramId(list, "Evolution"), "evolution.desktop");
    EXPECT_EQ(EmailProgramId(list, "Nothing"), std::nullopt);

    // A default that is not listed selects the first entry.
    EXPECT_EQ(FillEmailPrograms(true, clients, "mutt.desktop").selected, 0);
    // An empty list takes the default alone; without a default it stays empty.
    list = FillEmailPrograms(true, {}, "mutt.desktop");
    ASSERT_EQ(list.clients.size(), 1U);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(FillEmailPrograms(true, {}, "").selected, -1);
    // Without a mail hand-off the list is disabled and empty.
    list = FillEmailPrograms(false, clients, "thunderbird.desktop");
    EXPECT_FALSE(list.enabled);
    EXPECT_TRUE(list.clients.empty());
}

TEST(PageControlsTest, EmailTransportSwitching)
{
    struct Case {
        bool available, enabled, mapi;
        bool mapiEnabled, smtpChecked, serverInfo, reply, recipient, userInfo;
    };
    // Columns: mail available, e-mail enabled, MAPI chosen, then the expected look. smtpTimeout
    // always follows serverInfo, and smtpEnabled always follows the enabled flag.
    for (const Case& c : {
             Case{true, true, true, true, false, false, false, true, true},
             Case{true, true, false, true, true, true, true, false, true},
             Case{true, false, true, false, false, false, false, true, false},
             Case{true, false, false, false, true, false, true, false, false},
             // Without a mail hand-off MAPI cannot be chosen and SMTP is forced.
             Case{false, true, true, false, true, true, true, false, true},
         }) {
        const EmailPageLook look = EmailLook(c.available, c.enabled, c.mapi);
        SCOPED_TRACE(testing::Message() << c.available << c.enabled << c.mapi);
        EXPECT_EQ(look.mapiEnabled, c.mapiEnabled);
        EXPECT_EQ(look.smtpChecked, c.smtpChecked);
        EXPECT_EQ(look.serverInfo, c.serverInfo);
        EXPECT_EQ(look.smtpTimeout, c.serverInfo);
        EXPECT_EQ(look.replyShown, c.reply);
        EXPECT_EQ(look.recipientList, c.recipient);
        EXPECT_EQ(look.userInfo, c.userInfo);
        EXPECT_EQ(look.smtpEnabled, c.enabled);
    }
}

// Index 0 is Safeguard Management and index 1 is Policy Management. Checking "All" checks and
// disables every box; unchecking it re-enables the boxes but leaves them checked.
TEST(PageControlsTest, FeatureCouplings)
{
    FeatureBoxes boxes;
    boxes.checked = {false, true, false, true, false};
    chkAllClick(true, boxes);
    EXPECT_EQ(boxes.checked, (std::array<bool, 5>{true, true, true, true, true}));
    EXPECT_EQ(boxes.enabled, (std::array<bool, 5>{false, false, false, false, false}));
    chkAllClick(false, boxes);
    EXPECT_EQ(boxes.checked, (std::array<bool, 5>{true, true, true, true, true}));
    // Safeguard Management stays disabled while Policy Management is checked.
    EXPECT_EQ(boxes.enabled, (std::array<bool, 5>{false, true, true, true, true}));
    // Unchecking Policy Management re-enables Safeguard Management and leaves it checked.
    boxes.checked[1] = false;
    chkPolicyMgmtClick(boxes);
    EXPECT_TRUE(boxes.enabled[0]);
    EXPECT_TRUE(boxes.checked[0]);
    // Checking Policy Management forces Safeguard Management back on and disables it again.
    boxes.checked[0] = false;
    boxes.checked[1] = true;
    chkPolicyMgmtClick(boxes);
    EXPECT_TRUE(boxes.checked[0]);
    EXPECT_FALSE(boxes.enabled[0]);
}

// Enabling raises a value below 5 up to 5 and sets the minimum to 5, while a larger value such as
// 40 is kept. Disabling zeroes both the value and the minimum.
TEST(PageControlsTest, AutoLogoffSpin)
{
    EXPECT_EQ(chkEnableAutoOffClick(true, 3).value, 5);
    EXPECT_EQ(chkEnableAutoOffClick(true, 3).minimum, 5);
    EXPECT_EQ(chkEnableAutoOffClick(true, 40).value, 40);
    const AutoLogoffSpin off = chkEnableAutoOffClick(false, 40);
    EXPECT_FALSE(off.enabled);
    EXPECT_EQ(off.minimum, 0);
    EXPECT_EQ(off.value, 0);
}

// A blank path is ignored without a message. A path reported as missing shows the error with the
// path quoted.
TEST(PageControlsTest, TrySound)
{
    vek::test::RecordingMessages messages;
    EXPECT_TRUE(cmdTryClick("/snd/a.wav", true, messages));
    EXPECT_FALSE(cmdTryClick("  ", false, messages));
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(cmdTryClick("/snd/missing.wav", false, messages));
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0], "Sound Scheme Try Error: File \"/snd/missing.wav\" does not "
                                   "exist.  Please select a file that exists.");
}

// The smallest entry count still shows 1 MB rather than 0, and 1048575 entries show 3000 MB.
TEST(PageControlsTest, MemoryFigures)
{
    EXPECT_EQ(spnMemoryChange(2500), "7 MB");
    EXPECT_EQ(spnMemoryChange(100), "1 MB");
    EXPECT_EQ(spnMemoryChange(1048575), "3000 MB");
    // Halves go to the even megabyte.
    EXPECT_EQ(Megabytes(1048576 * 5 / 2), "2 MB");
    EXPECT_EQ(Megabytes(1048576 * 7 / 2), "4 MB");
    SessionFormState s;
    s.memoryEntries = 2500;
    // The fields are load, available physical, total physical, available page file and total page
    // file. The totals add physical and page file: 2+1=3 MB available, 8+4=12 MB in all. memAlloc
    // uses the same figure as spnMemoryChange for 2500 entries.
    tabQylMemoryShow({40, 2 * 1048576ULL, 8 * 1048576ULL, 1048576ULL, 4 * 1048576ULL}, s);
    EXPECT_EQ(s.memoryLoad, "40%");
    EXPECT_EQ(s.availPhys, "2 MB");
    EXPECT_EQ(s.availPageFile, "1 MB");
    EXPECT_EQ(s.availTotal, "3 MB");
    EXPECT_EQ(s.totalPhys, "8 MB");
    EXPECT_EQ(s.totalTotal, "12 MB");
    EXPECT_EQ(s.memAlloc, "7 MB");
    // Reads the real machine, so only a non-zero physical total is checked.
    EXPECT_GT(ReadMemoryStatus().totalPhys, 0U);
}

TEST(PageControlsTest, OwnerLookUpNeedsALoggedOnSession)
{
    vek::test::RecordingMessages messages;
    bool asked = false;
    const OwnerSelect select = [&](std::string_view owner) {
        asked = true;
        EXPECT_EQ(owner, "1,2");
        return std::optional<std::pair<int, int>>({8, 255});
    };
    // While logged off, the selector is never called; an information box explains why and nothing
    // is returned.
    EXPECT_EQ(cboOwnerButtonClick(false, "1,2", select, messages), std::nullopt);
    EXPECT_FALSE(asked);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.shown()[0],
              "Feature Not Available: Sorry, the user look up feature is not available while you "
              "are logged off.  It will become available after you have successfully logged on.");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Information);
    // The selector's pair is formatted with three-digit zero padding: {8, 255} gives "008,255".
    EXPECT_EQ(cboOwnerButtonClick(true, "1,2", select, messages), "008,255");
}

TEST(PageControlsTest, DeletingAnAclEntryAsksFirst)
{
    vek::test::RecordingMessages messages;
    // With no entry selected, the delete is refused with an error and no question is asked.
    EXPECT_FALSE(cmdDelClick(nullptr, messages));
    EXPECT_EQ(messages.shown().back(), "Error: Please select an ACL entry to delete.");
    const TAclEntry entry{"SUPER.OPER", "ALLOW", "RWEP"};
    // Answers are consumed in order: the first No keeps the entry and the following Yes deletes
    // it. The question defaults to No.
    messages.answers = {vek::common::MessageAnswer::No, vek::common::MessageAnswer::Yes};
    EXPECT_FALSE(cmdDelClick(&entry, messages));
    EXPECT_TRUE(cmdDelClick(&entry, messages));
    EXPECT_EQ(messages.boxes.back().text,
              "Are you sure you want to delete the ACL entry\nfor SUPER.OPER?");
    EXPECT_EQ(messages.boxes.back().buttons, vek::common::MessageButtons::YesNoDefaultNo);
}

} // namespace
