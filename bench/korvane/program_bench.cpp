// bin/korvane as it is, run as a process (offscreen) against the host simulator with 100
// systems, through its test logon: start-up, log on, refill the node cache with the 100
// systems, show the wizard with them (7006 to the home node), close, end. Measured from
// outside, by the simulator's monotonic time stamps and the kernel's account of the child:
//
// - start-up: from the spawn to the simulator accepting the program's connection. The logon
//   dialog runs right before the library connects, so this is the time to the logon dialog
//   plus the library's connect call; the time to the logon request (message 1, after the
//   connect road's four gateway steps) is reported beside it;
// - memory: the process's peak resident set (wait4's ru_maxrss) over the whole run, which
//   holds the logged-on state, the node cache and the shown wizard;
// - the run's CPU time, user and system.
//
// Beside it, the floor of any Qt Widgets program of this build: one that shows a window and
// connects to the same simulator (qt_floor.cpp), measured the same way.
#include "bench/comm/median_report.h"
#include "bench/korvane/hundred_systems.h"
#include "support/child_program.h"
#include "support/gateway_sim.h"
#include "support/korvane_session.h"
#include "support/temp_home.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

struct World {
    World()
    {
        home.set("QT_QPA_PLATFORM", "offscreen");
        sim = std::make_unique<vek::test::GatewaySim>(
            vek::bench::HundredSystemsFixture(R"("stamp": true)"), 3600);
        // Short polls keep the runs short. The start-up and the memory do not depend on them;
        // the time to the logon request does (the connect road's steps are seen at polls).
        vek::test::WriteKorvaneSession("Demo", sim->port(), "10");
        input = home.root() / "stdin.txt";
        std::ofstream(input) << "homepw\n";
    }

    vek::test::TempHome home;
    std::unique_ptr<vek::test::GatewaySim> sim;
    std::filesystem::path input;
};

World& TheWorld()
{
    static World world;
    return world;
}

// The simulator's time stamp of the first line of connection `conn` that `wanted` accepts.
template <class Wanted>
std::optional<double> StampOf(const World& world, long long conn, Wanted wanted)
{
    for (const vek::test::JsonLine& line : world.sim->records())
        if (line.number("conn") == conn && wanted(line))
            if (const auto t = line.text("t"))
                return std::stod(*t);
    return std::nullopt;
}

long long Connections(const World& world)
{
    long long n = 0;
    for (const vek::test::JsonLine& line : world.sim->records())
        n += line.text("event") == "accepted";
    return n;
}

double Seconds(const timeval& tv)
{
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
}

void Run(benchmark::State& state, const char* program, bool logsOn)
{
    World& world = TheWorld();
    const std::vector<std::pair<std::string, std::string>> env =
        logsOn ? std::vector<std::pair<std::string, std::string>>{{"VEK_KORVANE_TEST_LOGON",
                                                                   "SUPER.OPER"}}
               : std::vector<std::pair<std::string, std::string>>{
                     {"VEK_FLOOR_PORT", std::to_string(world.sim->port())}};
    double logonSum = 0, rssSum = 0, cpuSum = 0;
    for (auto _ : state) {
        const long long conn = Connections(world) + 1;
        const vek::test::ChildStart child = vek::test::StartChild(program, world.input, env);
        const vek::test::ChildEnd end = vek::test::WaitChild(child.pid);
        if (end.exitCode != 0) {
            state.SkipWithError("the program did not end normally");
            break;
        }
        const double spawned =
            std::chrono::duration<double>(child.started.time_since_epoch()).count();
        const auto accepted = StampOf(world, conn, [](const vek::test::JsonLine& line) {
            return line.text("event") == "accepted";
        });
        const auto logon = StampOf(world, conn, [](const vek::test::JsonLine& line) {
            return line.text("event") == "request" && line.number("code") == 1;
        });
        if (!accepted || (logsOn && !logon)) {
            state.SkipWithError("the simulator saw no connection (or no logon) of the run");
            break;
        }
        state.SetIterationTime(*accepted - spawned);
        logonSum += logsOn ? *logon - spawned : 0;
        rssSum += static_cast<double>(end.usage.ru_maxrss) / 1024.0; // KiB
        cpuSum += Seconds(end.usage.ru_utime) + Seconds(end.usage.ru_stime);
    }
    using benchmark::Counter;
    state.counters["to_logon_ms"] = Counter(logonSum * 1e3, Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = Counter(rssSum, Counter::kAvgIterations);
    state.counters["cpu_s"] = Counter(cpuSum, Counter::kAvgIterations);
}

void PrintTable(const vek::bench::MedianReporter& reporter)
{
    std::printf("\nkorvane's start-up and memory; medians (start-up: spawn to the simulator's "
                "accept of its connection, the logon dialog having run just before; logon: to "
                "the simulator's receipt of message 1; peak RSS over the run)\n");
    std::printf("%-10s %12s %10s %10s %13s %10s %8s\n", "program", "start-up ms", "goal ms",
                "logon ms", "peak RSS MiB", "goal MiB", "CPU s");
    for (const auto& [name, m] : reporter.medians()) {
        const bool korvane = name.rfind("korvane", 0) == 0;
        char logon[32] = "-";
        if (korvane)
            std::snprintf(logon, sizeof logon, "%.1f", m.counters.at("to_logon_ms"));
        std::printf("%-10s %12.1f %10s %10s %13.1f %10s %8.3f\n",
                    name.substr(0, name.find('/')).c_str(), m.realNs * 1e-6, korvane ? "300" : "-",
                    logon, m.counters.at("peak_rss_MiB"), korvane ? "60" : "-",
                    m.counters.at("cpu_s"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    TheWorld();
    benchmark::RegisterBenchmark("korvane/start-up",
                                 [](benchmark::State& state) { Run(state, VEK_KORVANE, true); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("qt_floor/start-up",
                                 [](benchmark::State& state) { Run(state, VEK_QT_FLOOR, false); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return vek::bench::RunWithMedians(argc, argv, "5", PrintTable);
}
