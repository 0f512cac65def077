// VekXfr's uploads beside `curl -T` of the same files, on loopback, in one run: one large setup
// file, and a folder of small ones, each plain and over explicit FTPS, to two servers: the FTP
// peer of the tests, and Debian's vsftpd when it is installed (the benchmark starts its own on a
// free port; `scripts/setup` installs it). The cases are interleaved at random over the
// repetitions. VekXfr's side is its own upload road without the window: the libcurl session logs
// on, enters Guardian mode and the subvolume, and the transfer run sends the files (DELE, STOR);
// curl's side is the curl program with the same commands, one logon for all the files.
//
// Each case reports its wall time from the logon to the logout, its CPU time, and how much its
// peak resident set grew: VekXfr's in this process (the peak is reset before each run), curl's as
// the child's whole peak. The goals: for the large file VekXfr's rate at least curl's and its CPU
// per GiB at most 1.2x curl's, its memory flat in the file's size; for the small files VekXfr's
// time at most 1.5x curl's.
//
// The large file is 1 GiB, made at start in a private folder and removed at the end;
// VEK_XFR_BENCH_MB sets another size in MiB for a quick run. The servers keep what they receive
// in memory (a private folder in /dev/shm) where they can: written to disk, gigabytes in a row
// soon make the disk's writeback set the pace of whichever upload runs then, not the clients.
#include "bench/comm/median_report.h"
#include "support/peer_process.h"
#include "support/temp_home.h"
#include "support/vsftpd_server.h"
#include "xfr/transfer_run.h"
#include "xfr/transport/curl_ftp_session.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using vek::xfr::FtpTls;

constexpr const char* kSubvol = "$DATA.SUB";
// The folder of small files: as many as a product's setup holds, a few bytes each.
constexpr int kSmallFiles = 20;

std::uint64_t FileBytes()
{
    const char* mb = std::getenv("VEK_XFR_BENCH_MB");
    const std::uint64_t mib = mb && std::atoll(mb) > 0 ? std::strtoull(mb, nullptr, 10) : 1024;
    return mib << 20;
}

// A private folder in memory for the server's files, or the empty path when there is none.
std::filesystem::path MemoryFolder()
{
    std::string pattern = "/dev/shm/vek-xfr-bench-XXXXXX";
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

enum class Server { Peer, Vsftpd };
enum class Load { Large, Small };

const char* NameOf(Server s)
{
    return s == Server::Peer ? "peer" : "vsftpd";
}

const char* NameOf(Load l)
{
    return l == Load::Large ? "large" : "small";
}

struct World {
    World()
    {
        serverRoot = MemoryFolder();
        if (serverRoot.empty())
            serverRoot = home.root() / "root";
        folder = home.root() / "setup";
        smallFolder = home.root() / "small";
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(smallFolder);
        // Not zeros only, so that nothing on the way can shortcut the bytes.
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 131 + 7);
        std::ofstream out(folder / "BENCH.700", std::ios::binary);
        for (std::uint64_t done = 0; done < bytes; done += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        for (int i = 0; i < kSmallFiles; ++i) {
            const std::string base = "PART" + std::to_string(10 + i);
            std::ofstream(smallFolder / (base + ".700"), std::ios::binary) << base;
            smallNames.push_back(base + ".700");
        }
        authority = (home.root() / "authority.pem").string();
        plain = Peer({});
        tls = Peer({"--tls-cert", authority});
        if (!vek::test::VsftpdServer::Program().empty()) {
            // vsftpd keeps its files below a folder of its own; the peer's certificate, which
            // the authority signed for 127.0.0.1, serves it too.
            const std::filesystem::path vsRoot = serverRoot / "vsftpd";
            std::filesystem::create_directories(vsRoot / kSubvol);
            const std::filesystem::path vsFolder = home.root() / "vsftpd";
            std::filesystem::create_directories(vsFolder);
            vsPlain = std::make_unique<vek::test::VsftpdServer>(vsFolder, vsRoot);
            vsTls = std::make_unique<vek::test::VsftpdServer>(
                vsFolder, vsRoot, authority + ".server.pem", authority + ".server.pem.key");
        }
    }

    std::unique_ptr<vek::test::PeerProcess> Peer(std::vector<std::string> more)
    {
        vek::test::PeerOptions options;
        options.args = {"--root", serverRoot.string(), "--subvol", kSubvol};
        options.args.insert(options.args.end(), more.begin(), more.end());
        options.parent = home.root();
        options.limitSeconds = 4 * 3600;
        return std::make_unique<vek::test::PeerProcess>("ftp_peer.py", options);
    }

    ~World()
    {
        plain.reset();
        tls.reset();
        vsPlain.reset();
        vsTls.reset();
        std::error_code ec;
        std::filesystem::remove_all(serverRoot, ec);
    }

    bool has(Server s) const { return s == Server::Peer || (vsPlain && vsPlain->running()); }

    std::uint16_t port(Server s, bool secure) const
    {
        if (s == Server::Peer)
            return (secure ? tls : plain)->port();
        return (secure ? vsTls : vsPlain)->port();
    }
    // The peer knows the Guardian operator; vsftpd takes anonymous uploads.
    static const char* user(Server s) { return s == Server::Peer ? "SUPER.OPER" : "anonymous"; }

    vek::test::TempHome home;
    std::filesystem::path serverRoot;
    const std::uint64_t bytes = FileBytes();
    std::filesystem::path folder;
    std::filesystem::path smallFolder;
    std::vector<std::string> smallNames;
    std::string authority;
    std::unique_ptr<vek::test::PeerProcess> plain;
    std::unique_ptr<vek::test::PeerProcess> tls;
    std::unique_ptr<vek::test::VsftpdServer> vsPlain;
    std::unique_ptr<vek::test::VsftpdServer> vsTls;
};

World& TheWorld()
{
    static World world;
    return world;
}

// This process's resident set and its peak, in KiB, from /proc/self/status.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

double Seconds(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU time of this whole process (every thread), in seconds.
double ProcessCpu()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return Seconds(u);
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Quiet : vek::xfr::TransferObserver {
    void StatusText(const std::string&) override {}
    void Progress(int, int) override {}
};

// The items of one case: the large file's bytes, or the number of small files.
std::int64_t Items(Load load)
{
    return load == Load::Large ? static_cast<std::int64_t>(TheWorld().bytes) : kSmallFiles;
}

void Count(benchmark::State& state, Load load)
{
    if (load == Load::Large)
        state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Items(load));
    else
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Items(load));
}

void VekXfrUpload(benchmark::State& state, Server server, bool tls, Load load)
{
    World& w = TheWorld();
    const std::uint16_t port = w.port(server, tls);
    vek::xfr::FtpOptions options;
    options.tls = tls ? FtpTls::Require : FtpTls::Off;
    options.caFile = tls ? w.authority : "";
    const vek::xfr::UploadPlan plan = load == Load::Large
                                          ? vek::xfr::BuildUploadPlan(w.folder, {"BENCH.700"})
                                          : vek::xfr::BuildUploadPlan(w.smallFolder, w.smallNames);
    const int files = load == Load::Large ? 1 : kSmallFiles;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        const double cpuBefore = ProcessCpu();
        vek::xfr::CurlFtpSession ftp(options);
        if (!ftp.Login(
                    {"127.0.0.1", port, World::user(server), vek::platform::SecretString("secret")})
                 .Ok()) {
            state.SkipWithError("logon failed");
            return;
        }
        ftp.Command("GUARDIAN"); // vsftpd refuses it, and the run goes on
        ftp.ChangeWorkingDir(kSubvol);
        Quiet quiet;
        const std::atomic<bool> cancel{false};
        const vek::xfr::TransferOutcome out = vek::xfr::RunTransfer(ftp, plan, quiet, cancel);
        ftp.Logout();
        if (out.succeeded != files) {
            state.SkipWithError(
                ("upload failed: " +
                 (out.failures.empty() ? out.stopReason : out.failures.at(0).reason))
                    .c_str());
            return;
        }
        state.counters["rss_growth_MiB"] = (StatusKb("VmHWM:") - before) / 1024.0;
        state.counters["cpu_s"] = ProcessCpu() - cpuBefore;
    }
    Count(state, load);
}

// curl's command line for the case: one logon, Guardian mode and the subvolume first, then each
// file's DELE and STOR (--next starts the next file over the same connection).
std::vector<std::string> CurlArguments(Server server, bool tls, Load load)
{
    World& w = TheWorld();
    const std::string url = "ftp://127.0.0.1:" + std::to_string(w.port(server, tls)) + "/";
    std::vector<std::pair<std::filesystem::path, std::string>> files; // local file, base
    if (load == Load::Large)
        files.emplace_back(w.folder / "BENCH.700", "BENCH");
    else
        for (const std::string& name : w.smallNames)
            files.emplace_back(w.smallFolder / name, name.substr(0, name.find('.')));
    std::vector<std::string> args = {"curl"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i > 0)
            args.emplace_back("--next");
        args.insert(args.end(), {"-sS", "-u", std::string(World::user(server)) + ":secret"});
        if (tls)
            args.insert(args.end(), {"--ssl-reqd", "--cacert", w.authority});
        if (i == 0)
            args.insert(args.end(), {"-Q", "*GUARDIAN", "-Q", std::string("CWD ") + kSubvol});
        const auto& [path, base] = files[i];
        args.insert(args.end(), {"-Q", "+*DELE " + base, "-T", path.string(), url + base + ",700"});
    }
    return args;
}

void CurlUpload(benchmark::State& state, Server server, bool tls, Load load)
{
    std::vector<std::string> args = CurlArguments(server, tls, load);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("curl cannot be started");
            return;
        }
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
        state.counters["rss_growth_MiB"] = usage.ru_maxrss / 1024.0;
        state.counters["cpu_s"] = Seconds(usage);
    }
    Count(state, load);
}

std::string CaseName(const char* client, Server server, bool tls, Load load)
{
    return std::string(client) + "/" + NameOf(server) + "/" + (tls ? "tls" : "plain") + "/" +
           NameOf(load);
}

void Register()
{
    World& w = TheWorld();
    for (const Server server : {Server::Peer, Server::Vsftpd}) {
        if (!w.has(server)) {
            std::printf(
                "vsftpd is not installed (scripts/setup installs it): only the peer runs\n");
            continue;
        }
        for (const bool tls : {false, true})
            for (const Load load : {Load::Large, Load::Small}) {
                benchmark::RegisterBenchmark(CaseName("VekXfr", server, tls, load).c_str(),
                                             VekXfrUpload, server, tls, load)
                    ->Iterations(1)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(CaseName("curl", server, tls, load).c_str(),
                                             CurlUpload, server, tls, load)
                    ->Iterations(1)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            }
    }
}

const vek::bench::Medians* Find(const vek::bench::MedianReporter& r, const std::string& name)
{
    for (const auto& [run, m] : r.medians())
        if (run.rfind(name + "/", 0) == 0)
            return &m;
    return nullptr;
}

double Ratio(double ours, double theirs)
{
    return theirs > 0 ? ours / theirs : 0.0;
}

void PrintTable(const vek::bench::MedianReporter& r)
{
    const World& w = TheWorld();
    const double gib = static_cast<double>(w.bytes) / static_cast<double>(1ULL << 30);
    std::printf(
        "\nUpload of one %llu MiB file, medians: VekXfr beside curl -T (goal: rate >= 1.0x, "
        "CPU per GiB <= 1.2x, memory flat in the file's size)\n",
        static_cast<unsigned long long>(w.bytes >> 20));
    std::printf("%-7s %-6s %12s %12s %7s %12s %12s %7s %14s %14s\n", "server", "mode",
                "VekXfr MB/s", "curl MB/s", "ratio", "VekXfr CPU/G", "curl CPU/G", "ratio",
                "VekXfr RSS+MiB", "curl peak MiB");
    for (const Server server : {Server::Peer, Server::Vsftpd})
        for (const bool tls : {false, true}) {
            const auto* ours = Find(r, CaseName("VekXfr", server, tls, Load::Large));
            const auto* theirs = Find(r, CaseName("curl", server, tls, Load::Large));
            if (!ours || !theirs)
                continue;
            const double ourCpu = ours->counters.at("cpu_s") / gib;
            const double theirCpu = theirs->counters.at("cpu_s") / gib;
            std::printf("%-7s %-6s %12.1f %12.1f %6.2fx %11.2fs %11.2fs %6.2fx %14.1f %14.1f\n",
                        NameOf(server), tls ? "tls" : "plain", ours->rate / 1e6, theirs->rate / 1e6,
                        Ratio(ours->rate, theirs->rate), ourCpu, theirCpu, Ratio(ourCpu, theirCpu),
                        ours->counters.at("rss_growth_MiB"), theirs->counters.at("rss_growth_MiB"));
        }
    std::printf("\nUpload of %d small files over one logon, medians (goal: time <= 1.5x)\n",
                kSmallFiles);
    std::printf("%-7s %-6s %12s %12s %7s %12s %12s\n", "server", "mode", "VekXfr ms", "curl ms",
                "ratio", "VekXfr CPU", "curl CPU");
    for (const Server server : {Server::Peer, Server::Vsftpd})
        for (const bool tls : {false, true}) {
            const auto* ours = Find(r, CaseName("VekXfr", server, tls, Load::Small));
            const auto* theirs = Find(r, CaseName("curl", server, tls, Load::Small));
            if (!ours || !theirs)
                continue;
            std::printf("%-7s %-6s %12.1f %12.1f %6.2fx %11.3fs %11.3fs\n", NameOf(server),
                        tls ? "tls" : "plain", ours->realNs / 1e6, theirs->realNs / 1e6,
                        Ratio(ours->realNs, theirs->realNs), ours->counters.at("cpu_s"),
                        theirs->counters.at("cpu_s"));
        }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    const int rc = vek::bench::RunWithMedians(argc, argv, "3", PrintTable);
    return rc;
}
