// korvane's program body as it is (bin/korvane_scripted: the body under the scripted driver),
// run as a process (offscreen) against the host simulator with 100 systems: start-up, log on,
// refill the node cache with the 100 systems, show the wizard with them (7006 to the home node),
// close, end. Measured from outside, by the simulator's monotonic time stamps and the kernel's
// account of the child:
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
//
// And the real program through the wizard's loops: the script walks the wizard through a change
// of the own password on all 100 systems with pre-validation (200 requests); the loops' wall
// time from the simulator's stamps, and the process's CPU time per wall second meanwhile (the
// kernel's run time of its threads), against one request per PollInterval.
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

constexpr int kPollMs = 20;
constexpr int kChangeRequests = 200; // 7011 and 7001 to each of the 100 systems

struct World {
    World()
    {
        home.set("QT_QPA_PLATFORM", "offscreen");
        sim = std::make_unique<vek::test::GatewaySim>(
            vek::bench::HundredSystemsFixture(R"("stamp": true)"), 3600);
        // Short polls keep the runs short. The start-up and the memory do not depend on them;
        // the time to the logon request does (the connect road's steps are seen at polls).
        vek::test::WriteKorvaneSession("Demo", sim->port(), std::to_string(kPollMs));
        input = home.root() / "stdin.txt";
        // The scripted driver: log on; the window closes once the wizard is shown.
        script = home.root() / "logon.script";
        std::ofstream(script) << "transcript " << (home.root() / "logon.out").string()
                              << "\nlogon SUPER.OPER\n";
        // Or walk the wizard through a change of the own password on every system (all checked
        // at the first show), with pre-validation, then close. The new password is typed, so the
        // next run knows it.
        changeScript = home.root() / "change.script";
        std::ofstream(changeScript) << "transcript " << (home.root() / "change.out").string()
                                    << "\nlogon SUPER.OPER\n"
                                       "click cmdNext\nwait page wipgPwd\n"
                                       "uncheck chkGenerate\nsecret txtNew\nsecret txtConfirm\n"
                                       "click cmdNext\nwait page wipgConfirm\n"
                                       "click cmdNext\nwait page wipgVerify\n"
                                       "click cmdNext\nwait page wipgProgress\n";
    }

    vek::test::TempHome home;
    std::unique_ptr<vek::test::GatewaySim> sim;
    std::filesystem::path input;
    std::filesystem::path script;
    std::filesystem::path changeScript;
    std::string password = "homepw"; // SUPER.OPER's, as the host has it now
    int changes = 0;

    // The standard input of a run: the logon password, then `more`.
    void WriteInput(const std::vector<std::string>& more = {}) const
    {
        std::ofstream out(input);
        out << password << "\n";
        for (const std::string& line : more)
            out << line << "\n";
    }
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
        logsOn ? std::vector<std::pair<std::string, std::string>>{{"VEK_KORVANE_TEST_SCRIPT",
                                                                   world.script.string()}}
               : std::vector<std::pair<std::string, std::string>>{
                     {"VEK_FLOOR_PORT", std::to_string(world.sim->port())}};
    double logonSum = 0, rssSum = 0, cpuSum = 0;
    for (auto _ : state) {
        const long long conn = Connections(world) + 1;
        world.WriteInput();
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

// The CPU time of all the process's threads so far: the kernel's run time of each (ns).
double ProcessCpuSeconds(pid_t pid)
{
    double seconds = 0;
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (in >> ns)
            seconds += static_cast<double>(ns) * 1e-9;
    }
    return seconds;
}

bool IsRequest(const vek::test::JsonLine& line, long long conn, int code)
{
    return line.number("conn") == conn && line.text("event") == "request" &&
           line.number("code") == code;
}

bool IsLastChange(const vek::test::JsonLine& line, long long conn)
{
    static const std::string last = vek::bench::HundredSystems().back();
    return line.number("conn") == conn && line.text("event") == "password_changed" &&
           line.text("node") == last;
}

// The real program through the wizard's loops: from the simulator's receipt of the first
// pre-validation to its change of the password on the last system; the CPU time of the process
// over the same span, read from the kernel as the simulator's transcript shows its ends.
void Change(benchmark::State& state)
{
    World& world = TheWorld();
    double cpuSum = 0, rssSum = 0;
    for (auto _ : state) {
        const long long conn = Connections(world) + 1;
        const std::string next = "Kv" + std::to_string(++world.changes) + "x";
        world.WriteInput({next, next});
        const vek::test::ChildStart child = vek::test::StartChild(
            VEK_KORVANE, world.input, {{"VEK_KORVANE_TEST_SCRIPT", world.changeScript.string()}});
        const auto limit = std::chrono::seconds(120);
        const bool first = world.sim->waitFor(
            [conn](const vek::test::JsonLine& line) { return IsRequest(line, conn, 7011); }, limit);
        const double cpu0 = ProcessCpuSeconds(child.pid);
        const auto wall0 = std::chrono::steady_clock::now();
        const bool last = first && world.sim->waitFor(
                                       [conn](const vek::test::JsonLine& line) {
                                           return IsLastChange(line, conn);
                                       },
                                       limit);
        const double cpu1 = ProcessCpuSeconds(child.pid);
        const auto wall1 = std::chrono::steady_clock::now();
        const vek::test::ChildEnd end = vek::test::WaitChild(child.pid);
        // Each loop from the simulator's receipt of its first request to that of its last; the
        // step from the verify page to the progress page between them is the script's.
        const auto stamp = [&world, conn](int code, const std::string& node) {
            return StampOf(world, conn, [conn, code, &node](const vek::test::JsonLine& line) {
                return IsRequest(line, conn, code) && line.text("node") == node;
            });
        };
        const std::vector<std::string> systems = vek::bench::HundredSystems();
        const auto verifyFrom = stamp(7011, systems.front()),
                   verifyTo = stamp(7011, systems.back());
        const auto changeFrom = stamp(7001, systems.front()),
                   changeTo = stamp(7001, systems.back());
        if (StampOf(world, conn, [](const vek::test::JsonLine& line) {
                return line.text("event") == "password_changed" && line.text("node") == "\\HOME";
            }))
            world.password = next;
        if (!last || !verifyFrom || !verifyTo || !changeFrom || !changeTo || end.exitCode != 0) {
            state.SkipWithError("the change did not reach the last system, or the program did "
                                "not end normally");
            break;
        }
        state.SetIterationTime(*verifyTo - *verifyFrom + *changeTo - *changeFrom);
        cpuSum += (cpu1 - cpu0) / std::chrono::duration<double>(wall1 - wall0).count();
        rssSum += static_cast<double>(end.usage.ru_maxrss) / 1024.0;
    }
    using benchmark::Counter;
    state.counters["cpu_per_wall"] = Counter(cpuSum, Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = Counter(rssSum, Counter::kAvgIterations);
}

void PrintTable(const vek::bench::MedianReporter& reporter)
{
    const auto& medians = reporter.medians();
    std::printf("\nkorvane's start-up and memory; medians (start-up: spawn to the simulator's "
                "accept of its connection, the logon dialog having run just before; logon: to "
                "the simulator's receipt of message 1; peak RSS over the run; CPU: the run's)\n");
    std::printf("%-10s %12s %10s %10s %13s %10s %8s\n", "program", "start-up ms", "goal ms",
                "logon ms", "peak RSS MiB", "goal MiB", "CPU s");
    for (const char* program : {"korvane", "qt_floor"}) {
        const auto it = medians.find(std::string(program) + "/start-up/iterations:3/manual_time");
        if (it == medians.end())
            continue;
        const vek::bench::Medians& m = it->second;
        const bool korvane = std::string(program) == "korvane";
        char logon[32] = "-";
        if (korvane)
            std::snprintf(logon, sizeof logon, "%.1f", m.counters.at("to_logon_ms"));
        std::printf("%-10s %12.1f %10s %10s %13.1f %10s %8.3f\n", program, m.realNs * 1e-6,
                    korvane ? "300" : "-", logon, m.counters.at("peak_rss_MiB"),
                    korvane ? "60" : "-", m.counters.at("cpu_s"));
    }
    for (const auto& [name, m] : medians) {
        if (name.rfind("korvane/change", 0) != 0)
            continue;
        // In each loop from the first request's arrival to the last's: one poll interval per
        // request but the last.
        const int intervals = kChangeRequests - 2;
        const double goal = 1.1 * intervals * kPollMs * 1e-3;
        std::printf("\nbin/korvane changing the password on 100 systems with pre-validation "
                    "(%d requests, PollInterval %d ms), median: both loops, each from the "
                    "simulator's receipt of its first request to that of its last, %.2f s, goal "
                    "1.1 x %d intervals x PollInterval = %.2f s (%.1f%% of it); the process's CPU "
                    "time per wall second from the first 7011 to the last change %.2f%%; peak "
                    "RSS %.1f MiB\n",
                    kChangeRequests, kPollMs, m.realNs * 1e-9, intervals, goal,
                    100.0 * m.realNs * 1e-9 / goal, 100.0 * m.counters.at("cpu_per_wall"),
                    m.counters.at("peak_rss_MiB"));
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
    benchmark::RegisterBenchmark("korvane/change/100", Change)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
    return vek::bench::RunWithMedians(argc, argv, "5", PrintTable);
}
