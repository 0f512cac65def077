// VekXfr's upload of one large setup file beside `curl -T` of the same file, to the same FTP peer
// on loopback, in one run: plain FTP and explicit FTPS, the four cases interleaved at random over
// the repetitions. VekXfr's side is its own upload road without the window: the libcurl session
// logs on, enters Guardian mode and the subvolume, and the transfer run sends the file (DELE,
// STOR); curl's side is the curl program with the same commands (quoted before its STOR).
//
// Each case reports its rate (bytes per second of wall time, from the logon to the logout) and
// how much its peak resident set grew during the upload: VekXfr's in this process (the peak is
// reset before each upload), curl's as the child's whole peak. The goal: VekXfr at least as fast
// as curl, its memory flat in the file's size.
//
// The file is 1 GiB, made at start in a private folder and removed at the end;
// VEK_XFR_BENCH_MB sets another size in MiB for a quick run. The server keeps what it receives in
// memory (a private folder in /dev/shm) where it can: written to disk, gigabytes in a row soon
// make the disk's writeback set the pace of whichever upload runs then, not the clients.
#include "bench/comm/median_report.h"
#include "support/peer_process.h"
#include "support/temp_home.h"
#include "xfr/curl_ftp_session.h"
#include "xfr/transfer_run.h"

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

struct World {
    World()
    {
        serverRoot = MemoryFolder();
        if (serverRoot.empty())
            serverRoot = home.root() / "root";
        folder = home.root() / "setup";
        std::filesystem::create_directories(folder);
        // Not zeros only, so that nothing on the way can shortcut the bytes.
        std::vector<char> block(1 << 20);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 131 + 7);
        std::ofstream out(folder / "BENCH.700", std::ios::binary);
        for (std::uint64_t done = 0; done < bytes; done += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        authority = (home.root() / "authority.pem").string();
        plain = Peer({});
        tls = Peer({"--tls-cert", authority});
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
        std::error_code ec;
        std::filesystem::remove_all(serverRoot, ec);
    }

    vek::test::TempHome home;
    std::filesystem::path serverRoot;
    const std::uint64_t bytes = FileBytes();
    std::filesystem::path folder;
    std::string authority;
    std::unique_ptr<vek::test::PeerProcess> plain;
    std::unique_ptr<vek::test::PeerProcess> tls;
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
    void statusText(const std::string&) override {}
    void progress(int, int) override {}
};

void VekXfrUpload(benchmark::State& state, bool tls)
{
    World& w = TheWorld();
    const std::uint16_t port = (tls ? w.tls : w.plain)->port();
    vek::xfr::FtpOptions options;
    options.tls = tls ? FtpTls::Require : FtpTls::Off;
    options.caFile = tls ? w.authority : "";
    const vek::xfr::UploadPlan plan = vek::xfr::BuildUploadPlan(w.folder, {"BENCH.700"});
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        const double cpuBefore = ProcessCpu();
        vek::xfr::CurlFtpSession ftp(options);
        if (!ftp.login({"127.0.0.1", port, "SUPER.OPER", vek::platform::SecretString("secret")})
                 .ok()) {
            state.SkipWithError("logon failed");
            return;
        }
        ftp.command("GUARDIAN");
        ftp.changeWorkingDir(kSubvol);
        Quiet quiet;
        const std::atomic<bool> cancel{false};
        const vek::xfr::TransferOutcome out = vek::xfr::RunTransfer(ftp, plan, quiet, cancel);
        ftp.logout();
        if (out.succeeded != 1) {
            state.SkipWithError(("upload failed: " + out.failures.at(0).reason).c_str());
            return;
        }
        state.counters["rss_growth_MiB"] = (StatusKb("VmHWM:") - before) / 1024.0;
        state.counters["cpu_s"] = ProcessCpu() - cpuBefore;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

void CurlUpload(benchmark::State& state, bool tls)
{
    World& w = TheWorld();
    const std::uint16_t port = (tls ? w.tls : w.plain)->port();
    std::vector<std::string> args = {"curl",
                                     "-sS",
                                     "-u",
                                     "SUPER.OPER:secret",
                                     "-Q",
                                     "GUARDIAN",
                                     "-Q",
                                     std::string("CWD ") + kSubvol,
                                     "-Q",
                                     "*DELE BENCH",
                                     "-T",
                                     (w.folder / "BENCH.700").string(),
                                     "ftp://127.0.0.1:" + std::to_string(port) + "/BENCH,700"};
    if (tls)
        args.insert(args.begin() + 1, {"--ssl-reqd", "--cacert", w.authority});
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.bytes));
}

void Register()
{
    for (const bool tls : {false, true}) {
        const std::string mode = tls ? "tls" : "plain";
        benchmark::RegisterBenchmark(("VekXfr/" + mode).c_str(), VekXfrUpload, tls)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark(("curl/" + mode).c_str(), CurlUpload, tls)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
    }
}

const vek::bench::Medians* Find(const vek::bench::MedianReporter& r, const std::string& prefix)
{
    for (const auto& [name, m] : r.medians())
        if (name.rfind(prefix + "/", 0) == 0)
            return &m;
    return nullptr;
}

void PrintTable(const vek::bench::MedianReporter& r)
{
    std::printf("\nUpload of %llu MiB, medians: VekXfr beside curl -T (goal: rate >= 1.0x, "
                "memory flat in the file's size)\n",
                static_cast<unsigned long long>(TheWorld().bytes >> 20));
    std::printf("%-6s %14s %14s %8s %16s %16s %10s %10s\n", "mode", "VekXfr MB/s", "curl MB/s",
                "ratio", "VekXfr RSS +MiB", "curl peak MiB", "VekXfr CPU", "curl CPU");
    for (const char* mode : {"plain", "tls"}) {
        const auto* ours = Find(r, std::string("VekXfr/") + mode);
        const auto* theirs = Find(r, std::string("curl/") + mode);
        if (!ours || !theirs)
            continue;
        std::printf("%-6s %14.1f %14.1f %7.2fx %16.1f %16.1f %9.2fs %9.2fs\n", mode,
                    ours->rate / 1e6, theirs->rate / 1e6,
                    theirs->rate > 0 ? ours->rate / theirs->rate : 0.0,
                    ours->counters.at("rss_growth_MiB"), theirs->counters.at("rss_growth_MiB"),
                    ours->counters.at("cpu_s"), theirs->counters.at("cpu_s"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    Register();
    const int rc = vek::bench::RunWithMedians(argc, argv, "3", PrintTable);
    return rc;
}
