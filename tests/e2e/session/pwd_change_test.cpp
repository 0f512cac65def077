// The password-change messages end to end: the records of 7006, 7011/7013 and 7001/7012 over the
// real libDavUvavX.so against the simulator's host, which keeps users and aliases per system,
// their passwords and history, where Safeguard runs, a user whose ID differs on one system, and
// decides from its own session who may change whose password; and the demo host of scripts/run,
// whose systems hold a change against the rules they report.
#include "client/quality/pwd_quality_reply.h"
#include "client/session/logon/logon_identity.h"
#include "client/wizard/pwd_change_messages.h"
#include "client/wizard/wizard_loops.h"
#include "road_fixture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vek::wizard;
using vek::session::ParseLogonIdentity;
using vek::session::TLogonIdentity;

// \SYS2 wants a logon from SUPER.OPER and gives PLAIN.USER another ID; \SYS3 runs no Safeguard.
constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"},
  "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2", "\\SYS3"], "safeguard": {"\\SYS3": false},
    "min_password_length": 3,
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255, "admin_level": 2,
       "nodes": {"\\SYS2": {"password": "nodepw2", "logon": true}}},
      {"name": "GRP.ADMIN", "password": "adminpw", "group": 3, "user": 1, "admin_level": 1},
      {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7,
       "history": ["used1"], "nodes": {"\\SYS2": {"group": 3, "user": 8}}},
      {"name": "OTHER.USER", "password": "otherpw", "group": 4, "user": 2},
      {"name": "SG.USER", "password": "sgpw", "group": 5, "user": 1, "safeguard_user": true},
      {"name": "SG.ALIAS", "password": "aliaspw", "group": 3, "user": 9, "alias": true}]}})";

// The target user as the record carries it: a one-byte group, a one-byte user, and whether it is
// an alias, which the host sees as "ff00" rather than "0000".
struct Target {
    const char* name;
    std::uint8_t group;
    std::uint8_t user;
    bool alias;
};

// Tests that go through the road helpers of RoadFixture rather than through the engine.
class PwdChange : public vek::test::RoadFixture {
protected:
    // Start, Connect and Logon must run in that order. The identity is then parsed from the logon
    // reply and dereferenced unchecked, so the logon must succeed.
    void StartAs(const std::string& name, const std::string& password,
                 const std::string& fixture = kFixture)
    {
        Start(fixture);
        Connect();
        Logon(name, password);
        identity = *ParseLogonIdentity(logonReply);
    }

    // The record as the wizard fills it: the logon user from the logon and 7006 replies, then
    // the target and the password.
    TPwdChangeRecord Record(const Target& target, const std::string& password)
    {
        TPwdChangeRecord r;
        const auto level = RequestAdminLevel(*session, identity.System());
        EXPECT_TRUE(level.has_value());
        if (level)
            r.SetAdminLevel(level->levelBytes);
        r.SetLogonId(identity.group, identity.user);
        r.SetLogonSystem(identity.systemRaw);
        r.SetLogonName(identity.nameRaw);
        r.SetTargetName(target.name);
        r.SetTargetId(target.group, target.user);
        r.SetAlias(target.alias);
        r.SetPassword(password);
        return r;
    }

    TLogonIdentity identity;
};

// These IDs match the fixture's home IDs. kPlain is 3,7 here, but PLAIN.USER is 3,8 on \SYS2.
constexpr Target kPlain{"PLAIN.USER", 3, 7, false};
constexpr Target kGroupAdmin{"GRP.ADMIN", 3, 1, false};
constexpr Target kOther{"OTHER.USER", 4, 2, false};
constexpr Target kAlias{"SG.ALIAS", 3, 9, true};

TEST_F(PwdChange, TheAdministrationLevelAndSafeguardFollowTheLoggedOnUser)
{
    // Each row logs on afresh. The high level byte is always 0, and the low byte carries the
    // fixture's admin_level.
    const struct {
        const char* name;
        const char* password;
        std::uint8_t levelLow;
        bool safeguard;
    } rows[] = {{"SUPER.OPER", "homepw", 2, false},
                {"GRP.ADMIN", "adminpw", 1, false},
                {"PLAIN.USER", "plainpw", 0, false},
                {"SG.USER", "sgpw", 0, true}};
    for (const auto& row : rows) {
        StartAs(row.name, row.password);
        EXPECT_EQ(identity.Name(), row.name);
        const auto level = RequestAdminLevel(*session, identity.System());
        ASSERT_TRUE(level.has_value()) << row.name;
        EXPECT_EQ(level->levelBytes[0], 0) << row.name; // big-endian, as received
        EXPECT_EQ(level->levelBytes[1], row.levelLow) << row.name;
        EXPECT_EQ(level->safeguardUser, row.safeguard) << row.name;
        EXPECT_EQ(Requests().back(), "7006 \\HOME");
        TearDown();
        // Both calls come before the next row's StartAs, so each row starts from a new road.
        serv.reset();
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PwdChange, PreValidationReportsSafeguardAndHistoryPerSystem)
{
    StartAs("SUPER.OPER", "homepw");
    // Queued before any row runs, though no row here sends to \SYS2.
    prompts.passwords = {"nodepw2"};
    const struct {
        const char* node;
        const char* password;
        bool ok;
        bool safeguard;
        bool historyNotChecked;
        const char* errorText;
    } rows[] = {
        {"\\HOME", "fresh1", true, true, false, ""},
        {"\\SYS3", "fresh1", true, false, true, ""},
        {"\\HOME", "used1", false, true, false, "Password is in the password history on \\HOME"},
        {"\\SYS3", "used1", true, false, true, ""}, // no history kept there to check
        {"\\HOME", "ab", false, true, false, "Password too short on \\HOME"},
    };
    for (const auto& row : rows) {
        const TPwdChangeRecord r = Record(kPlain, row.password);
        const TPwdChangeReply got = SendPwdChange(*session, r, kMsgValidate, row.node, false);
        EXPECT_EQ(got.ok, row.ok) << row.node << " " << row.password;
        EXPECT_EQ(got.safeguardRunning, row.safeguard) << row.node;
        EXPECT_EQ(got.historyNotChecked, row.historyNotChecked) << row.node;
        EXPECT_EQ(got.errorText, row.errorText);
    }
    // An alias needs Safeguard on the system.
    const TPwdChangeReply alias =
        SendPwdChange(*session, Record(kAlias, "fresh1"), kMsgValidate, "\\SYS3", false);
    EXPECT_FALSE(alias.ok);
    EXPECT_EQ(alias.errorText, "Aliases need Safeguard, which is not running on \\SYS3");

    // What the host received: the flags, IDs and names byte for byte, two equal copies, and no
    // password anywhere in the transcript.
    const auto records = Events("pwd_record");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].text("suppress"), "0000");
    EXPECT_EQ(records[0].text("level"), "0002");
    EXPECT_EQ(records[0].text("expire"), "0000");
    EXPECT_EQ(records[0].text("alias"), "0000");
    EXPECT_EQ(records[0].text("logon_id"), "0000ffff"); // 255,255 as 00 00 GG UU
    EXPECT_EQ(records[0].text("target_id"), "00000307");
    EXPECT_EQ(records[0].text("logon_system"), "\\HOME");
    EXPECT_EQ(records[0].text("logon_name"), "SUPER.OPER");
    EXPECT_EQ(records[0].text("target"), "PLAIN.USER");
    for (const auto& record : records)
        EXPECT_EQ(record.text("copies_equal"), "true");
    EXPECT_EQ(records.back().text("alias"), "ff00");
    // No new password may appear anywhere in the transcript.
    EXPECT_FALSE(TranscriptHolds("fresh1"));
    EXPECT_FALSE(TranscriptHolds("used1"));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PwdChange, AMismatchOnOneSystemIsChangedOnTheRetryWithSuppress)
{
    StartAs("SUPER.OPER", "homepw");
    // The first send to \SYS2 triggers a node logon prompt, which this queued password answers.
    prompts.passwords = {"nodepw2"};
    const TPwdChangeRecord r = Record(kPlain, "fresh22");

    // The ID check fails on \SYS2, because PLAIN.USER is 3,8 there against the record's 3,7.
    const TPwdChangeReply first = SendPwdChange(*session, r, kMsgChange, "\\SYS2", false);
    EXPECT_FALSE(first.ok);
    EXPECT_EQ(first.errorText, "User PLAIN.USER has a different ID on \\SYS2 (003,008)");
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Korvane Logon \\SYS2"});

    // Passing true as the last argument sets the record's suppress field to "ff00" (see the events
    // below), and the host then makes the change.
    const TPwdChangeReply retry = SendPwdChange(*session, r, kMsgChange, "\\SYS2", true);
    EXPECT_TRUE(retry.ok) << retry.errorText;
    EXPECT_EQ(retry.messageText, "Password of PLAIN.USER changed on \\SYS2");

    const TPwdChangeReply atHome = SendPwdChange(*session, r, kMsgChange, "\\HOME", false);
    EXPECT_TRUE(atHome.ok) << atHome.errorText;
    // The new password is now the current one there: a second change to it is refused.
    const TPwdChangeReply again = SendPwdChange(*session, r, kMsgChange, "\\HOME", false);
    EXPECT_EQ(again.errorText, "Password is in the password history on \\HOME");

    std::vector<std::string> suppress;
    for (const auto& record : Events("pwd_record"))
        suppress.push_back(record.text("node").value_or("?") + " " +
                           record.text("suppress").value_or("?"));
    // One record per send, four in all. Only the retry carries "ff00".
    EXPECT_EQ(suppress, (std::vector<std::string>{"\\SYS2 0000", "\\SYS2 ff00", "\\HOME 0000",
                                                  "\\HOME 0000"}));
    std::vector<std::string> changed;
    for (const auto& event : Events("password_changed"))
        changed.push_back(event.text("node").value_or("?") + " " +
                          event.text("user").value_or("?"));
    // The refused sends leave no "password_changed" event.
    EXPECT_EQ(changed, (std::vector<std::string>{"\\SYS2 PLAIN.USER", "\\HOME PLAIN.USER"}));
    EXPECT_FALSE(TranscriptHolds("fresh22"));
}

TEST_F(PwdChange, TheHostDecidesWhoMayChangeWhomFromItsOwnSession)
{
    const struct {
        const char* logon;
        const char* password;
        Target target;
        // A non-zero value overwrites the level that came from 7006, so the host is sent a record
        // that claims more than the session has.
        std::uint8_t forgedLevel; // 0: the level as the host sent it
        bool ok;
    } rows[] = {
        {"PLAIN.USER", "plainpw", kPlain, 0, true},  {"PLAIN.USER", "plainpw", kOther, 0, false},
        {"PLAIN.USER", "plainpw", kOther, 2, false}, // a forged super-administrator record
        {"GRP.ADMIN", "adminpw", kPlain, 0, true},   // in the own group
        {"GRP.ADMIN", "adminpw", kOther, 0, false},  // outside it
        {"GRP.ADMIN", "adminpw", kOther, 2, false},  {"SUPER.OPER", "homepw", kOther, 0, true},
    };
    for (const auto& row : rows) {
        StartAs(row.logon, row.password);
        TPwdChangeRecord r = Record(row.target, "fresh33");
        if (row.forgedLevel != 0) {
            const std::uint8_t forged[2] = {0, row.forgedLevel};
            r.SetAdminLevel(forged);
        }
        // An empty node goes to the home system, as the "on \\HOME" in the error text shows.
        const TPwdChangeReply got = SendPwdChange(*session, r, kMsgValidate, "", false);
        EXPECT_EQ(got.ok, row.ok) << row.logon << " -> " << row.target.name;
        if (!row.ok) {
            EXPECT_EQ(got.errorText, std::string("Security violation: ") + row.logon +
                                         " may not change the password of " + row.target.name +
                                         " on \\HOME");
        }
        TearDown();
        serv.reset();
    }
}

// The verify loop sends 7011 and the progress loop sends 7001. \SYS2's first 7011 brings the node
// logon ("1 \\SYS2") and is sent again. In the progress loop, 7001 goes to \SYS2 twice: once
// refused for the ID mismatch, then resent after the Yes answer. The node logon is asked for only
// once across both loops.
TEST_F(PwdChange, TheWizardsLoopsChangeThreeSystemsWithALogonAndAMismatchRetry)
{
    StartAs("SUPER.OPER", "homepw");
    prompts.passwords = {"nodepw2"};
    // Queued answer to the ID-mismatch box, which only the progress loop shows.
    messages.answers = {vek::common::MessageAnswer::Yes}; // retry the mismatch
    const TPwdChangeRecord r = Record(kPlain, "fresh44");
    SessionPwdChangeSender sender(*session);

    std::vector<ResultRow> rows = FillSystemList({"\\HOME", "\\SYS2", "\\SYS3"});
    PrepareVerifyRows(rows);
    RunVerify(rows, sender, r, kMsgValidate, busy, {});
    std::vector<std::string> verified;
    for (const ResultRow& row : rows)
        verified.push_back(std::string(row.StatusText()) + " " + row.description);
    EXPECT_EQ(verified,
              (std::vector<std::string>{
                  "Success Password would be successfully changed.",
                  "Failure User PLAIN.USER has a different ID on \\SYS2 (003,008)",
                  "Success Password would be successfully changed, if not in password history."}));

    PrepareProgressRows(rows);
    RunProgress(rows, sender, r, kMsgChange, busy, messages, {});
    std::vector<std::string> changed;
    for (const ResultRow& row : rows)
        changed.push_back(std::string(row.StatusText()) + " " + row.description);
    EXPECT_EQ(changed,
              (std::vector<std::string>{"Success Password of PLAIN.USER changed on \\HOME",
                                        "Success Password of PLAIN.USER changed on \\SYS2",
                                        "Success Password of PLAIN.USER changed on \\SYS3"}));
    EXPECT_EQ(messages.shown(),
              std::vector<std::string>{"User ID Mismatch Error: User PLAIN.USER has a different ID "
                                       "on \\SYS2 (003,008)  Do you still want to make the "
                                       "password change?"});
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Korvane Logon \\SYS2"});
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"1 ", "7006 \\HOME", "7011 \\HOME", "7011 \\SYS2",
                                        "1 \\SYS2", "7011 \\SYS2", "7011 \\SYS3", "7001 \\HOME",
                                        "7001 \\SYS2", "7001 \\SYS2", "7001 \\SYS3"}));
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_FALSE(TranscriptHolds("fresh44"));
}

// A change the host took whose reply was cut on its way: nobody knows whether the password is
// the new one, so the row says so rather than a plain failure, and the user checks that system
// before using the old password.
TEST_F(PwdChange, AChangeWhoseReplyIsCutMayHaveChangedThePassword)
{
    // Splices a fault into kFixture after the min_password_length member. The fault cuts the first
    // 7001 reply to 100 bytes.
    std::string fixture = kFixture;
    const std::string at = R"("min_password_length": 3,)";
    fixture.replace(fixture.find(at), at.size(),
                    at + R"( "faults": [{"code": 7001, "nth": 1, "short": 100}],)");
    StartAs("SUPER.OPER", "homepw", fixture);
    const TPwdChangeRecord r = Record(kPlain, "fresh44");
    SessionPwdChangeSender sender(*session);
    std::vector<ResultRow> rows = FillSystemList({"\\HOME"});
    PrepareProgressRows(rows);
    RunProgress(rows, sender, r, kMsgChange, busy, messages, {});
    ASSERT_EQ(rows.size(), 1u);
    // The row counts as a failure but carries the warning text, and no box is shown.
    EXPECT_EQ(rows[0].state, RowState::Failure);
    EXPECT_EQ(rows[0].description,
              "Incomplete reply received from server process: the password may have been "
              "changed on this system. Check it before using the old password.");
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "7006 \\HOME", "7001 \\HOME"}));
}

// Reads the whole file at VEK_DEMO_HOST. A file that cannot be opened yields an empty string.
std::string DemoHost()
{
    std::ifstream in(VEK_DEMO_HOST);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the rules a system reports allow `password` for the user `name`, as their reader takes
// them (letters, digits and the rest counted in ASCII).
bool RulesAllow(const vek::quality::TPwdQualityView& rules, const std::string& password,
                const std::string& name)
{
    if (!rules.qualityOn)
        return true;
    // Counts the characters of `password` for which the given classifier returns non-zero.
    const auto count = [&password](int (*test)(int)) {
        return static_cast<std::size_t>(
            std::count_if(password.begin(), password.end(),
                          [test](char c) { return test(static_cast<unsigned char>(c)) != 0; }));
    };
    const auto special = [](int c) { return std::isalnum(c) == 0 ? 1 : 0; };
    std::size_t mostOfOne = 0;
    std::size_t longestRun = 0;
    // mostOfOne is the largest number of times any one character occurs anywhere; longestRun is
    // the longest run of one repeated character. For "Ab#1bbb2", 'b' occurs 4 times and its
    // longest run is 3.
    for (std::size_t k = 0, run = 0; k < password.size(); ++k) {
        mostOfOne = std::max(mostOfOne, static_cast<std::size_t>(std::count(
                                            password.begin(), password.end(), password[k])));
        // The run restarts at 1 whenever a character differs from the one before it.
        run = k > 0 && password[k - 1] == password[k] ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
    }
    std::string upper = password;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The upper-cased password is compared with the whole name and with each side of the dot. With
    // no dot, dot is npos and npos + 1 wraps to 0, so both substrings are the whole name.
    const std::size_t dot = name.find('.');
    const bool matchesUser =
        upper == name || upper == name.substr(0, dot) || upper == name.substr(dot + 1);
    // A maxSame or maxSameConsec of 0 sets no limit.
    return password.size() >= rules.minChars && count(isalpha) >= rules.minAlpha &&
           count(isdigit) >= rules.minNumeric && count(special) >= rules.minSpecial &&
           count(isupper) >= rules.minUpper && count(islower) >= rules.minLower &&
           (!rules.upLowCase || (count(isupper) > 0 && count(islower) > 0)) &&
           (rules.maxSame == 0 || mostOfOne <= rules.maxSame) &&
           (rules.maxSameConsec == 0 || longestRun <= rules.maxSameConsec) &&
           !(rules.notMatchUser && matchesUser);
}

// Aliases and users that only the directory lists (as the demo host's john.smith-2) are found
// by the password messages as the host finds them, with the same rules as the logon users.
TEST_F(PwdChange, AnIdentifierOnlyTheDirectoryListsCanHaveItsPasswordChanged)
{
    // john.smith-2 and LISTED.ONLY appear only under "directory", not among the logon users.
    // NOBODY.HERE is in neither list.
    const std::string fixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"},
      "servers": ["$KV"],
      "host": {"nodes": ["\\SYS3"], "safeguard": {"\\SYS3": false}, "min_password_length": 3,
        "users": [
          {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
           "admin_level": 2},
          {"name": "GRP.ADMIN", "password": "adminpw", "group": 3, "user": 1, "admin_level": 1},
          {"name": "OTHER.ADMIN", "password": "otherpw", "group": 4, "user": 1, "admin_level": 1},
          {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7}],
        "directory": {"aliases": [{"name": "john.smith-2", "group": 3, "user": 9,
                                   "history": ["used1"]}],
                      "users": [{"name": "LISTED.ONLY", "group": 3, "user": 12}]}}})";
    // The alias sits in GRP.ADMIN's group 3, which OTHER.ADMIN's group 4 is not.
    constexpr Target kListedAlias{"john.smith-2", 3, 9, true};
    constexpr Target kListedUser{"LISTED.ONLY", 3, 12, false};
    constexpr Target kNobody{"NOBODY.HERE", 3, 13, false};
    const struct {
        const char* logon;
        const char* password;
        Target target;
        std::uint16_t code;
        const char* node;
        const char* newPassword;
        const char* errorText; // "" for a change made or allowed
        const char* changed;   // the host's "password_changed" event, "" for none
    } rows[] = {
        {"SUPER.OPER", "homepw", kListedAlias, kMsgValidate, "\\HOME", "fresh1", "", ""},
        {"SUPER.OPER", "homepw", kListedAlias, kMsgValidate, "\\HOME", "used1",
         "Password is in the password history on \\HOME", ""},
        {"SUPER.OPER", "homepw", kListedAlias, kMsgValidate, "\\SYS3", "fresh1",
         "Aliases need Safeguard, which is not running on \\SYS3", ""},
        {"SUPER.OPER", "homepw", kNobody, kMsgValidate, "\\HOME", "fresh1",
         "User NOBODY.HERE does not exist on \\HOME", ""},
        {"GRP.ADMIN", "adminpw", kListedAlias, kMsgChange, "\\HOME", "fresh1", "",
         "\\HOME JOHN.SMITH-2"},
        {"GRP.ADMIN", "adminpw", kListedUser, kMsgChange, "\\SYS3", "fresh2", "",
         "\\SYS3 LISTED.ONLY"},
        {"OTHER.ADMIN", "otherpw", kListedAlias, kMsgValidate, "\\HOME", "fresh3",
         "Security violation: OTHER.ADMIN may not change the password of JOHN.SMITH-2 on "
         "\\HOME",
         ""},
        {"PLAIN.USER", "plainpw", kListedUser, kMsgValidate, "\\HOME", "fresh3",
         "Security violation: PLAIN.USER may not change the password of LISTED.ONLY on \\HOME", ""},
    };
    // Each row starts a new road as its own logon user.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.logon) + " " + row.target.name + " " + row.node + " " +
                     row.newPassword);
        StartAs(row.logon, row.password, fixture);
        const TPwdChangeRecord r = Record(row.target, row.newPassword);
        const TPwdChangeReply got = SendPwdChange(*session, r, row.code, row.node, false);
        // A row succeeds exactly when it expects no error text.
        EXPECT_EQ(got.ok, std::string(row.errorText).empty());
        EXPECT_EQ(got.errorText, row.errorText);
        std::vector<std::string> changed;
        for (const auto& event : Events("password_changed"))
            changed.push_back(event.text("node").value_or("?") + " " +
                              event.text("user").value_or("?"));
        // The host reports changed names in upper case, as "JOHN.SMITH-2".
        EXPECT_EQ(changed, std::string(row.changed).empty()
                               ? std::vector<std::string>{}
                               : std::vector<std::string>{row.changed});
        if (!changed.empty()) {
            // The host keeps the change: the new password is now the current one.
            const TPwdChangeReply again = SendPwdChange(*session, r, row.code, row.node, false);
            EXPECT_EQ(again.errorText,
                      std::string("Password is in the password history on ") + row.node);
        }
        TearDown();
        serv.reset();
    }
}

// The alias the demo host's "Select ID" offers can be pre-validated and changed.
TEST_F(PwdChange, TheDemoHostsListedAliasCanBeChanged)
{
    StartAs("SUPER.OPER", "homepw", DemoHost());
    constexpr Target kDemoAlias{"john.smith-2", 3, 9, true};
    // Pre-validates and then changes with the same record, so the change follows a validate that
    // has already passed.
    for (const std::uint16_t code : {kMsgValidate, kMsgChange}) {
        const TPwdChangeReply got =
            SendPwdChange(*session, Record(kDemoAlias, "Ab#1b2b3"), code, "\\HOME", false);
        EXPECT_TRUE(got.ok) << code << ": " << got.errorText;
    }
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PwdChange, TheDemoHostHoldsAChangeAgainstTheRulesEachSystemReports)
{
    StartAs("SUPER.OPER", "homepw", DemoHost());
    prompts.passwords = {"nodepw2"};
    // Candidates test each rule in turn: length, letters, digits, specials, case, repeats, runs
    // and, through "fresh1", lower-case-only text.
    const char* const candidates[] = {
        "abc",      "abcdefgh",  "Abcdefgh", "Abcdef12", "ABCDE#12", "abcde#12", "Abcde#12",
        "Ab#1bbb2", "Ab#1b2b3b", "Ab#1b2b3", "Ab#12345", "fresh1",   "fresh12",  "A1#b2$c3d",
    };
    for (const char* node : {"\\HOME", "\\SYS2", "\\SYS3", "\\SYS4"}) {
        // Each system reports its own rules, and the host's verdict on each candidate must match
        // RulesAllow for those rules.
        const auto rules = vek::quality::RequestPwdQuality(*session, node);
        ASSERT_TRUE(rules.has_value()) << node;
        // The demo reports no rule its host does not hold a change against.
        EXPECT_FALSE(rules->notDictionary || rules->subNotDictionary || rules->subNotMatchUser ||
                     rules->noRepeat || rules->noSequence || rules->minMustChange != 0)
            << node;
        for (const char* password : candidates) {
            const TPwdChangeReply got =
                SendPwdChange(*session, Record(kGroupAdmin, password), kMsgValidate, node, false);
            EXPECT_EQ(got.ok, RulesAllow(*rules, password, kGroupAdmin.name))
                << node << " " << password << ": " << got.errorText;
        }
    }
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
