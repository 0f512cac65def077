// A page cut on its way, end to end: for every paged reader of the trees and the catalog, the
// simulator cuts one reply inside its entries while its count still names them all. The page is
// a failed request: its error is shown, the paging ends there, nothing of it is listed, and
// nothing is kept as the whole list, so the next load asks the host again.
#include "client/catalog/catalog_messages.h"
#include "client/catalog/catalog_product.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/session/cache/cache_database.h"
#include "common/window/property_sheet.h"
#include "road_fixture.h"

#include <QBuffer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace vek;
using nsk::TUserListClass;

constexpr const char* kHost = R"("nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
    "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 1,
               "admin_level": 2}],
    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "ADMIN1", "number": 7},
                 {"name": "OPS", "number": 20}, {"name": "DEV", "number": 30}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255},
                {"name": "SUPER.MGR", "group": 255, "user": 2}],
      "alias_count": 300},
    "files": {"systems": {"\\HOME": {"volume_count": 5, "volumes": {"$DATA": {
        "subvolume_count": 5, "subvolumes": {"SUB": {"file_count": 5,
        "files": [{"name": "BIG", "code": 0, "contents_size": 20000}]}}}}}}},
    "catalog": {
      "systems": {"\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG",
                             "lines": ["VEKGLOBAL_A=1", "VEKGLOBAL_B=2", "VEKGLOBAL_C=3",
                                       "INSTALL=KV230A001", "KV230A001_SUBVOLUME=$DATA.KV"]}},
      "files": {"$DATA.KV.CONFIG": {"lines": ["PORT=4000", "TRACE=OFF", "LEVEL=2"]}}})";

class CutPage : public test::RoadFixture {
public:
    void Open(int code, int nth, std::size_t bytes)
    {
        Start(std::string(R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
          "host": {"faults": [{"code": )") +
              std::to_string(code) + R"(, "nth": )" + std::to_string(nth) + R"(, "short": )" +
              std::to_string(bytes) + "}], " + kHost + "}}");
        Connect();
        Logon();
        std::filesystem::create_directories(home.dataHome());
        engine =
            std::make_unique<nsk::SessionNskEngine>(*session, [this] { return home.dataHome(); });
        cache = std::make_unique<session::TdmVekCache>([this] { return home.dataHome(); },
                                                       "korvane", messages);
        ASSERT_TRUE(cache->OpenCacheDatabase());
        ASSERT_TRUE(cache->EnsureCacheTables());
    }
    std::size_t Sent(int code) const
    {
        const auto all = Requests();
        const std::string prefix = std::to_string(code) + " ";
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](const auto& r) { return r.rfind(prefix, 0) == 0; }));
    }

    std::size_t Users(TUserListClass list, std::uint32_t group = 0, std::string caption = {})
    {
        nsk::TUserListScope scope;
        scope.list = list;
        scope.appSessionId = 1;
        scope.node = "\\HOME";
        scope.group = group;
        scope.caption = std::move(caption);
        nsk::SessionUserHost host(*session);
        const nsk::TUserListLoad load =
            nsk::LoadUserList(scope, false, cache->Connection(), host, options);
        EXPECT_FALSE(load.complete && load.fromCache) << "the cut list was kept as whole";
        return load.children.size();
    }
    // The children of the file node at `path`, loaded anew.
    std::size_t Files(std::initializer_list<const char*> path)
    {
        nsk::TVekNskMyFiles root(engine.get());
        root.LoadChildren();
        nsk::TVekNsk* node = &root;
        for (const char* caption : path) {
            nsk::TVekNsk* next = nullptr;
            for (auto& item : node->Children.Items())
                if (item->Node()->Caption == caption)
                    next = item->Node();
            EXPECT_NE(next, nullptr) << caption;
            if (next == nullptr)
                return 0;
            if (auto* sub = dynamic_cast<nsk::TVekNskSubvolume*>(next))
                sub->FileCodeFilter = -1;
            next->LoadChildren();
            node = next;
        }
        return static_cast<std::size_t>(node->Children.Count());
    }
    // The bytes a read of the file's contents keeps: none unless every page was read.
    std::size_t Contents(const std::string& name)
    {
        nsk::TVekNskFileDetail detail;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        bool text = false;
        return nsk::DownloadNskFile(*engine, name, detail, out, text)
                   ? static_cast<std::size_t>(out.data().size())
                   : 0;
    }
    std::size_t ConfigLines()
    {
        common::window::PropertySheet sheet;
        catalog::CatalogProduct product(*engine, sheet);
        stamp = product.ReadHostFilePages(catalog::HostFileTarget::ConfigGrid, "\\HOME", true, 0,
                                          "$DATA.KV.CONFIG");
        return product.Config().DataRows().size();
    }

    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<session::TdmVekCache> cache;
    nsk::TNskBrowseOptions options;
    catalog::HostStamp stamp{}; // of the last configuration read; zero leaves it read-only
};

TEST_F(CutPage, EveryPagedReaderFailsACutPageAndKeepsNothingAsWhole)
{
    const struct {
        int code;
        int nth;           // the page cut
        std::size_t bytes; // what arrives of it: its head and part of its entries
        std::size_t listed;
        std::function<std::size_t(CutPage&)> load;
    } readers[] = {
        {37, 2, 30 + 48 * 5 + 10, 250, [](CutPage& t) { return t.Users(TUserListClass::Aliases); }},
        {51, 1, 30 + 48 + 10, 0, [](CutPage& t) { return t.Users(TUserListClass::Users); }},
        {56, 1, 34 + 48 + 10, 0,
         [](CutPage& t) { return t.Users(TUserListClass::UserGroup, 255, "SUPER"); }},
        {6003, 1, 26 + 10 * 2 + 5, 0, [](CutPage& t) { return t.Files({"\\HOME"}); }},
        {6004, 1, 26 + 10 * 2 + 5, 0,
         [](CutPage& t) {
             return t.Files({"\\HOME", "$DATA"});
         }},
        {6021, 1, 28 + 44 + 10, 0,
         [](CutPage& t) {
             return t.Files({"\\HOME", "$DATA", "SUB"});
         }},
        {23, 1, 86 + 256 + 10, 0,
         [](CutPage& t) { return catalog::ReadCatalogPages(*t.engine, "\\HOME").lines.size(); }},
        {42, 1, 86 + 256 + 10, 0,
         [](CutPage& t) {
             return catalog::ReadCatalogGlobalPages(*t.engine, "\\HOME",
                                                    "\\HOME.$DATA.VEKCAT.CATALOG")
                 .lines.size();
         }},
        {6009, 1, 38 + 256 + 10, 0, [](CutPage& t) { return t.ConfigLines(); }},
        {6034, 2, 38 + 100, 0, [](CutPage& t) { return t.Contents("\\HOME.$DATA.SUB.BIG"); }},
    };
    for (const auto& r : readers) {
        const std::string what = std::to_string(r.code);
        Open(r.code, r.nth, r.bytes);
        EXPECT_EQ(r.load(*this), r.listed) << what;
        EXPECT_EQ(messages.shown(),
                  (std::vector<std::string>{"Error: Incomplete reply received from server "
                                            "process."}))
            << what;
        EXPECT_EQ(Sent(r.code), static_cast<std::size_t>(r.nth)) << what << ": paging went on";
        EXPECT_TRUE(catalog::IsZeroStamp(stamp)) << what << ": the cut file is left writable";
        // Nothing of it was kept as the whole list: the next load asks the host again.
        r.load(*this);
        EXPECT_GT(Sent(r.code), static_cast<std::size_t>(r.nth)) << what;
        cache.reset();
        engine.reset();
        messages.boxes.clear();
        stamp = {};
        Close();
        std::filesystem::remove_all(home.dataHome());
    }
}

} // namespace
