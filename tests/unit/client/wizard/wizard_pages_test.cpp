// The wizard's pages without a window: the first show by the kind of the logged-on user, the
// target choice, the password page's entry and its Next (the checks with their boxes, generated
// passwords, the summary, the record) and the welcome page's Next.
#include "client/session/road/host_header.h"
#include "client/wizard/wizard_pages.h"
#include "scripted_sender.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::wizard;
using vek::common::MessageAnswer;
using vek::common::MessageButtons;
using vek::common::MessageIcon;
using vek::test::RecordingMessages;
using vek::test::TestLogon;

// The record's first password field as text; the second must hold the same.
std::string PasswordOf(const TPwdChangeRecord& record)
{
    const std::string first =
        vek::session::FieldText(record.Bytes(), record::kPassword, record::kPasswordSize);
    // EXPECT_EQ is non-fatal, so a mismatch between the two fields fails the calling test but
    // still returns the first field, and the caller's own comparison runs as well.
    EXPECT_EQ(first, vek::session::FieldText(record.Bytes(), record::kPasswordAgain,
                                             record::kPasswordSize));
    return first;
}

// The level goes into the second of the two level bytes and the first stays 0; the first-show test
// overwrites them with {1, 0} for its level 256 row, whose second byte is then 0.
TAdminLevelReply Level(std::uint8_t level, bool safeguard)
{
    TAdminLevelReply r;
    r.levelBytes = {0, level};
    r.safeguardUser = safeguard;
    return r;
}

// Yields the scripted values in turn, then 0.
class ScriptedRandom final : public vek::platform::UniformRandom {
public:
    // The scripted draws, consumed from the front.
    std::vector<std::uint32_t> values;
    // Counts every call, including calls past the end of the script, so a test can read how many
    // draws a generator made even when it ran out of scripted values.
    std::size_t next = 0;
    std::uint32_t Below(std::uint32_t n) override
    {
        // Past the script every draw is 0, which is how the 70-digit row needs no script at all.
        const std::uint32_t v = next < values.size() ? values[next] : 0;
        ++next;
        // The modulus keeps each draw in [0, n); a scripted 15 against a 32-member class stays 15.
        return v % n;
    }
};

TEST(FirstShow, EachKindOfUserGetsItsCodesRightsAndTexts)
{
    // Safeguard rows switch to codes 7013/7012 and enable the user command and generation even at
    // level 0. Levels 1 and 2 enable them for ordinary users.
    const struct {
        const char* kind;
        bool alias;
        std::uint8_t level;
        bool safeguard;
        const char* pnlAdmin;
        std::uint16_t validate, change;
        bool cmdUser, generate;
    } rows[] = {
        {"normal user", false, 0, false, "Normal User", 7011, 7001, false, false},
        {"normal alias", true, 0, false, "Normal Alias", 7011, 7001, false, false},
        {"level 256 is no administrator", false, 0, false, "Normal User", 7011, 7001, false, false},
        {"group administrator", false, 1, false, "Group Administrator", 7011, 7001, true, true},
        {"super administrator", false, 2, false, "Super Administrator", 7011, 7001, true, true},
        {"Safeguard user", false, 0, true, "Normal SAFEGUARD User", 7013, 7012, true, true},
        {"Safeguard alias", true, 2, true, "Normal SAFEGUARD Alias", 7013, 7012, true, true},
    };
    // Each row starts from a record holding a stale password, so the check at the end proves
    // ApplyFirstShow clears the record before filling it.
    for (const auto& row : rows) {
        TPwdChangeRecord record;
        record.SetPassword("left over");
        TAdminLevelReply level = Level(row.level, row.safeguard);
        // The level 256 row is picked out by its text. Its bytes {1, 0} leave the second byte 0,
        // and it must show as a normal user.
        if (std::string(row.kind).starts_with("level 256"))
            level.levelBytes = {1, 0};
        // Group 3 and user 255 come back zero-padded as [003,255] in the ID label below.
        const TFirstShowView view =
            ApplyFirstShow(TestLogon("SUPER.OPER", row.alias, 3, 255), level, false, record);
        EXPECT_EQ(view.pnlAdmin, row.pnlAdmin) << row.kind;
        EXPECT_EQ(view.validateCode, row.validate) << row.kind;
        EXPECT_EQ(view.changeCode, row.change) << row.kind;
        EXPECT_EQ(view.cmdUserEnabled, row.cmdUser) << row.kind;
        EXPECT_EQ(view.generateChecked, row.generate) << row.kind;
        // The info panel names only alias or user, whatever the level or Safeguard flag.
        EXPECT_EQ(view.pnlInfo, row.alias ? "Alias" : "User") << row.kind;
        EXPECT_EQ(view.lblUserID,
                  std::string(row.alias ? "ALIAS" : "USER") + " Guardian ID [003,255]");
        EXPECT_EQ(view.txtUser, "SUPER.OPER");
        EXPECT_EQ(view.pnlSystem, "\\HOME");
        EXPECT_EQ(view.pnlUser, "SUPER.OPER");
        EXPECT_TRUE(record.TargetIsLogonUser()) << row.kind;
        // The record copies the reply's second level byte as it came.
        EXPECT_EQ(record.Bytes()[record::kAdminLevel + 1], level.levelBytes[1]);
        EXPECT_EQ(record.Bytes()[record::kAlias + 1], row.alias ? 1 : 0); // the word as received
        EXPECT_EQ(record.Bytes()[record::kPassword], 0) << "the record starts cleared";
    }
}

// With no level reply and the flag true, the user command and generation are enabled, the validate
// code is 7011 and the user text stays empty.
TEST(FirstShow, WithoutA7006ReplyTheRecordStaysZeroAndTheTextsKeepTheirDesign)
{
    TPwdChangeRecord record;
    record.SetTargetName("OLD");
    const TFirstShowView view =
        ApplyFirstShow(TestLogon("SUPER.OPER", false, 3, 255), std::nullopt, true, record);
    EXPECT_EQ(view.lblUserID, "USER Guardian ID [003,255]");
    EXPECT_EQ(view.txtUser, "");
    EXPECT_TRUE(view.cmdUserEnabled);
    EXPECT_TRUE(view.generateChecked);
    EXPECT_EQ(view.validateCode, 7011);
    // The target name set beforehand must be gone too. Every byte is zero except the suppress
    // byte, which is 0xFF. ASSERT stops at the first wrong byte and reports its offset.
    for (std::size_t i = 0; i < kPwdChangeRecordSize; ++i)
        ASSERT_EQ(record.Bytes()[i], i == record::kSuppress ? 0xFF : 0) << "at " << i;
}

// GRP.ADMIN is group 3, user 1, at level 1, a group administrator.
TEST(TargetChoice, TheRecordTakesTheChosenUserAndTheGroupAdministratorStaysInTheGroup)
{
    const TLogonIdentity logon = TestLogon("GRP.ADMIN", false, 3, 1);
    TPwdChangeRecord record;
    ApplyFirstShow(logon, Level(1, false), false, record);
    // Code 7011 limits the ID choice to the logon user's own group, 3.
    EXPECT_TRUE(SelectIdModeFor(7011, record, logon).inGroup);
    EXPECT_EQ(SelectIdModeFor(7011, record, logon).group, 3);
    EXPECT_FALSE(SelectIdModeFor(7013, record, logon).inGroup); // a Safeguard user picks freely

    // The chosen ID is packed with the group in the high byte: group 3, user 9 gives 0x0309. The
    // returned label uses the alias wording because the last argument is true.
    EXPECT_EQ(ApplyTargetChoice(record, "GRP.ALIAS", 3, 9, true), "ALIAS Guardian ID [003,009]");
    EXPECT_EQ(record.TargetName(), "GRP.ALIAS");
    EXPECT_EQ(record.TargetId(), 0x0309u);
    // Here the target's alias flag is 0xFF in the first byte, unlike the first show, which stores
    // the received word with 1 in the second byte.
    EXPECT_EQ(record.Bytes()[record::kAlias], 0xFF);
    EXPECT_FALSE(record.TargetIsLogonUser());

    // With the last argument false, email is disabled and the reason names xdg-email.
    const TPasswordPageEntry other = EnterPasswordPage(logon, record, true, false);
    EXPECT_TRUE(other.expireEnabled);
    EXPECT_FALSE(other.emailEnabled); // no mail program
    EXPECT_NE(other.emailDisabledWhy.find("xdg-email"), std::string::npos);
    // Finishing for another user keeps the wizard open; only the logon user's own change closes
    // it.
    EXPECT_FALSE(other.finishClosesWindow);
    EXPECT_TRUE(EnterPasswordPage(logon, record, true, true).emailEnabled);
    EXPECT_EQ(EnterPasswordPage(logon, record, true, true).emailDisabledWhy, "");

    // Back to the logon user: the same name over 44 bytes and the same ID.
    ApplyTargetChoice(record, "GRP.ADMIN", 3, 1, false);
    // For the user's own password, expiry and email are both disabled even though a mail program
    // is present. The reason text says why.
    const TPasswordPageEntry own = EnterPasswordPage(logon, record, false, true);
    EXPECT_FALSE(own.expireEnabled);
    EXPECT_FALSE(own.emailEnabled);
    EXPECT_EQ(own.emailDisabledWhy, "No notice is sent for your own password.");
    EXPECT_TRUE(own.finishClosesWindow);
    ApplyTargetChoice(record, "GRP.ADMIN", 3, 2, false); // same name, another ID
    // The target counts as the logon user only when both name and ID match, so the changed ID
    // alone re-enables expiry.
    EXPECT_TRUE(EnterPasswordPage(logon, record, true, true).expireEnabled);
}

// A lowercase "ge" in the host list is enough to drop the Safeguard remark. Without it the label
// keeps its design text.
TEST(PasswordPage, TheExpireTextDropsTheSafeguardRemarkWhenTheHostListsGE)
{
    TPwdChangeRecord record;
    EXPECT_EQ(EnterPasswordPage(TestLogon("A", false, 1, 1, {"XY", "ge"}), record, true, true)
                  .lblExpirePwd,
              "Check this to force a change password the next time this user ID and password are "
              "used.");
    EXPECT_EQ(
        EnterPasswordPage(TestLogon("A", false, 1, 1, {"XY"}), record, true, true).lblExpirePwd,
        kExpireDesignText);
}

TEST(PasswordPage, TypedPasswordsAreCheckedInOrderWithTheirBoxes)
{
    using enum PasswordFocus;
    // The mismatch message clears both entry boxes.
    const char* differ = "Password Entry Error: \"New password\" and \"confirm password\" entries "
                         "must be the same.\r\nPlease enter these entries again.";
    // The blank-password warning is the only one that asks Yes/No, and it applies to
    // whitespace-only entries as well as empty ones.
    const char* blank = "Password Selection Error: Warning: You have a blank password. If you do "
                        "not use a password, others will be able to log into this account. "
                        "Proceed with no password?";
    // Comma, semicolon and double quote are refused in a typed password; the focus goes back to
    // the new-password box.
    const char* separator = "Password Entry Error: Invalid Password.\r\nPassword contains Comma "
                            "(,), Semicolon (;), or Quote (\")";
    // Each row gives the answer every box returns, the one box expected (if any), and the password
    // the record must end up holding.
    const struct {
        const char* typed;
        const char* confirm;
        MessageAnswer answer;
        bool proceed;
        const char* box; // null: none
        const char* sent;
        PasswordFocus focus;
    } rows[] = {
        {"Tiger7", "Tiger7", MessageAnswer::Ok, true, nullptr, "Tiger7", None},
        // Both boxes are typed again, as the message asks.
        {"Tiger7", "tiger7", MessageAnswer::Ok, false, differ, "", BothCleared},
        {"   ", "   ", MessageAnswer::No, false, blank, "", None},
        {"   ", "   ", MessageAnswer::Yes, true, blank, "   ", None}, // sent as typed
        {"", "", MessageAnswer::Yes, true, blank, "", None},
        {"a,b", "a,b", MessageAnswer::Ok, false, separator, "", NewBox},
        {"a;b", "a;b", MessageAnswer::Ok, false, separator, "", NewBox},
        {"a\"b", "a\"b", MessageAnswer::Ok, false, separator, "", NewBox},
        {"a,b", "a;b", MessageAnswer::Ok, false, differ, "", BothCleared}, // the first check wins
    };
    for (const auto& row : rows) {
        RecordingMessages messages;
        // Every box shown in this row returns the row's answer.
        messages.otherwise = row.answer;
        TPwdChangeRecord record;
        ScriptedRandom random;
        TPasswordPageInput in;
        in.typedNew = row.typed;
        in.typedConfirm = row.confirm;
        in.target = "SUPER.OPER";
        in.systems = {"\\HOME"};
        // Checks run in order: mismatch first, then blank, then separators. The last row shows a
        // mismatch hiding a separator.
        const TPasswordPageResult result = PasswordPageNext(in, record, messages, random);
        EXPECT_EQ(result.proceed, row.proceed) << row.typed;
        EXPECT_EQ(result.focus, row.focus) << row.typed;
        // At most one box appears per Next, since each check that refuses stops the rest.
        if (row.box == nullptr) {
            EXPECT_TRUE(messages.boxes.empty()) << row.typed;
        } else {
            EXPECT_EQ(messages.shown(), std::vector<std::string>{row.box}) << row.typed;
        }
        // The rows share the same pointer for the blank text, so comparing pointers finds the
        // blank rows. Their box must default to No.
        if (row.box == blank) {
            EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::YesNoDefaultNo);
        }
        // A refused entry leaves the record's password empty. A blank accepted with Yes is stored
        // exactly as typed, spaces included.
        EXPECT_EQ(PasswordOf(record), row.sent) << row.typed;
    }
}

TEST(PasswordPage, AGeneratedPasswordIsDrawnAgainUntilItHoldsNoSeparator)
{
    // 'S' draws from the punctuation class in order (! " # $ ...): '"' is index 1, ';' 15.
    const struct {
        // Indices into the classes of the mask's letters, consumed in turn.
        std::vector<std::uint32_t> draws;
        std::string mask;
        std::optional<std::string> password;
        // Calls made on the random source, counted even past the script.
        std::size_t drawsUsed;
    } rows[] = {
        {{0}, "S", "!", 1},
        {{1, 1, 0}, "S", "!", 3},        // '"' twice, then '!'
        {{15, 0}, "S", "!", 2},          // ';' then '!'
        {{0}, "x,S", std::nullopt, 100}, // a literal separator: never acceptable
        {{}, std::string(70, 'N'), std::string(64, '0'), 70}, // cut so a NUL stays
    };
    // A draw that yields a separator throws away the whole password and starts again. The "x,S"
    // row's count of 100 shows the generator stops after a fixed number of draws and returns
    // nullopt.
    for (const auto& row : rows) {
        ScriptedRandom random;
        random.values = row.draws;
        EXPECT_EQ(GenerateWizardPassword(row.mask, random), row.password) << row.mask;
        // For "S" with {1, 1, 0}: '"' is refused, '"' again, then '!' is accepted after 3 draws.
        EXPECT_EQ(random.next, row.drawsUsed) << row.mask;
    }
    // The real generator over many draws of every class: never a separator or DEL.
    vek::platform::SecureRandom secure;
    // With real randomness, 200 passwords from two of each class must all succeed within the
    // generator's attempts.
    for (int i = 0; i < 200; ++i) {
        const auto p = GenerateWizardPassword("AaSsAaSs", secure);
        ASSERT_TRUE(p.has_value());
        // Checks for the same characters that PasswordPageNext refuses in typed entries.
        ASSERT_FALSE(HoldsSeparator(*p)) << *p;
    }
}

TEST(PasswordPage, GenerationSkipsTheChecksAndEveryNextDrawsAFreshPassword)
{
    RecordingMessages messages;
    TPwdChangeRecord record;
    ScriptedRandom random;
    // Mask CVN takes three draws per password: 0,0,0 gives "BA0" and 1,1,1 gives "CE1", so each
    // Next consumes exactly one draw per letter.
    random.values = {0, 0, 0, 1, 1, 1};
    TPasswordPageInput in;
    in.generate = true;
    in.typedNew = "a,b"; // ignored while generating
    in.typedConfirm = "other";
    in.mask = "CVN";
    in.target = "SUPER.OPER";
    in.systems = {"\\HOME"};
    // While generating, the typed entries are neither compared nor checked, and no box appears.
    const TPasswordPageResult first = PasswordPageNext(in, record, messages, random);
    EXPECT_TRUE(first.proceed);
    EXPECT_EQ(PasswordOf(record), "BA0");
    const TPasswordPageResult second = PasswordPageNext(in, record, messages, random);
    EXPECT_EQ(PasswordOf(record), "CE1");
    // With an empty mask string, SummaryText prints the generated password. With a mask string,
    // the password is replaced and "CE1" appears nowhere.
    EXPECT_NE(SummaryText(second.summary, "").find("Generated password: CE1\r\n"),
              std::string::npos);
    EXPECT_EQ(SummaryText(second.summary, "********").find("CE1"), std::string::npos);
    EXPECT_TRUE(messages.boxes.empty());

    in.mask = "A;A"; // a literal separator: the refusal box, nothing changes
    // The refusal shows one box and the record keeps the password from the previous Next.
    EXPECT_FALSE(PasswordPageNext(in, record, messages, random).proceed);
    EXPECT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(PasswordOf(record), "CE1");
}

TEST(PasswordPage, TheSummaryRunsFollowTheSwitches)
{
    using Runs = std::vector<SummaryRun>;
    const std::string password = "Kope4";
    // The opening runs name the target (alias wording because in.alias is set) and list each
    // system on a tab-indented line.
    const Runs head{{"You are about to set the password for NSK ", false, false},
                    {"alias ", false, false},
                    {"GRP.ALIAS", true, false},
                    {" on the following systems:", false, false},
                    {"\r\n\r\n\t\\HOME\r\n\t\\SYS2\r\n", true, false}};
    SummaryInput in;
    in.alias = true;
    in.target = "GRP.ALIAS";
    in.systems = {"\\HOME", "\\SYS2"};
    // With every switch off, only a closing blank line follows the systems.
    Runs none = head;
    none.push_back({"\r\n\r\n", false, false});
    EXPECT_EQ(BuildSummary(in), none);

    in.expire = in.verify = in.suppress = true;
    in.generated = &password;
    const Runs all = BuildSummary(in);
    // 20 runs in all. The switches take three runs each, starting at 6, 9 and 12, and generation
    // starts at 15.
    ASSERT_EQ(all.size(), head.size() + 3 * 3 + 5 + 1);
    EXPECT_EQ(all[5], (SummaryRun{"\r\n\r\n", false, false}));
    EXPECT_EQ(all[6], (SummaryRun{"Expire password ", true, false}));
    EXPECT_EQ(all[9], (SummaryRun{"Pre-validate new password ", true, false}));
    EXPECT_EQ(all[12], (SummaryRun{"Suppress user ID mismatch ", true, false}));
    EXPECT_EQ(all[15], (SummaryRun{"Generate new password ", true, false}));
    EXPECT_EQ(all[16].text, "has been selected and you may wish to record this password for "
                            "future reference.\r\n\r\nGenerated password: ");
    // Only the generated password run has its second flag set, which marks the text a masked
    // summary hides.
    EXPECT_EQ(all[17], (SummaryRun{"Kope4", true, true}));
    EXPECT_EQ(all[18], (SummaryRun{"\r\n", true, false}));
    EXPECT_EQ(all.back(), (SummaryRun{"\r\n\r\n", false, false}));
    EXPECT_EQ(all[13].text, "has been chosen and this will cause VEK Korvane to update the NSK "
                            "user's password regardless of their underlying Guardian ID.\r\n");
}

TEST(PasswordPage, TheRecordTakesTheExpireFlagAndTheProgressButtons)
{
    // Expire and email go on and off together, so one pass checks both values of the record byte
    // and of the progress button.
    for (const bool on : {true, false}) {
        RecordingMessages messages;
        TPwdChangeRecord record;
        ScriptedRandom random;
        TPasswordPageInput in;
        in.typedNew = in.typedConfirm = "Tiger7";
        in.expire = on;
        in.email = on;
        const TPasswordPageResult result = PasswordPageNext(in, record, messages, random);
        // The expire flag fills only the first byte of its two-byte field: 0xFF when on, 0 when
        // off.
        EXPECT_EQ(record.Bytes()[record::kExpire], on ? 0xFF : 0);
        EXPECT_EQ(record.Bytes()[record::kExpire + 1], 0);
        // Whether the progress page shows Next follows the switches passed in, true only in the
        // pass where they are on.
        EXPECT_EQ(result.progressShowsNext, on);
        // Going back to the welcome page wipes both password fields but keeps the expire flag.
        ReturnToWelcome(record);
        EXPECT_EQ(PasswordOf(record), "");
        EXPECT_EQ(record.Expire(), on); // only the passwords leave
    }
}

TEST(WelcomePage, NextNeedsACheckedSystem)
{
    RecordingMessages messages;
    // With zero systems checked, Next refuses and shows one error box with a caption, text and
    // error icon.
    EXPECT_FALSE(WelcomeNext(0, messages));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "System Selection Error");
    EXPECT_EQ(messages.boxes[0].text,
              "There is nothing to be done, because no system(s) have been selected.");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    // One checked system is enough, and no further box is added.
    EXPECT_TRUE(WelcomeNext(1, messages));
    EXPECT_EQ(messages.boxes.size(), 1u);
    // With false, the explanation asks for the password to be typed twice.
    EXPECT_EQ(PasswordExplanation(false),
              std::string("Please type the new password twice in the boxes provided."));
}

} // namespace
