// The product catalog end to end: the explorer and the product window over a session on the real
// libDavUvavX.so against the simulator's host. A catalog of more than two pages with a default
// id, lower-case and short ids; hosts whose pages never end (23, 42, 6009); globals over more
// than 60 settings, read and written back; a configuration file edited and applied, and one that
// another process changed after it was read, answered No and then Yes.
#include "client/catalog/ui/catalog_explorer.h"
#include "client/nsk/session_nsk_engine.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "e2e/session/road_fixture.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::catalog;
using vek::common::MessageAnswer;

// Builds n quoted JSON array items, each followed by a comma, so the result can be spliced in
// front of the next item. Globals(2) gives "VEKGLOBAL_SETTING0=VALUE0" and
// "VEKGLOBAL_SETTING1=VALUE1", both quoted and comma-ended.
std::string Globals(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "\"VEKGLOBAL_SETTING" + std::to_string(i) + "=VALUE" + std::to_string(i) + "\",";
    return out;
}

std::string Fixture()
{
    // The SYS2 catalog gets 61 globals spliced into its lines. On SYS3, codes 23, 42 and 6009 are
    // put in the endless mode that the page-limit test relies on. OTHER.CONFIG is marked as
    // touched after one read, which the conflict test needs.
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"nodes": ["\\SYS2", "\\SYS3"],
        "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255}],
        "catalog": {
          "systems": {
            "\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG", "default_id": "KV230A001",
                       "lines": ["CREATION=2026-01-01 09:00", "VEKGLOBAL_HOME=$SYSTEM.VEK",
                                 "INSTALL=KV230A001", "KV230A001_SUBVOLUME=$DATA.KVINST",
                                 "KV230A001_CONFIG=$DATA.KVINST.CONFIG",
                                 "KV230A001_INSTALL=2026-02-03",
                                 "KV230A001_PASSWORD_POLICY=$DATA.KVINST.POLICY",
                                 "install=pb110a002", "pb110a002_SUBVOLUME=$DATA.LOWER",
                                 "INSTALL=PC1", "PC1_SUBVOLUME=$DATA.SHORT"],
                       "generated_entries": 40},
            "\\SYS2": {"file": "\\SYS2.$DATA.VEKCAT.CATALOG", "default_id": "PA110A002",
                       "lines": [)" +
           Globals(61) + R"("CREATION=2025-05-05", "INSTALL=PA110A002"]},
            "\\SYS3": {"file": "\\SYS3.$DATA.VEKCAT.CATALOG",
                       "lines": ["INSTALL=PA100A001", "VEKGLOBAL_A=1", "VEKGLOBAL_B=2"]}},
          "files": {
            "$DATA.KVINST.CONFIG": {"lines": ["# the product's settings", "PORT=4000",
                                              "TRACE = OFF"]},
            "$DATA.KVINST.GWCONF": {"lines": ["GATEWAY 1", "GATEWAY 2", "GATEWAY 3"]},
            "$DATA.OTHER.CONFIG": {"lines": ["! kept", "LEVEL=1"], "touched_after_reads": 1},
            "$DATA.ENDLESS.CONFIG": {"lines": ["A=1"]}},
          "modes": [{"code": 23, "node": "\\SYS3", "mode": "endless"},
                    {"code": 42, "node": "\\SYS3", "mode": "endless"},
                    {"code": 6009, "node": "\\SYS3", "mode": "endless"}]}}})";
}

class CatalogE2e : public vek::test::RoadFixture {
protected:
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    void SetUp() override
    {
        // The session is started, connected and logged on before the engine is built on it. The
        // engine and the window's data folder both resolve to this fixture's home.
        Start(Fixture());
        Connect();
        Logon();
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        engine = std::make_unique<vek::nsk::SessionNskEngine>(*session,
                                                              [this] { return home.dataHome(); });
    }
    void TearDown() override
    {
        // The explorer is created without a parent, so the fixture owns it and must close and
        // delete it here.
        if (window) {
            window->close();
            delete window;
        }
        // The data-folder callback captures this fixture, so it is cleared before the fixture goes
        // away.
        vek::common::ui::SetCtxDataFolder({});
        RoadFixture::TearDown();
    }

    // The explorer on the catalog of `system`.
    vek::explorer::TVekShellNode* ShowCatalog(const QString& system)
    {
        window = ui::OpenCatalogAdministration(nullptr, nullptr, {engine.get(), {}, {}});
        // Opening a product is captured into opened instead of showing a window, so a test can
        // check the request.
        ui::CatalogHostOf(*window)->showProduct = [this](const ProductRequest& r) {
            opened.push_back(r);
        };
        vek::explorer::ExplorerModel& model = window->Model();
        model.Enumerate(model.Root());
        vek::explorer::TVekShellNode* node = vek::explorer::ChildByCaption(model.Root(), system);
        EXPECT_NE(node, nullptr);
        // When the system is missing, the failed expectation is recorded and callers stop at their
        // own ASSERT_NE on the result.
        if (!node)
            return nullptr;
        window->SelectTreeNode(node);
        model.Enumerate(node);
        // The catalog file is taken to be the system node's first child once that node is
        // enumerated.
        vek::explorer::TVekShellNode* file =
            node->Children()->Count() ? node->Children()->Get(0) : nullptr;
        EXPECT_NE(file, nullptr);
        if (file)
            window->SelectTreeNode(file);
        return file;
    }

    int Count(const std::string& code, const std::string& node) const
    {
        int n = 0;
        // Each recorded request reads "code node", and only exact matches count, so "23 \\HOME" is
        // not counted for \\SYS3.
        for (const std::string& r : Requests())
            n += r == code + " " + node ? 1 : 0;
        return n;
    }

    static std::vector<std::string> Lines(const vek::test::JsonLine& event)
    {
        std::vector<std::string> lines;
        // Reads "lines.0", "lines.1" and so on, and stops at the first index that is missing.
        for (int i = 0;; ++i) {
            const auto line = event.text("lines." + std::to_string(i));
            if (!line)
                return lines;
            lines.push_back(*line);
        }
    }

    std::unique_ptr<vek::nsk::SessionNskEngine> engine;
    vek::explorer::TfrmVekExplorer* window = nullptr;
    std::vector<ProductRequest> opened;
};

TEST_F(CatalogE2e, TheExplorerReadsACatalogOfSeveralPages)
{
    vek::explorer::TVekShellNode* file = ShowCatalog("\\HOME");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Caption, "$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(Count("23", "\\HOME"), 3) << "133 lines come in three pages";
    const vek::explorer::ExplorerListModel& list = window->ListModel();
    // Rows: KV230A001, pb110a002, PC1 and the 40 generated entries, so 3 + 40 = 43.
    ASSERT_EQ(list.rowCount(), 43);
    EXPECT_EQ(list.NodeAt(0)->Caption, "KV230A001"); // sorted by id
    EXPECT_EQ(list.NodeAt(0)->ImageIndex, kImageDefaultEntry);
    EXPECT_EQ(list.index(0, 4).data().toString(), "$DATA.KVINST");
    const int lower = list.FindCaption("pb110a002");
    ASSERT_GE(lower, 0);
    EXPECT_EQ(list.index(lower, 4).data().toString(), "$DATA.LOWER");
    const int shortId = list.FindCaption("PC1");
    ASSERT_GE(shortId, 0);
    // Records belong to the id of their first nine characters, which a short id never is.
    EXPECT_EQ(list.index(shortId, 2).data().toString(), "");
    EXPECT_EQ(list.index(shortId, 4).data().toString(), "");
    // Every generated entry got its two records, across the page boundaries.
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString id = list.NodeAt(row)->Caption;
        // startsWith is case-sensitive, so the lower-case pb110a002 is skipped. PC1 is skipped by
        // its length. That leaves the generated ids.
        if (id.startsWith("P") && id.size() == 9) {
            EXPECT_FALSE(list.index(row, 5).data().toString().isEmpty()) << row;
        }
    }

    list.NodeAt(0)->OpenItem(nullptr, list.NodeAt(0));
    ASSERT_EQ(opened.size(), 1u);
    // KV230A001 has four records: SUBVOLUME, CONFIG, INSTALL and PASSWORD_POLICY.
    EXPECT_EQ(opened[0].records->size(), 4u);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(CatalogE2e, PagesThatNeverEndAreNotFollowed)
{
    vek::explorer::TVekShellNode* file = ShowCatalog("\\SYS3");
    ASSERT_NE(file, nullptr);
    // The endless catalog pages are followed for two requests only, and its one INSTALL line gives
    // one row.
    EXPECT_EQ(Count("23", "\\SYS3"), 2);
    EXPECT_EQ(window->ListModel().rowCount(), 1);

    vek::common::window::PropertySheet sheet;
    CatalogProduct product(*engine, sheet);
    product.LoadProductProperties(ProductMode::Global, nullptr, "$DATA.VEKCAT.CATALOG", "\\SYS3");
    EXPECT_EQ(Count("42", "\\SYS3"), 2);
    // The two rows are VEKGLOBAL_A and VEKGLOBAL_B.
    EXPECT_EQ(product.Config().DataRows().size(), 2u);

    const CatalogRecords records = {"PA100A001_CONFIG=$DATA.ENDLESS.CONFIG"};
    product.LoadProductProperties(ProductMode::Entry, &records, "$DATA.VEKCAT.CATALOG", "\\SYS3");
    EXPECT_EQ(Count("6009", "\\SYS3"), 1) << "a page of nothing ends the read";
}

TEST_F(CatalogE2e, GlobalSettingsOverSeveralPagesAreReadOnceAndWrittenBack)
{
    vek::common::window::PropertySheet sheet;
    CatalogProduct product(*engine, sheet);
    const CatalogRecords globals = {"CREATION=2025-05-05"};
    product.LoadProductProperties(ProductMode::Global, &globals, "$DATA.VEKCAT.CATALOG", "\\SYS2");
    EXPECT_EQ(Count("42", "\\SYS2"), 2);
    const std::vector<GridRow> rows = product.Config().DataRows();
    // Sixty-one globals are spliced into the fixture, and 61 rows means none was lost or doubled
    // across the two pages of code 42.
    ASSERT_EQ(rows.size(), 61u) << "the repeated 60th setting is taken once";
    EXPECT_EQ(rows[59].name, "SETTING59");
    EXPECT_EQ(rows[60].name, "SETTING60");
    EXPECT_EQ(product.General().DataRows()[2].data, "PA110A002");

    product.Modify(0, "CHANGED");
    EXPECT_TRUE(product.Ok());
    // Ok writes the globals back in two requests of code 24. All 61 lines are written, and only
    // the first value is changed.
    EXPECT_EQ(Count("24", "\\SYS2"), 2);
    const auto written = Events("globals_written");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text("file"), "\\SYS2.$DATA.VEKCAT.CATALOG");
    const std::vector<std::string> lines = Lines(written[0]);
    ASSERT_EQ(lines.size(), 61u);
    EXPECT_EQ(lines[0], "VEKGLOBAL_SETTING0=CHANGED");
    EXPECT_EQ(lines[60], "VEKGLOBAL_SETTING60=VALUE60");
}

TEST_F(CatalogE2e, TheConfigurationIsEditedAndWrittenWithItsStamp)
{
    vek::common::window::PropertySheet sheet;
    CatalogProduct product(*engine, sheet);
    const CatalogRecords records = {"KV230A001_SUBVOLUME=$DATA.KVINST",
                                    "KV230A001_CONFIG=$DATA.KVINST.CONFIG"};
    product.LoadProductProperties(ProductMode::Entry, &records, "$DATA.VEKCAT.CATALOG", "\\HOME");
    EXPECT_FALSE(product.ReadOnly());
    EXPECT_EQ(product.GatewayLines().size(), 3u);
    product.Add("LOG", "$DATA.KVLOG");
    EXPECT_TRUE(product.Apply());
    auto written = Events("config_written");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text("checked"), "true");
    // "TRACE = OFF" comes back as "TRACE=OFF", so the written file holds the spaced line rewritten
    // without its spaces.
    EXPECT_EQ(Lines(written[0]), (std::vector<std::string>{"# the product's settings", "PORT=4000",
                                                           "TRACE=OFF", "LOG=$DATA.KVLOG"}));
    // A second Apply checks against the stamp the first one got back.
    product.Delete(0);
    EXPECT_TRUE(product.Apply());
    written = Events("config_written");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].text("checked"), "true");
    EXPECT_TRUE(Events("config_conflict").empty());
}

TEST_F(CatalogE2e, AFileChangedByAnotherProcessIsOverwrittenOnlyAfterYes)
{
    vek::common::window::PropertySheet sheet;
    CatalogProduct product(*engine, sheet);
    const CatalogRecords records = {"PA110A002_CONFIG=$DATA.OTHER.CONFIG"};
    product.LoadProductProperties(ProductMode::Entry, &records, "$DATA.VEKCAT.CATALOG", "\\HOME");
    product.Add("LEVEL2", "2");

    // OTHER.CONFIG changes after its first read, so Apply finds a conflict and asks the scripted
    // question.
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(product.Apply());
    EXPECT_TRUE(product.ApplyEnabled());
    EXPECT_EQ(Events("config_conflict").size(), 1u);
    EXPECT_TRUE(Events("config_written").empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, kOverwriteQuestion);
    // After No, nothing is written, Apply stays enabled and the busy state is released.
    EXPECT_FALSE(busy.IsBusy());

    messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(product.Apply());
    const auto written = Events("config_written");
    ASSERT_EQ(written.size(), 1u);
    // After Yes, the write goes ahead without the stamp check, and Apply is disabled again.
    EXPECT_EQ(written[0].text("checked"), "false");
    EXPECT_EQ(Lines(written[0]), (std::vector<std::string>{"! kept", "LEVEL=1", "LEVEL2=2"}));
    EXPECT_FALSE(product.ApplyEnabled());
}

} // namespace
