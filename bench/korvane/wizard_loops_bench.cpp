// A password change on 100 systems through korvane's wizard: the verify loop (7011 to every
// system) and the progress loop (7001 to every system) of TKorvaneWizard, each request sent by
// SendPwdChange through the session and the connection object over the real libDavUvavX.so,
// against the host simulator on loopback. Beside them, the same requests through the library's
// exports on a connection of their own, polled at the same interval with plain sleeps: the
// floor of a client that looks at the library once per poll interval.
//
// Each loop should take about requests × PollInterval (the connection object looks at the
// library once per interval, and the simulator answers well within one): the table at the end
// gives the median wall time against the goal of 1.1 × requests × PollInterval, and the CPU
// time of this process (which plays korvane; the simulator is a process of its own) per second
// of wall time while the loop waits for the host.
#include "bench/comm/library_connection.h"
#include "bench/comm/median_report.h"
#include "bench/korvane/hundred_systems.h"
#include "client/session/logon/logon_identity.h"
#include "client/session/road/host_header.h"
#include "client/wizard/korvane_wizard.h"
#include "platform/secrets/secure_random.h"
#include "support/gateway_road.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

using namespace vek::wizard;
using Clock = std::chrono::steady_clock;
using vek::session::InitRequestHeader;
using vek::session::ParseLogonIdentity;
using vek::session::TLogonIdentity;

constexpr int kPollIntervals[] = {20, 200}; // ms; 200 is the sessions' default
constexpr int kRows = 100;                  // one per system
constexpr const char* kTarget = "PLAIN.USER";
constexpr std::uint8_t kTargetGroup = 3, kTargetUser = 7;

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One simulator with the 100 systems; korvane's session on it, logged on as SUPER.OPER.
struct World {
    World()
    {
        if (const std::string e = road.Start(vek::bench::HundredSystemsFixture(), 200, 3600);
            !e.empty())
            failure = e;
        else if (const std::string c = road.Connect(); !c.empty())
            failure = c;
        else if (const std::string l = road.Logon(); !l.empty())
            failure = l;
        else
            identity = ParseLogonIdentity(road.logonReply).value_or(TLogonIdentity{});
    }

    vek::test::GatewayRoad road;
    std::string failure;
    TLogonIdentity identity;
    std::vector<std::string> nodes = vek::bench::HundredSystems();
};

World& TheWorld()
{
    static World world;
    return world;
}

// The wizard as korvane's window drives it, up to the verify page (with pre-validation) or
// straight to the progress page (without): first show with all systems checked (7006 to the
// home node), PLAIN.USER picked as the target (the logon user's own password stays), Next on
// the welcome, password and confirm pages, the password generated from the session's mask, so
// every run sets a new one.
struct WizardRun {
    explicit WizardRun(World& world, bool verify)
        : sender(*world.road.session),
          wizard(KorvaneWizardEnvironment{sender, world.road.busy, world.road.messages, random,
                                          [&world](std::string_view node) {
                                              return RequestAdminLevel(*world.road.session, node);
                                          },
                                          [] { return std::string("CVCVCN"); },
                                          [] { return false; }})
    {
        wizard.FormShow(world.identity, world.nodes, false);
        wizard.ChooseTarget(kTarget, kTargetGroup, kTargetUser, false);
        WizardSwitches switches = wizard.Switches();
        switches.verify = verify;
        switches.generate = true;
        ready = wizard.Next();
        wizard.SetSwitches(switches);
        ready = ready && wizard.Next() && wizard.Next();
    }

    SessionPwdChangeSender sender;
    vek::platform::SecureRandom random;
    TKorvaneWizard wizard;
    bool ready = false;
};

bool AllSucceeded(const std::vector<ResultRow>& rows)
{
    if (rows.size() != static_cast<std::size_t>(kRows))
        return false;
    for (const ResultRow& row : rows)
        if (row.state != RowState::Success)
            return false;
    return true;
}

void Report(benchmark::State& state, double wall, double cpu, int pollMs)
{
    state.SetIterationTime(wall);
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["of_goal"] = wall / (1.1 * kRows * pollMs * 1e-3);
}

void Korvane(benchmark::State& state, bool verify)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    const int pollMs = static_cast<int>(state.range(0));
    world.road.serv->SetPollInterval(pollMs);
    for (auto _ : state) {
        WizardRun run(world, verify);
        if (!run.ready ||
            run.wizard.Flow().Current() != (verify ? WizardPage::Verify : WizardPage::Progress)) {
            state.SkipWithError("the wizard did not reach its page");
            break;
        }
        const double cpu0 = ProcessCpuSeconds();
        const auto start = Clock::now();
        if (verify)
            run.wizard.wipgVerifyPage();
        else
            run.wizard.wipgProgressPage();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ProcessCpuSeconds() - cpu0;
        if (!AllSucceeded(verify ? run.wizard.VerifyRows() : run.wizard.ProgressRows())) {
            state.SkipWithError("a system's row did not succeed");
            break;
        }
        Report(state, wall, cpu, pollMs);
    }
}

// ---- the same requests through the exports --------------------------------------------------

void Library(benchmark::State& state, bool verify)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    const int pollMs = static_cast<int>(state.range(0));
    vek::bench::LibraryConnection connection(world.road);
    if (!connection.failure.empty()) {
        state.SkipWithError(connection.failure.c_str());
        return;
    }
    vek::platform::SecureRandom random;
    for (auto _ : state) {
        // The wizard's record: the logon user changes PLAIN.USER's password.
        TPwdChangeRecord record;
        const std::uint8_t level[2] = {0, 2};
        record.SetAdminLevel(level);
        record.SetLogonId(world.identity.group, world.identity.user);
        record.SetTargetId(kTargetGroup, kTargetUser);
        record.SetLogonSystem(world.identity.systemRaw);
        record.SetLogonName(world.identity.nameRaw);
        record.SetTargetName(kTarget);
        record.SetPassword("lb" + std::to_string(random.Below(100000000)));
        const std::uint16_t code = verify ? kMsgValidate : kMsgChange;
        bool ok = true;
        const double cpu0 = ProcessCpuSeconds();
        const auto start = Clock::now();
        for (const std::string& node : world.nodes) {
            std::vector<std::uint8_t> message(record.Bytes().begin(), record.Bytes().end());
            InitRequestHeader(message, vek::session::kProductCode, node, 0, code);
            ok = connection.Exchange(message, pollMs) && ok;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = ProcessCpuSeconds() - cpu0;
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
        Report(state, wall, cpu, pollMs);
    }
}

void PrintTable(const vek::bench::MedianReporter& reporter)
{
    std::printf("\nA password change on %d systems, one request per system and loop; medians\n"
                "(wall: the loop's time; goal: 1.1 x requests x PollInterval; cpu/wall: this "
                "process's CPU time per wall second during the loop)\n",
                kRows);
    std::printf("%-10s %-9s %6s %10s %10s %9s %9s\n", "side", "loop", "poll", "wall s", "goal s",
                "of goal", "cpu/wall");
    for (const auto& [name, m] : reporter.medians()) {
        const auto slash = name.find('/');
        const auto second = name.find('/', slash + 1);
        const auto poll = name.find("poll:");
        if (slash == std::string::npos || second == std::string::npos || poll == std::string::npos)
            continue;
        const int pollMs = std::stoi(name.substr(poll + 5));
        std::printf("%-10s %-9s %4d ms %10.2f %10.2f %8.1f%% %8.2f%%\n",
                    name.substr(0, slash).c_str(),
                    name.substr(slash + 1, second - slash - 1).c_str(), pollMs, m.realNs * 1e-9,
                    1.1 * kRows * pollMs * 1e-3, 100.0 * m.counters.at("of_goal"),
                    100.0 * m.counters.at("cpu_per_wall"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const struct {
        const char* side;
        void (*run)(benchmark::State&, bool);
    } sides[] = {{"korvane", &Korvane}, {"library", &Library}};
    for (const auto& side : sides) {
        for (const bool verify : {true, false}) {
            benchmark::RegisterBenchmark(
                (std::string(side.side) + (verify ? "/verify" : "/progress")).c_str(),
                [run = side.run, verify](benchmark::State& state) { run(state, verify); })
                ->ArgName("poll")
                ->Arg(kPollIntervals[0])
                ->Arg(kPollIntervals[1])
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    return vek::bench::RunWithMedians(argc, argv, "3", PrintTable);
}
