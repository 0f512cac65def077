// vekConfig's start-up to its first window, run as a process (offscreen) with 50 of the suite's
// files beside it to discover (each read for its version record, each key made on the first
// run), beside the least Qt Widgets program that shows a window. Measured from outside: from
// the spawn to the time the program writes once its window is open, and the process's peak
// resident set (wait4's ru_maxrss) over the run.
#include "support/child_program.h"
#include "support/temp_home.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct World {
    World()
    {
        home.set("QT_QPA_PLATFORM", "offscreen");
        folder = home.root() / "bin";
        fs::create_directories(folder);
        fs::copy_file(VEK_FIRST_WINDOW, folder / "vekConfig");
        fs::copy_file(VEK_IMAGE_BUNDLE, folder / "vekimg.rcc");
        for (int i = 0; i < 50; ++i)
            fs::copy_file(VEK_SUITE_FILE, folder / ("suite" + std::to_string(i)));
        input = home.root() / "stdin.txt";
        std::ofstream(input) << "";
        shown = home.root() / "shown.txt";
    }

    vek::test::TempHome home;
    fs::path folder;
    fs::path input;
    fs::path shown;
};

World& TheWorld()
{
    static World world;
    return world;
}

void Run(benchmark::State& state, const fs::path& program)
{
    World& world = TheWorld();
    double rssSum = 0;
    for (auto _ : state) {
        fs::remove(world.shown);
        const vek::test::ChildStart child =
            vek::test::StartChild(program, world.input, {{"VEK_SHOWN_FILE", world.shown.string()}});
        const vek::test::ChildEnd end = vek::test::WaitChild(child.pid);
        double shownAt = 0;
        if (end.exitCode != 0 || !(std::ifstream(world.shown) >> shownAt)) {
            state.SkipWithError("the program did not show its window and end normally");
            break;
        }
        const double spawned =
            std::chrono::duration<double>(child.started.time_since_epoch()).count();
        state.SetIterationTime(shownAt - spawned);
        rssSum += static_cast<double>(end.usage.ru_maxrss) / 1024.0; // KiB
    }
    state.counters["peak_rss_MiB"] = benchmark::Counter(rssSum, benchmark::Counter::kAvgIterations);
}

void VekConfigFirstWindow(benchmark::State& state)
{
    Run(state, TheWorld().folder / "vekConfig");
}
void QtFloorFirstWindow(benchmark::State& state)
{
    Run(state, VEK_QT_FLOOR);
}

BENCHMARK(VekConfigFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(QtFloorFirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
