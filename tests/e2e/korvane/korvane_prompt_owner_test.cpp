// korvane's logon prompts belong to the window they serve: run by its script against the
// simulator, with the program's own remote-logon and change-password dialogs shown and answered,
// each names as owner, and as the window it is transient for (WM_TRANSIENT_FOR, which the window
// manager keeps it above), the window whose request the node refused.
#include "e2e/korvane/korvane_process.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

// \SYS2 wants a logon of its own; on \SYS3 the password has expired.
constexpr const char* kHost = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2", "\\SYS3"], "min_password_length": 3,
           "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
                      "admin_level": 2,
                      "nodes": {"\\SYS2": {"password": "nodepw2", "logon": true},
                                "\\SYS3": {"password": "homepw", "expired": true}}}]}})";

// To the verify page with the systems checked and a generated password.
std::string VerifyOn(const std::string& systems)
{
    return "check chklstSystem " + systems +
           "\n"
           "click cmdNext\n"
           "wait page wipgPwd\n"
           "click cmdNext\n"
           "wait page wipgConfirm\n"
           "click cmdNext\n"
           "wait page wipgVerify\n";
}

struct PromptCase {
    const char* name;
    std::string script;
    std::vector<std::string> secrets;
    std::vector<HookEvent> shown; // kind, owner, transient for
};

void PrintTo(const PromptCase& c, std::ostream* os)
{
    *os << c.name;
}

class KorvanePromptOwner : public ::testing::TestWithParam<PromptCase> {};

TEST_P(KorvanePromptOwner, ThePromptIsADialogOfTheWindowItServes)
{
    const PromptCase& c = GetParam();
    vek::test::KorvaneHarness korvane(kHost);
    const auto run = korvane.Run("logon SUPER.OPER\n" + c.script, c.secrets);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_EQ(EventsOf(run.events, "prompt-window"), c.shown);
    for (const HookEvent& prompt : EventsOf(run.events, "prompt")) {
        ASSERT_GE(prompt.size(), 5u);
        EXPECT_EQ(prompt[4], "Ok") << prompt[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, KorvanePromptOwner,
    ::testing::Values(PromptCase{"RemoteLogonFromTheWizard",
                                 "prompt remote-logon \\SYS2\n" + VerifyOn("\\SYS2"),
                                 {"homepw", "nodepw2"},
                                 {{"remote-logon", "frmVekKorvaneMain", "frmVekKorvaneMain"}}},
                      PromptCase{"ExpiredPasswordFromTheWizard",
                                 "prompt new-password\n" + VerifyOn("\\SYS3"),
                                 {"homepw", "fresh3"},
                                 {{"new-password", "frmVekKorvaneMain", "frmVekKorvaneMain"}}},
                      PromptCase{"RemoteLogonFromSelectId",
                                 "prompt remote-logon \\SYS2\n"
                                 "open cmdUser\n"
                                 "wait item lvDetails \\SYS2\n"
                                 "select lvDetails \\SYS2\n"
                                 "menu actProperties\n"
                                 "wait window frmVekNskSystemPrpty\n"
                                 "key txtSystem Escape\n"
                                 "wait window frmVekDlgUserOpen\n"
                                 "click cmdCancel\n",
                                 {"homepw", "nodepw2"},
                                 {{"remote-logon", "frmVekDlgUserOpen", "frmVekDlgUserOpen"}}}),
    [](const ::testing::TestParamInfo<PromptCase>& row) { return row.param.name; });

} // namespace
