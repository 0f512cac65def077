// "Select ID" in korvane's wizard, end to end: bin/korvane run by its script against the
// simulator picks the target user in the dialog by keyboard and changes that user's password; a
// group administrator sees only the own group's aliases.
#include "e2e/korvane/korvane_process.h"
#include "e2e/korvane/wizard_target.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

using vek::test::kWizardTargetFixture;

constexpr const char* kNewPassword = "Kv7new";

// The password page to the progress page for the checked \HOME, the new password typed.
const std::string kChange = "check chklstSystem \\HOME\n"
                            "click cmdNext\n"
                            "wait page wipgPwd\n"
                            "uncheck chkPwdVerify\n"
                            "uncheck chkGenerate\n"
                            "secret txtNew\n"
                            "secret txtConfirm\n"
                            "click cmdNext\n"
                            "wait page wipgConfirm\n"
                            "click cmdNext\n"
                            "wait page wipgProgress\n"
                            "rows lvProgress\n";

std::vector<std::string> Changed(const vek::test::KorvaneHarness& korvane)
{
    std::vector<std::string> changed;
    for (const vek::test::JsonLine& line : korvane.sim->records())
        if (line.text("event") == "password_changed")
            changed.push_back(line.text("node").value_or("") + " " +
                              line.text("user").value_or(""));
    return changed;
}

TEST(KorvaneSelectId, ASuperAdministratorPicksAnotherUserAndChangesItsPassword)
{
    vek::test::KorvaneHarness korvane(kWizardTargetFixture);
    const auto run =
        korvane.Run(std::string("logon SUPER.OPER\n") + vek::test::kSelectPlainUser + kChange,
                    {"homepw", kNewPassword, kNewPassword});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_EQ(EventsOf(run.events, "row"),
              (std::vector<HookEvent>{{"lvProgress", "\\HOME", "Success",
                                       "Password of PLAIN.USER changed on \\HOME"}}));
    EXPECT_EQ(Changed(korvane), std::vector<std::string>{"\\HOME PLAIN.USER"});
    // The dialog browsed the systems, the groups and GRP's members; it resolved the choice.
    std::vector<int> codes;
    for (const int code : korvane.Codes())
        if (code == 6002 || code == 51 || code == 56 || code == 34 || code == 6032)
            codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<int>{6002, 6002, 51, 56, 6032, 34}));
}

TEST(KorvaneSelectId, AGroupAdministratorSeesTheOwnGroupsAliasesOnly)
{
    vek::test::KorvaneHarness korvane(kWizardTargetFixture);
    // Without the group filter ALIAS0001 would come first.
    const auto run = korvane.Run("logon GRP.ADMIN\n"
                                 "open cmdUser\n"
                                 "wait idle lvDetails\n"
                                 "key lvDetails Return\n" // \HOME
                                 "wait idle lvDetails\n"
                                 "key lvDetails Return\n" // Aliases
                                 "wait idle lvDetails\n"
                                 "key lvDetails Return\n" // the first alias: OK
                                     + kChange,
                                 {"adminpw", kNewPassword, kNewPassword});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_EQ(Changed(korvane), std::vector<std::string>{"\\HOME JOHN.SMITH-2"});
}

} // namespace
