// The wizard window's logic through whole runs: an administrator's change with pre-validation
// and a mismatch retry, back to the welcome page with the passwords gone; a normal user's run
// that ends the program; and the first show when 7006 fails.
#include "client/wizard/korvane_wizard.h"
#include "platform/secrets/wipe.h"
#include "scripted_sender.h"
#include "support/recording_messages.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace vek::wizard;
using vek::common::MessageAnswer;
using vek::test::CountingRandom;
using vek::test::Failed;
using vek::test::Ok;
using vek::test::TestLogon;

class Wizard : public ::testing::Test {
protected:
    // The admin-level callback records each node asked and answers from level and cut.
    // std::nullopt stands for a failed 7006, and cut for a reply cut on its way.
    TKorvaneWizard Make(std::optional<TAdminLevelReply> level, bool cut = false)
    {
        KorvaneWizardEnvironment env{sender, busy, messages, random, {}, {}, [] { return true; }};
        env.adminLevel = [this, level, cut](std::string_view node) {
            adminAsked.emplace_back(node);
            return TAdminLevelAnswer(level, cut);
        };
        // The wizard reads the mask through the callback, so a test may change the member before a
        // run.
        env.passwordMask = [this] { return mask; };
        return TKorvaneWizard(std::move(env));
    }

    // The level goes in the second byte: Level(2) shows as "Super Administrator", and Level(0) is
    // a normal user.
    static TAdminLevelReply Level(std::uint8_t level)
    {
        TAdminLevelReply r;
        r.levelBytes = {0, level};
        return r;
    }

    vek::test::ScriptedSender sender;
    vek::common::TVekApp busy;
    vek::test::RecordingMessages messages;
    CountingRandom random;
    std::string mask = "CVN";
    std::vector<std::string> adminAsked;
};

TEST_F(Wizard, AnAdministratorChangesAnotherUserWithPreValidationAndAMismatchRetry)
{
    TKorvaneWizard w = Make(Level(2));
    w.FormShow(TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME", "\\SYS2", "\\SYS3"}, false);
    // Only the first system is asked for the level.
    EXPECT_EQ(adminAsked, std::vector<std::string>{"\\HOME"});
    EXPECT_EQ(w.View().pnlAdmin, "Super Administrator");
    EXPECT_TRUE(w.Switches().generate);
    // Unchecking index 2 (\SYS3) keeps it out of the summary and out of every send.
    w.SetChecked(2, false);
    w.ChooseTarget("GRP.USR", 3, 7, false);
    // The target's two numbers show as three digits each: 3 and 7 become [003,007].
    EXPECT_EQ(w.View().lblUserID, "USER Guardian ID [003,007]");

    ASSERT_TRUE(w.Next());
    EXPECT_TRUE(w.TakeBoxesToEmpty());
    EXPECT_EQ(w.Flow().Current(), WizardPage::Password);
    EXPECT_TRUE(w.PasswordEntry().expireEnabled);
    EXPECT_FALSE(w.PasswordEntry().finishClosesWindow);
    WizardSwitches s = w.Switches();
    s.expire = true;
    w.SetSwitches(s);

    ASSERT_TRUE(w.Next());
    EXPECT_EQ(w.Flow().Current(), WizardPage::Confirm);
    const std::string first = SummaryText(w.Summary(), "");
    EXPECT_NE(first.find("Generated password: BE2"), std::string::npos) << first;
    EXPECT_NE(first.find("\t\\HOME\r\n\t\\SYS2\r\n\r\n"), std::string::npos) << first;
    // Back and Next again: a fresh password, and the summary shows the one to be sent.
    EXPECT_EQ(w.Back(), FlowMove::Moved);
    ASSERT_TRUE(w.Next());
    EXPECT_NE(SummaryText(w.Summary(), "").find("Generated password: FU5"), std::string::npos);

    ASSERT_TRUE(w.Next());
    EXPECT_EQ(w.Flow().Current(), WizardPage::Verify);
    // One verify row per checked system: \HOME and \SYS2.
    ASSERT_EQ(w.VerifyRows().size(), 2u);
    EXPECT_EQ(w.VerifyRows()[1].description, "Awaiting validation of new password");
    sender.replies["\\SYS2"] = {Ok(true, true), Failed("GRP.USR has a different ID on \\SYS2"),
                                Ok(true, false, "Changed")};
    w.wipgVerifyPage();
    EXPECT_EQ(w.VerifyRows()[1].description,
              "Password would be successfully changed, if not in password history.");

    ASSERT_TRUE(w.Next());
    EXPECT_EQ(w.Flow().Current(), WizardPage::Progress);
    EXPECT_EQ(w.ProgressRows()[0].description, "Awaiting setting of new password");
    messages.answers = {MessageAnswer::Yes};
    w.wipgProgressPage();
    EXPECT_EQ(w.ProgressRows()[1].description, "Changed");
    EXPECT_EQ(sender.sent, (std::vector<std::string>{"7011 \\HOME", "7011 \\SYS2", "7001 \\HOME",
                                                     "7001 \\SYS2", "7001 \\SYS2 suppress"}));
    // Every send carries the password made on the second pass, not the first.
    EXPECT_EQ(sender.passwords, (std::vector<std::string>{"FU5", "FU5", "FU5", "FU5", "FU5"}));
    // The expire switch set on the password page sets the expire byte to 0xFF.
    EXPECT_EQ(w.Record().Bytes()[record::kExpire], 0xFF);
    EXPECT_FALSE(w.Flow().Buttons().next); // no notice wanted: Finish alone

    EXPECT_EQ(w.Finish(), FlowMove::Moved);
    EXPECT_EQ(w.Flow().Current(), WizardPage::Welcome);
    EXPECT_TRUE(w.TakeBoxesToEmpty());
    // Finish clears both password bytes but keeps the target and the check marks. Busy depth 0
    // means each busy scope the run opened was closed.
    EXPECT_EQ(w.Record().Bytes()[record::kPassword], 0); // the passwords are gone
    EXPECT_EQ(w.Record().Bytes()[record::kPasswordAgain], 0);
    EXPECT_EQ(w.Record().TargetName(), "GRP.USR"); // the target and the check marks stay
    EXPECT_FALSE(w.Systems()[2].checked);
    EXPECT_TRUE(w.Summary().empty());
    EXPECT_EQ(busy.Depth(), 0);
}

TEST_F(Wizard, ANormalUserTypesTheOwnPasswordAndFinishEndsTheProgram)
{
    TKorvaneWizard w = Make(Level(0));
    w.FormShow(TestLogon("PLAIN.USER", false, 3, 7), {"\\HOME"}, false);
    EXPECT_FALSE(w.View().cmdUserEnabled);
    EXPECT_FALSE(w.Switches().generate);
    ASSERT_TRUE(w.Next());
    EXPECT_FALSE(w.PasswordEntry().expireEnabled);
    EXPECT_FALSE(w.PasswordEntry().emailEnabled);
    WizardSwitches s = w.Switches();
    s.expire = s.email = true; // disabled boxes count as unchecked
    s.verify = false;
    w.SetSwitches(s);
    // Mismatched passwords are refused with a single message box.
    EXPECT_FALSE(w.Next("Tiger7", "Tiger8"));
    EXPECT_EQ(messages.boxes.size(), 1u);
    ASSERT_TRUE(w.Next("Tiger7", "Tiger7"));
    ASSERT_TRUE(w.Next());
    // With verify off, Next jumps from Confirm past Verify to Progress.
    EXPECT_EQ(w.Flow().Current(), WizardPage::Progress); // no pre-validation
    EXPECT_FALSE(w.Flow().Buttons().next);
    w.wipgProgressPage();
    EXPECT_EQ(sender.sent, std::vector<std::string>{"7001 \\HOME"});
    EXPECT_EQ(sender.passwords, std::vector<std::string>{"Tiger7"});
    // Expire was switched on while disabled, yet the byte stays 0.
    EXPECT_EQ(w.Record().Bytes()[record::kExpire], 0);
    // For a normal user, Finish closes the window instead of going back to Welcome.
    EXPECT_EQ(w.Finish(), FlowMove::CloseWindow);
}

TEST_F(Wizard, AFailed7006LeavesAnEmptyRecordAndNoSystemStopsTheWelcomePage)
{
    TKorvaneWizard w = Make(std::nullopt);
    w.SetSuppress(true);
    w.FormShow(TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false);
    // With 7006 failed, the label shows [003,255] for the 255,255 logon, and the target button
    // stays enabled.
    EXPECT_EQ(w.View().lblUserID, "USER Guardian ID [003,255]");
    EXPECT_TRUE(w.View().cmdUserEnabled);
    EXPECT_EQ(w.Record().TargetName(), "");
    EXPECT_TRUE(w.Record().Suppress()); // follows its box through the clearing

    w.CheckAll(false);
    EXPECT_FALSE(w.Next());
    // With every system unchecked, Next is refused and the selection error is shown.
    EXPECT_EQ(messages.boxes.back().caption, "System Selection Error");
    EXPECT_EQ(w.Cancel(), FlowMove::CloseWindow);

    TKorvaneWizard ending = Make(Level(2));
    adminAsked.clear();
    // The last argument says the program is ending: no level is asked and no systems are listed.
    ending.FormShow(TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, true);
    EXPECT_TRUE(adminAsked.empty()); // nothing is asked of a program that is ending
    EXPECT_TRUE(ending.Systems().empty());
}

// A 7006 reply cut on its way tells nothing of whom the logon user may change (the host may
// have answered "super administrator"): unlike a refused one, the run never leaves the welcome
// page, and each Next says why.
TEST_F(Wizard, ACut7006KeepsTheWizardOnTheWelcomePage)
{
    TKorvaneWizard w = Make(std::nullopt, true);
    w.FormShow(TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false);
    EXPECT_EQ(w.Record().TargetName(), "");
    // Each press fails the same way and shows the message again, not once only.
    for (int press = 0; press < 2; ++press) {
        EXPECT_FALSE(w.Next());
        EXPECT_EQ(w.Flow().Current(), WizardPage::Welcome);
    }
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>(2, "Error: Incomplete reply received from server "
                                           "process.")));
    // Nothing reaches the host while the level is unknown.
    EXPECT_TRUE(sender.sent.empty());
}

// The generated password leaves the summary wiped, not just dropped, when the wizard is back on
// the welcome page.
TEST_F(Wizard, TheGeneratedPasswordIsWipedFromTheSummary)
{
    std::vector<std::string> wiped;
    // Keeps the bytes of each wiped span as the observer sees them, so wipes of the secret show up
    // as runs of zero bytes.
    vek::platform::SetWipeObserverForTesting([&](std::span<const std::byte> w) {
        wiped.emplace_back(reinterpret_cast<const char*>(w.data()), w.size());
    });
    std::size_t secretLength = 0;
    {
        TKorvaneWizard w = Make(Level(2));
        w.FormShow(TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false);
        ASSERT_TRUE(w.Next());
        ASSERT_TRUE(w.Next());
        for (const SummaryRun& run : w.Summary())
            if (run.secret)
                secretLength = run.text.size();
        ASSERT_GT(secretLength, 0u);
        // Counts wipes that left exactly secretLength zero bytes, the size of the secret run in
        // the summary.
        const auto wipesOfTheSecret = [&] {
            return std::count(wiped.begin(), wiped.end(), std::string(secretLength, '\0'));
        };
        EXPECT_EQ(w.Back(), FlowMove::Moved);
        // The first Back reaches the password page; the count taken here is the baseline.
        const auto again = wipesOfTheSecret();
        EXPECT_EQ(w.Back(), FlowMove::Moved);
        EXPECT_EQ(w.Flow().Current(), WizardPage::Welcome);
        EXPECT_TRUE(w.Summary().empty());
        // Going back to Welcome emptied the summary and added wipes of the secret's length, so the
        // password was overwritten, not just dropped.
        EXPECT_GT(wipesOfTheSecret(), again);
    }
    // Cleared while wiped still exists, since the observer holds a reference to it. The inner
    // block ends first, so wipes from destroying the wizard are also caught.
    vek::platform::SetWipeObserverForTesting({});
}

} // namespace
