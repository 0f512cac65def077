// Options > Status in korvane itself, offscreen, driven by its script against the simulator: the
// session status window shows the server's system, the logon and the server process, and its
// server button opens the process window with the owner's name.
#include "e2e/korvane/korvane_process.h"
#include "user_properties_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

// Collects, in event order, the second field of every "value" event whose first field is the given
// control name. Events with fewer than two fields are skipped, so a control that never reported
// gives an empty list.
std::vector<std::string> Values(const std::vector<HookEvent>& events, const std::string& name)
{
    std::vector<std::string> out;
    for (const HookEvent& e : EventsOf(events, "value"))
        if (e.size() > 1 && e[0] == name)
            out.push_back(e[1]);
    return out;
}

// The script opens the status window from the menu, reads three texts, and opens the server
// process window through its button. It reads two texts there and closes it, then closes the
// status window with OK; the one password is used for the logon.
TEST(KorvaneStatus, OptionsStatusShowsTheSessionAndOpensTheServerProcess)
{
    vek::test::KorvaneHarness korvane(vek::test::UserPropertiesFixture(false));
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "menu mnuOptStatus\n"
                                 "wait window frmVekSessionStatus\n"
                                 "values txtSystemName txtLogonName txtServerProcess\n"
                                 "open cmdPrptyServer\n"
                                 "wait window frmVekProcessPrpty\n"
                                 "values txtPid txtUserid\n"
                                 "click cmdClose\n"
                                 "click cmdOk\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    // On failure the failed steps are printed so the broken script line can be seen.
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty())
        << testing::PrintToString(EventsOf(run.events, "step-failed"));
    EXPECT_EQ(Values(run.events, "txtSystemName"), std::vector<std::string>{"\\HOME"});
    EXPECT_EQ(Values(run.events, "txtLogonName"), std::vector<std::string>{"SUPER.OPER"});
    EXPECT_EQ(Values(run.events, "txtServerProcess"), std::vector<std::string>{"\\HOME.$KV01"});
    // The process text is the server's descriptor followed by a number pair in parentheses, and
    // the user text is group and user padded to three digits with the logon name.
    EXPECT_EQ(Values(run.events, "txtPid"), std::vector<std::string>{"\\HOME.$KV01  (0,37)"});
    EXPECT_EQ(Values(run.events, "txtUserid"), std::vector<std::string>{"255,001  (SUPER.OPER)"});
    // An empty message list means no box appeared while either window was open.
    EXPECT_TRUE(EventsOf(run.events, "message").empty())
        << testing::PrintToString(EventsOf(run.events, "message"));
}

} // namespace
