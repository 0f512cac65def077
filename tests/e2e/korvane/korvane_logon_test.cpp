// korvane's logon attempts end to end: the scripted logon dialog answers with the passwords on
// standard input, the host decides, and the program either shows the wizard or ends after at
// most three attempts without asking the host for anything more.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kLogonHost =
    R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
           "users": [{"name": "SUPER.OPER", "password": "homepw", "admin_level": 2},
                     {"name": "FROZEN.USER", "password": "frozenpw", "logon_status": 48,
                      "logon_text": "User FROZEN.USER is frozen on \\HOME"},
                     {"name": "MUTE.USER", "password": "mutepw", "logon_status": 48},
                     {"name": "NOTED.USER", "password": "notedpw", "logon_status": 26,
                      "logon_text": "Your password expires in 3 days"},
                     {"name": "STALE.USER", "password": "stalepw", "expired": true}]}})";

struct LogonCase {
    const char* name;
    const char* user;
    std::vector<std::string> secrets;     // one per logon dialog, then the prompts' answers
    const char* script;                   // lines after the logon line
    int dialogs;                          // logon dialogs shown (the last one may be cancelled)
    std::vector<std::string> logonErrors; // texts of the "Logon Error" boxes, in order
    int logonRequests;
    bool wizard;
};

void PrintTo(const LogonCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* kThreeAttempts =
    "The logon did not succeed in three attempts, so VEK Korvane ends.";

class KorvaneLogon : public ::testing::TestWithParam<LogonCase> {};

TEST_P(KorvaneLogon, AttemptsMessagesAndRequests)
{
    const LogonCase& c = GetParam();
    vek::test::KorvaneHarness korvane(kLogonHost);
    const auto run = korvane.Run("logon " + std::string(c.user) + "\n" + c.script, c.secrets);
    ASSERT_EQ(run.status, 0);

    EXPECT_EQ(static_cast<int>(EventsOf(run.events, "logon-dialog").size()), c.dialogs);
    std::vector<std::string> errors;
    const auto messages = EventsOf(run.events, "message");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const HookEvent& m = messages[i];
        ASSERT_GE(m.size(), 6u);
        EXPECT_EQ(m[2], "error");
        EXPECT_EQ(m[3], "ok");
        if (c.dialogs == 3 && i + 1 == messages.size()) {
            // After the third failed attempt the program says why it ends.
            EXPECT_EQ(m[0], "VEK Korvane");
            EXPECT_EQ(m[1], kThreeAttempts);
            continue;
        }
        EXPECT_EQ(m[0], "Logon Error") << "no other box: " << m[1];
        errors.push_back(m[1]);
    }
    EXPECT_EQ(errors, c.logonErrors);
    for (const HookEvent& p : EventsOf(run.events, "prompt"))
        EXPECT_EQ(p.back(), "scripted") << "an unexpected prompt: " << p[0];
    EXPECT_EQ(EventsOf(run.events, "wizard-shown").size(), c.wizard ? 1u : 0u);

    const std::vector<int> codes = korvane.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), c.logonRequests);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2), 0) << "never a logoff";
    if (!c.wizard) {
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.back(), 1) << "nothing is asked after the last refused logon";
    } else {
        EXPECT_NE(std::find(codes.begin(), codes.end(), 7006), codes.end());
    }
}

const char* const kInvalid = "Invalid user name or password";

INSTANTIATE_TEST_SUITE_P(
    Cases, KorvaneLogon,
    ::testing::Values(
        // A fourth password that would be right is never asked for.
        LogonCase{"ThreeWrongPasswordsEndTheProgram",
                  "SUPER.OPER",
                  {"wrong1", "wrong2", "wrong3", "homepw"},
                  "",
                  3,
                  {kInvalid, kInvalid, kInvalid},
                  3,
                  false},
        LogonCase{
            "SecondAttemptLogsOn", "SUPER.OPER", {"wrong1", "homepw"}, "", 2, {kInvalid}, 2, true},
        LogonCase{"CancelAfterARefusalEndsTheProgram",
                  "SUPER.OPER",
                  {"wrong1"},
                  "",
                  2,
                  {kInvalid},
                  1,
                  false},
        // Refused by the host with its own reason: that reason, as the host wrote it.
        LogonCase{"RefusedLogonShowsTheHostsText",
                  "FROZEN.USER",
                  {"frozenpw"},
                  "",
                  2,
                  {"User FROZEN.USER is frozen on \\HOME"},
                  1,
                  false},
        LogonCase{"RefusedWithoutATextShowsTheUnknownError",
                  "MUTE.USER",
                  {"mutepw"},
                  "",
                  2,
                  {"Unknown error event occurred"},
                  1,
                  false},
        // Status 26 logs on, and its text is still shown as a logon error.
        LogonCase{"LoggedOnWithAMessage",
                  "NOTED.USER",
                  {"notedpw"},
                  "",
                  1,
                  {"Your password expires in 3 days"},
                  1,
                  true},
        // An expired own password: the change-password prompt's answer goes with a second
        // logon request.
        LogonCase{"ExpiredPasswordIsChangedAtLogon",
                  "STALE.USER",
                  {"stalepw", "freshpw"},
                  "prompt new-password\n",
                  1,
                  {},
                  2,
                  true}),
    [](const ::testing::TestParamInfo<LogonCase>& param) { return param.param.name; });

// The host goes away during the logon of the first attempt: its box is shown, no quit follows,
// and the next attempt logs on over a new connection.
TEST(KorvaneLogonRoad, ADroppedConnectionLeadsToTheNextAttempt)
{
    std::string fixture = kLogonHost;
    fixture.insert(1, R"("faults": [{"service": 17, "nth": 2, "action": "drop", "conn": 1}], )");
    vek::test::KorvaneHarness korvane(fixture);
    const auto run = korvane.Run("logon SUPER.OPER\n", {"homepw", "homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(EventsOf(run.events, "logon-dialog").size(), 2u);
    const auto messages = EventsOf(run.events, "message");
    ASSERT_EQ(messages.size(), 1u) << "the dropped connection's reason, once";
    EXPECT_EQ(messages[0][2], "error");
    EXPECT_EQ(EventsOf(run.events, "wizard-shown").size(), 1u);
    const std::vector<int> codes = korvane.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 1), 1)
        << "the first logon went down with its connection, the second reached the host";
    EXPECT_NE(std::find(codes.begin(), codes.end(), 7006), codes.end());
}

} // namespace
