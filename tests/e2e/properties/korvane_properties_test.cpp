// The system property window in korvane, end to end: bin/korvane run by its script against the
// simulator opens "Select ID", asks a system for its properties through the dialog's Properties
// action, reads the window the program registered and closes it with Esc.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255, "admin_level": 2}],
    "directory": {"groups": [{"name": "SUPER", "number": 255}]},
    "files": {"systems": {"\\HOME": {"properties": {"expand": "7", "release": "L21.06",
                                                    "system_number": "4711",
                                                    "sysnn": "$SYSTEM.SYS07"}}}}}})";

TEST(KorvaneProperties, SelectIdsPropertiesActionShowsTheSystemWindow)
{
    vek::test::KorvaneHarness korvane(kFixture);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "open cmdUser\n"
                                 "wait idle lvDetails\n"
                                 "menu actProperties\n" // \HOME, the current row
                                 "wait window frmVekNskSystemPrpty\n"
                                 "values txtSystem txtExpandNumber txtCurrentSysNn "
                                 "txtSystemNumber txtSoftwareRelease\n"
                                 "key txtSystem Escape\n"
                                 "wait window frmVekDlgUserOpen\n"
                                 "click cmdCancel\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty());
    EXPECT_EQ(EventsOf(run.events, "value"),
              (std::vector<HookEvent>{{"txtSystem", "\\HOME"},
                                      {"txtExpandNumber", "7"},
                                      {"txtCurrentSysNn", "$SYSTEM.SYS07"},
                                      {"txtSystemNumber", "4711"},
                                      {"txtSoftwareRelease", "L21.06"}}));
    const std::vector<int> codes = korvane.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 6031), 1);
}

} // namespace
