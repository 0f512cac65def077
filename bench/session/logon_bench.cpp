// Time from korvane's Logon to logged on against the host simulator on loopback, for the key
// agreement with 256- and 512-bit keys and for the key made from the seed, beside the same
// exchanges (connect, server list, server process, 67, 68, the key, 1, 10, 12) made directly
// through the library's exports in the same run. Both sides poll the library every millisecond,
// korvane through its poll timer, the reference in a loop; the table after Google Benchmark's
// report gives the share of time that korvane adds.
#include "client/session/logon/logon_messages.h"
#include "client/session/logon/vek_session.h"
#include "client/session/road/davuvavx_library.h"
#include "client/session/road/host_header.h"
#include "client/session/road/qt_poll_timer.h"
#include "client/session/settings/ini.h"
#include "common/bridge/delay.h"
#include "common/nsk/system_list.h"
#include "common/window/ui/vek_app.h"
#include "platform/registry/registry_store.h"
#include "platform/text/byte_order.h"
#include "support/gateway_sim.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <thread>

namespace {

using namespace vek::session;
using Clock = std::chrono::steady_clock;

constexpr const char* kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";
constexpr const char* kConfig = "Korvane\\2.3.0";
constexpr std::uint16_t kSharedBitOffset = 133;

struct Mode {
    const char* name;           // also the session's name
    std::uint16_t publicKeyLen; // 0: the key made from the seed
};
constexpr Mode kModes[] = {{"DH-256", 32}, {"DH-512", 64}, {"Local", 0}};

class Stderr final : public vek::common::MessageService {
public:
    vek::common::MessageAnswer Ask(std::string_view caption, std::string_view text,
                                   vek::common::MessageIcon, vek::common::MessageButtons) override
    {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return vek::common::MessageAnswer::Ok;
    }
};

class NoPrompts final : public LogonPrompts {
public:
    std::optional<vek::platform::SecretString> AskNewPassword(std::string_view) override
    {
        return std::nullopt;
    }
    std::optional<vek::platform::SecretString> AskNodePassword(std::string_view, std::string_view,
                                                               std::string_view) override
    {
        return std::nullopt;
    }
};

class Dialog final : public LogonDialog {
public:
    std::string session;
    std::optional<TLogonValues> Execute(TVekServ&) override
    {
        return TLogonValues{session, "$KV", "SUPER.OPER", vek::platform::SecretString("homepw"),
                            ""};
    }
};

// One simulator per mode, and their sessions in a private settings store.
struct World {
    World()
    {
        const auto store = vek::platform::RegistryStore::OpenUser();
        for (const Mode& mode : kModes) {
            auto sim = std::make_unique<vek::test::GatewaySim>(
                R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
                    "encryption": {"cipher": 3, "key_len": 32, "public_key_len": )" +
                    std::to_string(mode.publicKeyLen) + R"(},
                    "host": {"systems": ["\\HOME", "\\SYS2"],
                             "users": [{"name": "SUPER.OPER", "password": "homepw"}]}})",
                3600);
            const auto values = store.CreateKey(std::string(kSessions) + "\\" + mode.name);
            values.WriteText("Host_IP_Addr", "127.0.0.1");
            values.WriteDword("TcpIp_Port", static_cast<std::uint32_t>(sim->port()));
            values.WriteDword("Timeout", 10000);
            values.WriteText("Server", "$KV");
            values.WriteText("PollInterval", "1");
            sims[mode.name] = std::move(sim);
        }
        templates = home.root() / "DavUvavX.cmd";
        std::ofstream(templates) << "00001=Logon to %s as %s\n";
        ini.OpenKey(kSessions, true);
        vek::common::SetField(record.InternalName, "vekKorvane");
        vek::common::SetField(record.ProductVersion, "2.3.0.9");
    }

    vek::test::TempHome home;
    std::map<std::string, std::unique_ptr<vek::test::GatewaySim>> sims;
    std::filesystem::path templates;
    vek::session::TIni ini{vek::platform::RegistryStore::OpenUser()};
    vek::common::AppRecord record = vek::common::EmptyAppRecord();
};

World& TheWorld()
{
    static World world;
    return world;
}

// Times one full session logon per iteration with manual time. The clock starts before Logon and
// stops either when OnLogonEnded quits the local event loop or, if Logon has already ended,
// straight away. A new session object is made for each iteration, and its teardown and the
// encryption reset stay outside the timed span.
void Korvane(benchmark::State& state, Mode mode)
{
    World& world = TheWorld();
    DavUvavXLibrary lib;
    Stderr messages;
    NoPrompts prompts;
    QtPollTimer timer;
    vek::common::tSystems systems;
    vek::common::TVekApp busy;
    const SessionServices services{
        lib,       messages, prompts,         timer,      vek::common::EventLoopClock(),
        "Korvane", &systems, world.templates, &world.ini, world.record,
        nullptr,   {}};
    Dialog dialog;
    dialog.session = mode.name;
    for (auto _ : state) {
        auto session = TVekSession::Create(services, busy, nullptr);
        QEventLoop loop;
        // The handler is set before Logon so that an end reported during Logon is not lost. The
        // LogonEnded check then skips exec, which would otherwise wait with nothing left to quit
        // it.
        session->OnLogonEnded = [&loop] { loop.quit(); };
        const auto start = Clock::now();
        session->Logon(dialog);
        if (!session->LogonEnded())
            loop.exec();
        const auto end = Clock::now();
        // A logon that ends without encryption also counts as a failure, since it would time a
        // different path from the reference side.
        if (!session->LoggedOn() || !session->Encrypted()) {
            state.SkipWithError("the logon failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        session.reset(); // logoff and close, not timed
        // This runs after the session's teardown, so the next iteration's key agreement starts
        // with no encryption set, as the reference side does with VC_ReSetEncryption.
        lib.ReSetEncryption();
    }
}

// ---- the same exchanges through the exports ----------------------------------------------------

bool Wait(VC_HANDLE h)
{
    // Polls every millisecond, like the reference side. It succeeds only when VC_Error returns
    // true and reports Ecode 0.
    while (!VC_Complete(h))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TCommStatus status{};
    return VC_Error(h, &status) && status.Ecode == 0;
}

bool Exchange(VC_HANDLE h, std::span<std::uint8_t> request, std::span<std::uint8_t> reply)
{
    // Sends the whole request and waits, then reads min(received, reply.size()) bytes from offset
    // 0, so a longer reply is cut to fit. The uint16 casts limit each request to 65535 bytes.
    if (!VC_Write(h, request.data(), static_cast<std::uint16_t>(request.size())) || !Wait(h))
        return false;
    std::uint16_t received = 0;
    VC_ByteReceived(h, &received);
    const auto n = std::min<std::size_t>(received, reply.size());
    return VC_Read(h, reply.data(), 0, static_cast<std::uint16_t>(n));
}

bool LibraryLogon(VC_HANDLE& h, const Mode& mode)
{
    // Makes the same exchanges as the session, in order. Any failed step returns false and leaves
    // h for the caller to close and disconnect.
    if (!VC_Connect(kConfig, 2, &h) || !Wait(h) || !VC_ServerList(h) || !Wait(h) ||
        !VC_NewProcess(h, "$KV") || !Wait(h))
        return false;
    // The buffer is zeroed and only 48 of its 50 bytes are offered, so the descriptor keeps a
    // terminating zero.
    char process[50] = {};
    if (!VC_NewProcessDescr(h, process, 48) || !VC_OpenSvr(h, process) || !Wait(h))
        return false;

    // Clears any encryption left by the previous iteration before the seed message is sent.
    VC_ReSetEncryption();
    const std::uint16_t seed = 4242;
    TEncryptionRequest m67{};
    InitRequestHeader(m67.header, kProductCode, "", 0, 67);
    // The seed is written big-endian at kSeedOffset. The same 4242 seeds the local key below.
    vek::platform::PutBe16(BytesOf(m67), kSeedOffset, seed);
    VC_ResetTimerMax();
    TEncryptionReply r67{};
    if (!Exchange(h, BytesOf(m67), BytesOf(r67)))
        return false;
    TCryptParams params{10, 2, 1, 32, mode.publicKeyLen};
    if (!VC_InitEncryption(h, &params))
        return false;
    // With no public key, the 32 key bytes come from UT_RandomInt called on a copy of the seed
    // sent in 67. Each draw advances state, so the bytes follow from the seed alone.
    if (mode.publicKeyLen == 0) {
        std::uint8_t key[32] = {};
        std::uint16_t state = seed;
        for (std::uint8_t& b : key)
            b = static_cast<std::uint8_t>(UT_RandomInt(255, &state));
        if (!VC_SetLocalKey(h, key))
            return false;
    } else {
        TKeyRef mine{};
        TPublicKeyMessage m68{};
        if (VC_GetPublicKey(h, &mine) == nullptr)
            return false;
        // Only publicKeyLen bytes, 32 or 64, are copied, and the rest of m68.key stays zero.
        std::memcpy(m68.key, mine.Data, mode.publicKeyLen);
        InitRequestHeader(m68.header, kProductCode, "", 0, 68);
        TPublicKeyMessage r68{};
        if (!Exchange(h, BytesOf(m68), BytesOf(r68)))
            return false;
        TKeyRef theirs{0, r68.key};
        if (!VC_SetPublicKey(h, &theirs) || !VC_GenLocalKey(h, kSharedBitOffset))
            return false;
        VC_ResetTimer();
    }

    TLogonRequest logon{};
    InitRequestHeader(logon.header, kProductCode, "", 0, 1);
    std::memcpy(logon.logonName, "SUPER.OPER", 10);
    // The password field is filled with spaces before the six characters go in, while the name
    // field keeps its zero padding.
    std::memset(logon.password, ' ', sizeof logon.password);
    std::memcpy(logon.password, "homepw", 6);
    VC_EncryptionNext(h);
    TLogonReply reply{};
    // A logon counts only when the reply arrives and its parsed status is 0.
    if (!Exchange(h, BytesOf(logon), BytesOf(reply)) ||
        ParseReplyStatus(BytesOf(reply)).status != 0)
        return false;
    // One buffer of the larger node-info size serves both requests. Only its header-sized start is
    // sent, and the reply may fill the whole buffer before InitRequestHeader rewrites it for code
    // 12.
    std::uint8_t buffer[kNodeInfoReplySize] = {};
    for (const std::uint16_t code : {10, 12}) {
        InitRequestHeader(buffer, kProductCode, "\\HOME", 0, code);
        if (!Exchange(h, std::span(buffer).first(kHostHeaderSize), buffer))
            return false;
    }
    return true;
}

void Library(benchmark::State& state, Mode mode)
{
    // Builds the simulators and sessions first, whichever benchmark runs first.
    TheWorld();
    vek::platform::RegistryStore::OpenUser()
        .CreateKey("Software\\Orvalent Inc.\\Korvane\\2.3.0")
        .WriteText("CurrentSession", mode.name);
    for (auto _ : state) {
        VC_HANDLE h = 0;
        const auto start = Clock::now();
        const bool ok = LibraryLogon(h, mode);
        const auto end = Clock::now();
        // The close is waited on only when VC_Close accepted it. The disconnect gets its own loop
        // because its error state is not checked.
        if (VC_Close(h))
            Wait(h);
        VC_Disconnect(h, 1);
        while (!VC_Complete(h))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        VC_ReSetEncryption();
        if (!ok) {
            state.SkipWithError("the exchange failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// Collects the mean time of every run and prints the share korvane adds for each mode.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    // Keeps only iteration runs without errors and splits each name at its first two slashes. For
    // example, "library/DH-512/logon" is stored as times_["DH-512"]["library"]. A later run with
    // the same name overwrites the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            const std::string name = r.benchmark_name();
            const auto first = name.find('/');
            const auto second = name.find('/', first + 1);
            times_[name.substr(first + 1, second - first - 1)][name.substr(0, first)] =
                r.GetAdjustedRealTime();
        }
    }

    void PrintShares() const
    {
        std::printf("\nTime from Logon to logged on (ms) and the share korvane adds\n");
        std::printf("%-10s %12s %12s %10s\n", "mode", "korvane", "library", "share");
        // Rows follow the map's name order: DH-256, DH-512, Local. A mode missing either side is
        // skipped.
        for (const auto& [mode, pair] : times_) {
            if (!pair.count("korvane") || !pair.count("library"))
                continue;
            const double k = pair.at("korvane"), l = pair.at("library");
            // The share is 100·(k−l)/l, so 12 ms against 10 ms prints 20.0%.
            std::printf("%-10s %12.2f %12.2f %9.1f%%\n", mode.c_str(), k, l, 100.0 * (k - l) / l);
        }
    }

private:
    // Mode name, then side name, then the adjusted real time per iteration in milliseconds, the
    // unit each benchmark is registered with.
    std::map<std::string, std::map<std::string, double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // The QCoreApplication must exist before any session runs a QEventLoop or the poll timer.
    QCoreApplication app(argc, argv);
    // Built before registration, so the simulators are listening and the session keys exist before
    // any timing starts.
    TheWorld();
    for (const Mode& mode : kModes) {
        // Each mode is registered for both sides in turn. The names follow the "side/mode/logon"
        // form that ReportRuns splits.
        for (const auto& [side, fn] :
             {std::pair{"korvane", &Korvane}, std::pair{"library", &Library}}) {
            benchmark::RegisterBenchmark(
                (std::string(side) + "/" + mode.name + "/logon").c_str(),
                [fn = fn, mode](benchmark::State& state) { fn(state, mode); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->MinTime(2.0);
        }
    }
    benchmark::Initialize(&argc, argv);
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after all benchmarks have run, once the reporter holds every time.
    reporter.PrintShares();
    benchmark::Shutdown();
    return 0;
}
