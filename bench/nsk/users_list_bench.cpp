// "Select ID"'s longest list: 5,000 aliases of one system paged through message 37 by the user
// side's loader, through the session and the connection object over the real libDavUvavX.so
// against the host simulator on loopback, beside the same 21 exchanges through the library's
// exports (the floor of a client that polls as often); and the same list served from the cache
// table and shown, as the dialog shows it, in the Details view.
//
// Goals: the host load at most 10% over the exchanges alone; the cached list shown in under
// 50 ms.
#include "bench/comm/library_connection.h"
#include "bench/comm/median_report.h"
#include "client/nsk/nsk_column_model.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/nsk_list_views.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/nsk/users/user_tree.h"
#include "client/session/cache/cache_database.h"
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
        const nsk::TUserListLoad load = nsk::LoadUserList(Aliases(), true, nullptr, host, options);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!load.complete || load.children.size() != static_cast<std::size_t>(kAliases)) {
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
        // The same pages: the words and the key of each reply go into the next request.
        nsk::TUserListPaging paging(nsk::TUserListKind::Aliases);
        std::size_t entries = 0;
        bool ok = true;
        const auto start = Clock::now();
        while (ok && paging.More()) {
            std::vector<std::uint8_t> message = paging.Request();
            message.resize(paging.Layout().requestSize);
            session::InitRequestHeader(message, session::kProductCode, "\\HOME", 0,
                                       paging.Layout().code);
            ok = connection.Exchange(message, kPollMs);
            if (ok)
                entries += paging.Accept(message).size();
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!ok || entries != static_cast<std::size_t>(kAliases)) {
            state.SkipWithError("the library's pages did not arrive whole");
            break;
        }
    }
}

// The list as the dialog shows it: the loader serves the aliases from the table, the node makes
// its children, and the Details view shows them sorted with the first one selected.
void Cached(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    nsk::NskUserCache() = {world.cache.Connection(), 1};
    nsk::SessionNskEngine engine(*world.road.session, [&world] { return world.dataFolder; });
    {
        nsk::TVekNskAliases fill(&engine);
        fill.FullName = "\\HOME";
        fill.Refresh(); // the rows, from the host once
    }
    nsk::ui::TNskListViews views;
    nsk::NskColumnModel model;
    views.SetModel(&model);
    views.resize(568, 300);
    views.show();
    for (auto _ : state) {
        const auto start = Clock::now();
        nsk::TVekNskAliases aliases(&engine);
        aliases.FullName = "\\HOME";
        aliases.LoadChildren();
        model.Show(&aliases);
        views.SortBy(0, true);
        views.SelectRow(0);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        const bool whole = aliases.LoadedFromCache() && model.rowCount() == kAliases;
        model.Show(nullptr);
        if (!whole) {
            state.SkipWithError("the list did not come whole from the table");
            break;
        }
    }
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
    std::printf("\n%d aliases (medians, ms): through korvane %.1f, the exports alone %.1f "
                "(%.1f%% over; goal at most 10%%); from the cache table, shown %.1f (goal under "
                "50)\n",
                kAliases, korvane, library, library > 0 ? 100.0 * (korvane / library - 1) : 0.0,
                cached);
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
    benchmark::RegisterBenchmark("korvane/cached_shown", Cached)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return bench::RunWithMedians(argc, argv, "5", PrintTable);
}
