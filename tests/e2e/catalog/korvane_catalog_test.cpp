// Options > Catalog in korvane itself, offscreen, driven by its script against the simulator:
// the explorer opens on the network's systems, a system shows its catalog file and the file its
// entries, read from the host page by page; the grid-lines switch is stored in the running
// session; File > Print of a catalog's entries can always go to a PDF file.
#include "e2e/korvane/korvane_process.h"
#include "platform/registry/registry_store.h"
#include "support/korvane_session.h"
#include "support/print_fakes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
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

std::vector<std::filesystem::path> PdfFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> pdfs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path());
    return pdfs;
}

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
    const auto session = vek::platform::RegistryStore::OpenUser().OpenKey(
        std::string(vek::test::kKorvaneVersionKey) + "\\Sessions\\Demo");
    ASSERT_TRUE(session.has_value());
    const auto grid = session->Value("GridLines_CT");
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
    const std::vector<std::filesystem::path> pdfs = PdfFilesIn(korvane.home.root());
    ASSERT_EQ(pdfs.size(), 1u);
    const QString text = vek::test::PdfText(QString::fromStdString(pdfs[0].string()));
    EXPECT_TRUE(text.contains("KV230A001")) << text.toStdString();
}

// The listing goes to a PDF file named after the catalog file, in the fixed-pitch font: each
// column starts where it starts on every row, and the page number stands at the page's foot. A
// second print to the same file asks before replacing it, and No keeps the first one.
TEST(KorvaneCatalog, FilePrintListsInFixedColumnsAndAsksBeforeReplacingTheFile)
{
    vek::test::KorvaneHarness korvane(kFixture);
    const std::string print = "menu tbbPrint\n"
                              "wait window frmVekPrintDlg\n"
                              "key cboPrnNm End\n"
                              "click cmdOK\n";
    const auto run = korvane.Run("answer No Print\n"
                                 "logon SUPER.OPER\n"
                                 "menu mnuOptCatalog\n"
                                 "wait idle lvDetails\n"
                                 "select tvMain \\HOME\n"
                                 "select tvMain $DATA.VEKCAT.CATALOG\n" +
                                     print + print + "click cmdCancel\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty())
        << testing::PrintToString(EventsOf(run.events, "step-failed"));
    const std::vector<std::filesystem::path> pdfs = PdfFilesIn(korvane.home.root());
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string name = pdfs[0].filename().string();
    EXPECT_NE(name.find("_HOME.$DATA.VEKCAT.CATALOG"), std::string::npos) << name;
    const std::vector<HookEvent> messages = EventsOf(run.events, "message");
    ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
    // The transcript writes a line end as \n.
    const std::string question = pdfs[0].string() + " already exists.\\nDo you want to replace it?";
    EXPECT_EQ(messages[0],
              (HookEvent{"Print", question, "question", "yes-no-default-no", "No", "scripted"}));

    const std::vector<vek::test::PdfPage> pages =
        vek::test::PdfWords(QString::fromStdString(pdfs[0].string()));
    ASSERT_EQ(pages.size(), 1u);
    // The rows by their first word, the catalog's entries: where their later columns start.
    std::map<double, std::vector<vek::test::PdfWord>> lines;
    for (const vek::test::PdfWord& word : pages[0].words)
        lines[std::round(word.box.top())].push_back(word);
    std::vector<double> installs;
    std::vector<double> subvolumes;
    double footer = -1;
    for (const auto& [top, words] : lines) {
        if (words.front().text == "Page:")
            footer = words.front().box.bottom();
        for (const vek::test::PdfWord& word : words) {
            if (word.text.startsWith("2026-"))
                installs.push_back(word.box.left());
            if (word.text.startsWith("$DATA."))
                subvolumes.push_back(word.box.left());
        }
    }
    ASSERT_EQ(installs.size(), 31u);
    ASSERT_EQ(subvolumes.size(), 31u);
    for (const std::vector<double>* column : {&installs, &subvolumes}) {
        const auto [low, high] = std::minmax_element(column->begin(), column->end());
        EXPECT_LT(*high - *low, 0.5) << "a column starts at " << *low << " and at " << *high;
    }
    // The foot of a letter page, inside its half-inch margin.
    EXPECT_GT(footer, pages[0].size.height() - 36 - 14) << footer;
    EXPECT_LE(footer, pages[0].size.height() - 36 + 1) << footer;
}

} // namespace
