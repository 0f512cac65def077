// The catalog explorer against the host simulator on loopback: a catalog of 10,000 lines (2,000
// installation entries with their records, and settings) read through 23 into the explorer's
// nodes and shown in its list, beside the same pages through the library's exports on a
// connection of their own, polled at the same interval; and the list of 2,000 entries sorted by
// each of its columns. The table at the end gives the median wall times, korvane's share over
// the library's (goal: at most 10% more) and the slowest sort (goal: under 50 ms).
#include "bench/comm/library_connection.h"
#include "bench/comm/median_report.h"
#include "client/catalog/catalog_messages.h"
#include "client/catalog/ui/catalog_explorer.h"
#include "client/nsk/session_nsk_engine.h"
#include "common/window/ui/ctx_form.h"
#include "platform/text/byte_order.h"
#include "support/gateway_road.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace vek::catalog;
using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 2;
constexpr int kEntries = 2000;
constexpr int kLines = 10000;
constexpr int kPages = (kLines - 60) / 59 + 2; // 60 on the first page, 59 new on each later one

std::string Fixture()
{
    std::string settings;
    for (int i = 0; i < kLines - 3 * kEntries; ++i)
        settings += "\"VEKGLOBAL_SETTING" + std::to_string(i) + "=VALUE\",";
    settings.pop_back();
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"users": [{"name": "SUPER.OPER", "password": "homepw"}],
               "catalog": {"systems": {"\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG",
                   "generated_entries": )" +
           std::to_string(kEntries) + R"(, "lines": [)" + settings + "]}}}}}";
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
        engine = std::make_unique<vek::nsk::SessionNskEngine>(
            *road.session, [this] { return road.home.dataHome(); });
        vek::common::ui::SetCtxDataFolder([this] { return road.home.dataHome(); });
    }

    vek::test::GatewayRoad road;
    std::string failure;
    std::unique_ptr<vek::nsk::SessionNskEngine> engine;
};

World& TheWorld()
{
    static World world;
    return world;
}

// The explorer on the home node's system, its catalog file not yet read. The window's FORM.ctx
// goes with the window: an explorer opened on it would walk back to the catalog its predecessor
// showed and read it before the timing starts.
struct Explorer {
    explicit Explorer(World& world)
    {
        window = ui::OpenCatalogAdministration(nullptr, nullptr, {world.engine.get(), {}, {}});
        vek::explorer::ExplorerModel& model = window->Model();
        model.Enumerate(model.Root());
        system = vek::explorer::ChildByCaption(model.Root(), "\\HOME");
        if (!system)
            return;
        window->SelectTreeNode(system);
        file = system->Children() && system->Children()->Count() ? system->Children()->Get(0)
                                                                 : nullptr;
    }
    ~Explorer()
    {
        window->close();
        std::error_code ignored;
        std::filesystem::remove(window->CtxFilePath(), ignored);
        delete window;
    }
    vek::explorer::TfrmVekExplorer* window = nullptr;
    vek::explorer::TVekShellNode* system = nullptr;
    vek::explorer::TVekShellNode* file = nullptr;
};

// The timed parts stand apart, so that callgrind can count the two sides alone
// (--toggle-collect='*ReadAndShowCatalog*' and '*ReadCatalogThroughTheLibrary*'; the sorts
// '*SortCatalogByColumn*').

// korvane: the catalog file selected, its 23 pages read into entry nodes and the list shown.
[[gnu::noinline]] void ReadAndShowCatalog(Explorer& explorer)
{
    explorer.window->SelectTreeNode(explorer.file);
    QCoreApplication::processEvents();
}

// korvane: the list of entries sorted by a header click and shown again.
[[gnu::noinline]] void SortCatalogByColumn(TVekNodeCatalogFile& file, int column)
{
    file.ColumnClick(column);
    QCoreApplication::processEvents();
}

// The library: the same pages, each line counted; false when a page failed.
[[gnu::noinline]] bool ReadCatalogThroughTheLibrary(vek::bench::LibraryConnection& connection,
                                                    std::size_t& lines, int& pages)
{
    Line resume{};
    std::array<std::uint8_t, 50> context{};
    for (;;) {
        std::vector<std::uint8_t> message(sizeof(TCatalogPageRequest), 0);
        vek::session::InitRequestHeader(message, vek::session::kProductCode, "\\HOME", 0,
                                        kMsgCatalogPage);
        vek::platform::PutBe16(message, 22, kCatalogPageLines);
        if (pages > 0) {
            std::copy(resume.begin(), resume.end(), message.begin() + 24);
            std::copy(context.begin(), context.end(), message.begin() + 280);
        }
        if (!connection.Exchange(message, kPollMs) || message.size() < 86)
            return false;
        const std::size_t count = vek::platform::GetBe16(message, 22);
        lines += pages > 0 && count > 0 ? count - 1 : count;
        ++pages;
        if (count == 0)
            return true;
        std::copy_n(message.begin() + 86 + static_cast<std::ptrdiff_t>((count - 1) * kLineSize),
                    kLineSize, resume.begin());
        std::copy_n(message.begin() + 26, context.size(), context.begin());
        if (vek::platform::GetBe16(message, 24) == 0)
            return true;
    }
}

void KorvaneCatalog(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        Explorer explorer(world);
        if (!explorer.file || explorer.file->Children()) {
            state.SkipWithError(explorer.file ? "the catalog was read before the timing"
                                              : "no catalog file");
            break;
        }
        const auto start = Clock::now();
        ReadAndShowCatalog(explorer);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (explorer.window->ListModel().rowCount() != kEntries) {
            state.SkipWithError("not every entry came");
            break;
        }
        state.SetIterationTime(wall);
    }
}

void KorvaneSort(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    Explorer explorer(world);
    if (!explorer.file) {
        state.SkipWithError("no catalog file");
        return;
    }
    explorer.window->SelectTreeNode(explorer.file);
    auto* file = dynamic_cast<TVekNodeCatalogFile*>(explorer.file);
    if (!file || explorer.window->ListModel().rowCount() != kEntries) {
        state.SkipWithError("not every entry came");
        return;
    }
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        SortCatalogByColumn(*file, column);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void LibraryCatalog(benchmark::State& state)
{
    World& world = TheWorld();
    vek::bench::LibraryConnection connection(world.road);
    if (!world.failure.empty() || !connection.failure.empty()) {
        state.SkipWithError("the library's own connection failed");
        return;
    }
    for (auto _ : state) {
        std::size_t lines = 0;
        int pages = 0;
        const auto start = Clock::now();
        ReadCatalogThroughTheLibrary(connection, lines, pages);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (lines != static_cast<std::size_t>(kLines) || pages != kPages) {
            state.SkipWithError("not every line came");
            break;
        }
        state.SetIterationTime(wall);
    }
}

void PrintTable(const vek::bench::MedianReporter& reporter)
{
    const auto& m = reporter.medians();
    const auto wall = [&](const std::string& name) {
        for (const auto& [run, medians] : m)
            if (run.rfind(name + "/", 0) == 0)
                return medians.realNs * 1e-9;
        return 0.0;
    };
    const double k = wall("korvane/catalog");
    const double l = wall("library/catalog");
    std::printf("\n10,000 catalog lines in %d pages, medians (poll every %d ms)\n", kPages,
                kPollMs);
    std::printf(
        "read and shown: korvane %.2f s, library %.2f s, %.1f%% over (goal: at most 10%%)\n", k, l,
        l > 0 ? 100.0 * (k - l) / l : 0.0);
    double slowest = 0;
    for (int c = 0; c < kCatalogColumnCount; ++c)
        slowest = std::max(slowest, wall("korvane/sort/" + std::to_string(c)));
    std::printf("2,000 entries sorted by a column: at most %.1f ms (goal: under 50 ms)\n",
                slowest * 1e3);
}

} // namespace

int main(int argc, char** argv)
{
    // The explorer is a window: without a display it is made offscreen, not aborted.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    for (const auto& [name, run] : {std::pair{"korvane/catalog", &KorvaneCatalog},
                                    std::pair{"library/catalog", &LibraryCatalog}})
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->Iterations(1)->Unit(
            benchmark::kSecond);
    benchmark::RegisterBenchmark("korvane/sort", &KorvaneSort)
        ->DenseRange(0, kCatalogColumnCount - 1)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    return vek::bench::RunWithMedians(argc, argv, "3", PrintTable);
}
