// "Select ID"'s longest list: 5,000 aliases of one system paged through message 37 by the user
// side's loader (the rows kept in the cache table as a refresh keeps them), through the session
// and the connection object over the real libDavUvavX.so against the host simulator on loopback,
// beside the same 21 exchanges through the library's exports (the floor of a client that polls
// as often); and the same list served from the cache table and shown by the dialog's browsing
// part, in the Details view and in the List view.
//
// Goals: the host load at most 10% over the exchanges alone; the cached list shown in under
// 50 ms.
#include "bench/comm/library_connection.h"
#include "bench/comm/median_report.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/nsk_browser.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/nsk/users/user_tree.h"
#include "client/session/cache/cache_database.h"
#include "common/window/ui/image_library.h"
#include "support/gateway_road.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

using namespace vek;
using Clock = std::chrono::steady_clock;

constexpr int kAliases = 5000;
constexpr int kPollMs = 20;

std::string Fixture()
{
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255,
                          "user": 255, "admin_level": 2}],
               "directory": {"alias_count": )" +
           std::to_string(kAliases) + "}}}";
}

struct World {
    World()
    {
        if (const std::string e = road.Start(Fixture(), kPollMs, 3600); !e.empty())
            failure = e;
        else if (const std::string c = road.Connect(); !c.empty())
            failure = c;
        else if (const std::string l = road.Logon(); !l.empty())
            failure = l;
        std::filesystem::create_directories(dataFolder);
        cache.OpenCacheDatabase();
        cache.EnsureCacheTables();
    }

    test::GatewayRoad road;
    std::string failure;
    std::filesystem::path dataFolder = road.home.dataHome() / "vek" / "korvane 2.3";
    session::TdmVekCache cache{[this] { return dataFolder; }, "korvane", road.messages};
};

World& TheWorld()
{
    static World world;
    return world;
}

nsk::TUserListScope Aliases()
{
    nsk::TUserListScope scope;
    scope.list = nsk::TUserListClass::Aliases;
    scope.appSessionId = 1;
    scope.node = "\\HOME";
    return scope;
}

// One whole list through the user side's loader, as a refresh of "Aliases" loads it: the rows
// deleted, the pages asked for, the rows stored. The number of aliases that arrived.
[[gnu::noinline]] std::size_t KorvanePages(session::CacheConnection& db, nsk::UserHost& host,
                                           nsk::TNskBrowseOptions& options)
{
    const nsk::TUserListLoad load = nsk::LoadUserList(Aliases(), true, &db, host, options);
    return load.complete && !load.fromCache ? load.children.size() : 0;
}

// The same pages through the library's exports: the words and the key of each reply go into
// the next request. The number of aliases that arrived, 0 when an exchange failed.
[[gnu::noinline]] std::size_t LibraryPages(bench::LibraryConnection& connection)
{
    nsk::TUserListPaging paging(nsk::TUserListKind::Aliases);
    std::size_t entries = 0;
    while (paging.More()) {
        std::vector<std::uint8_t> message = paging.Request();
        message.resize(paging.Layout().requestSize);
        session::InitRequestHeader(message, session::kProductCode, "\\HOME", 0,
                                   paging.Layout().code);
        if (!connection.Exchange(message, kPollMs))
            return 0;
        entries += paging.Accept(message).size();
    }
    return entries;
}

void Korvane(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    nsk::SessionUserHost host(*world.road.session);
    nsk::TNskBrowseOptions options;
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::size_t aliases = KorvanePages(*world.cache.Connection(), host, options);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (aliases != static_cast<std::size_t>(kAliases)) {
            state.SkipWithError("the list did not arrive whole");
            break;
        }
    }
}

void Library(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    bench::LibraryConnection connection(world.road);
    if (!connection.failure.empty()) {
        state.SkipWithError(connection.failure.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::size_t entries = LibraryPages(connection);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (entries != static_cast<std::size_t>(kAliases)) {
            state.SkipWithError("the library's pages did not arrive whole");
            break;
        }
    }
}

// The list as the dialog shows it: the browsing part of "Select ID" opens the system's
// "Aliases", whose loader serves them from the table; the node makes its children and the
// Details view shows them sorted with the first one selected and painted.
[[gnu::noinline]] bool ShowAliasesOnce(nsk::ui::TNskBrowser& browser, nsk::TVekNsk& aliases)
{
    aliases.Children.Clear(); // as a new dialog's tree: loaded from the table again
    browser.LoadEntry(browser.CurrentEntry(), false);
    QApplication::processEvents();
    const auto* list = dynamic_cast<nsk::TVekNskAliases*>(&aliases);
    return list && list->LoadedFromCache() && browser.Model().rowCount() == kAliases;
}

void Cached(benchmark::State& state, nsk::ui::TNskListViews::ViewStyle style)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    nsk::NskUserCache() = {world.cache.Connection(), 1};
    nsk::NskBrowseOptions().ShowAliases = true;
    nsk::SessionNskEngine engine(*world.road.session, [&world] { return world.dataFolder; });
    nsk::TVekNskMyUsers root(&engine);
    std::vector<QIcon> images;
    for (const char* name :
         {"IDB_16_UPDIR", "IDB_16_REFRESH", "IDB_16_VIEWS", "IDB_16_NSK_NEIGHBORHOOD",
          "IDB_16_NSK_SYSTEM", "IDB_16_ALIASES", "IDB_16_ALIAS", "IDB_16_USERS", "IDB_16_GROUP",
          "IDB_16_USER", "IDB_16_FILESHARING_GROUP"})
        images.emplace_back(common::ui::LoadPicture(name));
    nsk::ui::TNskBrowser browser(images, {}, {}, {}, nullptr);
    browser.resize(568, 300);
    browser.show();
    browser.SetRoot(&root);
    browser.LoadEntry(0, false);
    nsk::TVekNsk* system = browser.Model().NodeAt(0);
    browser.OpenNode(system);
    nsk::TVekNsk* aliases = browser.CurrentItemNode();
    if (!system || !aliases || aliases->Caption != "Aliases") {
        state.SkipWithError("the system has no aliases");
        return;
    }
    browser.OpenNode(aliases);
    browser.RefreshCurrent(); // the rows, from the host once
    browser.lvMain->SetViewStyle(style);
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool whole = ShowAliasesOnce(browser, *aliases);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!whole) {
            state.SkipWithError("the list did not come whole from the table");
            break;
        }
    }
    browser.Model().Show(nullptr);
}

void PrintTable(const bench::MedianReporter& reporter)
{
    const auto& m = reporter.medians();
    // The medians by the start of their case's name.
    const auto at = [&](const char* name) {
        for (const auto& [run, medians] : m)
            if (run.rfind(name, 0) == 0)
                return medians.realNs * 1e-6;
        return 0.0;
    };
    const double korvane = at("korvane/aliases37");
    const double library = at("library/aliases37");
    const double cached = at("korvane/cached_shown");
    const double listView = at("korvane/cached_list_view");
    std::printf(
        "\n%d aliases (medians, ms): through korvane %.1f, the exports alone %.1f "
        "(%.1f%% over; goal at most 10%%); from the cache table, shown %.1f in Details (goal "
        "under 50), %.1f in List\n",
        kAliases, korvane, library, library > 0 ? 100.0 * (korvane / library - 1) : 0.0, cached,
        listView);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("korvane/aliases37", Korvane)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("library/aliases37", Library)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("korvane/cached_shown", Cached,
                                 nsk::ui::TNskListViews::ViewStyle::Details)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("korvane/cached_list_view", Cached,
                                 nsk::ui::TNskListViews::ViewStyle::List)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return bench::RunWithMedians(argc, argv, "5", PrintTable);
}
