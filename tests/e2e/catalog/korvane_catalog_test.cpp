// Options > Catalog in korvane itself, offscreen, driven by its script against the simulator:
// the explorer opens on the network's systems, a system shows its catalog file and the file its
// entries, read from the host page by page; the grid-lines switch is stored in the running
// session; File > Print of a catalog's entries can always go to a PDF file.
#include "e2e/korvane/korvane_process.h"
#include "platform/registry_store.h"
#include "support/korvane_session.h"
#include "support/print_fakes.h"

#include <filesystem>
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

// Print, whatever printers the machine has: the print dialog offers the PDF file after them, OK
// writes the listing there (in the home folder, which has no documents folder) and says nothing.
TEST(KorvaneCatalog, FilePrintWritesTheEntriesToThePdfFileTheDialogOffers)
{
    vek::test::KorvaneHarness korvane(kFixture);
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "menu mnuOptCatalog\n"
                                 "wait idle lvDetails\n"
                                 "select tvMain \\HOME\n"
                                 "select tvMain $DATA.VEKCAT.CATALOG\n"
                                 "menu tbbPrint\n"
                                 "wait window frmVekPrintDlg\n"
                                 "key cboPrnNm End\n"
                                 "click cmdOK\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty())
        << testing::PrintToString(EventsOf(run.events, "step-failed"));
    EXPECT_TRUE(EventsOf(run.events, "message").empty())
        << testing::PrintToString(EventsOf(run.events, "message"));
    std::vector<std::filesystem::path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(korvane.home.root()))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    ASSERT_EQ(pdfs.size(), 1u);
    const QString text = vek::test::PdfText(QString::fromStdString(pdfs[0].string()));
    EXPECT_TRUE(text.contains("KV230A001")) << text.toStdString();
}

} // namespace
