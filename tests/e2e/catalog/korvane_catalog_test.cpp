// Options > Catalog in korvane itself, offscreen, driven by its script against the simulator:
// the explorer opens on the network's systems, a system shows its catalog file and the file its
// entries, read from the host page by page; the grid-lines switch is stored in the running
// session.
#include "e2e/korvane/korvane_process.h"
#include "platform/registry_store.h"
#include "support/korvane_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
           "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
                      "admin_level": 2}],
           "catalog": {"systems": {"\\HOME": {
               "file": "\\HOME.$DATA.VEKCAT.CATALOG", "default_id": "KV230A001",
               "lines": ["INSTALL=KV230A001", "KV230A001_SUBVOLUME=$DATA.KVINST",
                         "KV230A001_INSTALL=2026-02-03"],
               "generated_entries": 30}}}}})";

TEST(KorvaneCatalog, OptionsCatalogShowsTheEntriesOfASystemsCatalog)
{
    vek::test::KorvaneHarness korvane(kFixture);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "menu mnuOptCatalog\n"
                                 "wait idle lvDetails\n"
                                 "rows lvDetails\n"
                                 "select tvMain \\HOME\n"
                                 "rows lvDetails\n"
                                 "select tvMain $DATA.VEKCAT.CATALOG\n"
                                 "rows lvDetails\n"
                                 "click mnuViewGridlines\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty())
        << testing::PrintToString(EventsOf(run.events, "step-failed"));
    const std::vector<HookEvent> rows = EventsOf(run.events, "row");
    ASSERT_EQ(rows.size(), 2u + 1u + 31u);
    EXPECT_EQ(rows[0], (HookEvent{"lvDetails", "\\HOME", ""}));
    EXPECT_EQ(rows[1], (HookEvent{"lvDetails", "\\SYS2", ""}));
    EXPECT_EQ(rows[2], (HookEvent{"lvDetails", "$DATA.VEKCAT.CATALOG", ""}));
    EXPECT_EQ(rows[3], (HookEvent{"lvDetails", "KV230A001", "VEK Korvane", "2.30"}));

    // The grid-lines switch went to the running session.
    const auto session = vek::platform::RegistryStore::openUser().openKey(
        std::string(vek::test::kKorvaneVersionKey) + "\\Sessions\\Demo");
    ASSERT_TRUE(session.has_value());
    const auto grid = session->value("GridLines_CT");
    ASSERT_TRUE(grid.has_value());
    EXPECT_EQ(std::string(grid->data.begin(), grid->data.end()), "TRUE");

    std::vector<int> catalog;
    for (const vek::test::HostRequest& r : korvane.Requests())
        if (r.code == 31 || r.code == 23)
            catalog.push_back(r.code);
    EXPECT_EQ(catalog, (std::vector<int>{31, 23, 23}));
}

} // namespace
