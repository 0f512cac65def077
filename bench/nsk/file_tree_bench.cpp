// korvane's file side against the host simulator on loopback: a subvolume of 10,000 files (or
// as many as "--files=N" says) listed through 6021 into file nodes, and a 20 MB file read
// through 6034 and written back through 6035, each by the tree's and the transfer's code over
// the session and the connection object, beside the same exchanges through the library's
// exports on a connection of their own, polled at the same interval. The table at the end gives
// the median wall times, korvane's share over the library's (goal: at most 10% more), and the
// list's time and the heap its file nodes hold a file (goal: under 2,000 bytes a file, 20 MB
// for 10,000), which stay flat from one size to the next when both grow linearly.
#include "bench/comm/median_report.h"
#include "client/nsk/file_list_messages.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/transfer_messages.h"
#include "client/session/road/host_header.h"
#include "platform/process/heap_policy.h"
#include "platform/text/byte_order.h"
#include "support/gateway_road.h"

#include <QBuffer>
#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace vek::nsk;
using Clock = std::chrono::steady_clock;
using vek::session::InitRequestHeader;

// Poll interval in milliseconds, shared by the simulator (through road.Start) and by
// LibraryConnection::Exchange, so both the session and the library's own connection are polled at
// the same pace.
constexpr int kPollMs = 2;
// Read once from "--files=N" in main before any case runs; Fixture and every count check use it,
// so the fixture and the checks always agree on the number.
int fileCount = 10000; // "--files=N"
// 20 * 1024 * 1024 = 20,971,520 bytes; both transfer cases require exactly this many bytes back.
constexpr std::size_t kBigFile = 20 * 1024 * 1024;
constexpr const char* kBigName = "\\HOME.$DATA.SUB.BIG";

// The subvolume holds fileCount - 1 generated files plus BIG, so the default 10,000 gives 9,999 +
// 1 = 10,000 entries, which is the count every list case checks for.
std::string Fixture()
{
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"users": [{"name": "SUPER.OPER", "password": "homepw"}],
               "files": {"systems": {"\\HOME": {"volumes": {"$DATA": {"subvolumes": {
                   "SUB": {"file_count": )" +
           std::to_string(fileCount - 1) + R"(, "files": [{"name": "BIG", "contents_size": )" +
           std::to_string(kBigFile) + "}]}}}}}}}}}";
}

// The simulator, the session and the engine, built once in order: start, connect, log on. The
// first error string that is not empty is kept in failure and the later steps are skipped; every
// case checks failure before it measures.
struct World {
    World()
    {
        if (const std::string e = road.Start(Fixture(), kPollMs, 3600); !e.empty())
            failure = e;
        else if (const std::string c = road.Connect(); !c.empty())
            failure = c;
        else if (const std::string l = road.Logon(); !l.empty())
            failure = l;
        // The engine works over the road's session; its lambda hands out the road's data folder
        // each time it is called.
        engine = std::make_unique<SessionNskEngine>(*road.session,
                                                    [this] { return road.home.dataHome(); });
    }

    vek::test::GatewayRoad road;
    std::string failure;
    std::unique_ptr<SessionNskEngine> engine;
};

World& TheWorld()
{
    // A function-local static, so the world is built on the first case's call and shared by all
    // later cases; one simulator and one logon serve the whole run.
    static World world;
    return world;
}

std::size_t HeapInUse()
{
    // glibc's mallinfo2: uordblks counts bytes handed out from the arenas and hblkhd counts bytes
    // in mmapped blocks, so the sum covers small and large allocations alike.
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// ---- korvane ---------------------------------------------------------------------------------

void KorvaneList(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        // Taken before the subvolume is made, so the difference read after the count check is the
        // heap its file nodes still hold.
        const std::size_t heap = HeapInUse();
        const auto start = Clock::now();
        // A fresh node each iteration; it is freed when the iteration ends, and because freed heap
        // is kept, the next round reuses those pages.
        auto sub = std::make_unique<TVekNskSubvolume>(world.engine.get());
        sub->FullName = "\\HOME.$DATA.SUB";
        sub->Caption = "SUB";
        // -1 is the same filter RoadList and LibraryList pass to BuildFilePageRequest, so all
        // three lists ask for the same pages.
        sub->FileCodeFilter = -1;
        sub->LoadChildren();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        // A short list would make both the time and the heap figure meaningless, so the case stops
        // instead of recording them.
        if (sub->Children.Count() != fileCount) {
            state.SkipWithError("not every file came");
            break;
        }
        // Needed because the cases are registered with UseManualTime; only the span from start to
        // the end of LoadChildren counts.
        state.SetIterationTime(wall);
        // Measured while sub is still alive. For example, 15,000,000 bytes held for 10,000 files
        // reads as 15.0 here and as 1,500 bytes a file in the table.
        state.counters["node_mb"] = static_cast<double>(HeapInUse() - heap) / 1e6;
    }
}

void KorvaneTransfer(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        QByteArray contents;
        QBuffer buffer(&contents);
        buffer.open(QIODevice::WriteOnly);
        TVekNskFileDetail detail;
        // Passed by reference into DownloadNskFile, which may change it.
        bool text = true;
        const auto start = Clock::now();
        // detail is filled by the download and then handed unchanged to the upload, so the write
        // goes back with the details the read returned.
        bool ok = DownloadNskFile(*world.engine, kBigName, detail, buffer, text);
        buffer.close();
        // Reopened for reading so the upload starts at the first of the bytes just downloaded.
        buffer.open(QIODevice::ReadOnly);
        ok = ok && UploadNskFile(*world.engine, kBigName, detail, buffer);
        // The time covers the read and the write together, as in LibraryTransfer.
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok || static_cast<std::size_t>(contents.size()) != kBigFile) {
            state.SkipWithError("the transfer failed");
            break;
        }
        state.SetIterationTime(wall);
    }
}

// The same pages through the session's request functions without the tree: what korvane's road
// to the host costs by itself, so the table can tell the tree's share from the road's.
void RoadList(benchmark::State& state)
{
    World& world = TheWorld();
    if (!world.failure.empty()) {
        state.SkipWithError(world.failure.c_str());
        return;
    }
    for (auto _ : state) {
        // One buffer sized for the largest reply serves as request and reply; it is cleared before
        // each page so nothing left from the previous reply leaks into the next request.
        std::vector<std::uint8_t> buffer(sizeof(TFilePageReply), 0);
        std::size_t files = 0;
        Continuation continuation{};
        const auto start = Clock::now();
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            BuildFilePageRequest(buffer, continuation, -1, "$DATA", "SUB");
            // The reply lands in the same buffer, and reply.received says how much of it is valid;
            // ReadFilePage is given only that prefix.
            const NskReply reply = world.engine->Send(buffer, kMsgFiles, "\\HOME", true,
                                                      buffer.size(), sizeof(TFilePageRequest));
            // A failed exchange ends the loop early; the short count then marks the case as
            // failed.
            if (!reply.ok)
                break;
            const FilePage page = ReadFilePage(std::span(buffer).first(reply.received));
            files += page.files.size();
            // Each reply's continuation goes into the next request; paging stops when the page
            // says there is no more.
            continuation = page.continuation;
            if (!page.more)
                break;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (files != static_cast<std::size_t>(fileCount)) {
            state.SkipWithError("not every file came");
            break;
        }
        state.SetIterationTime(wall);
    }
}

// ---- the same exchanges through the exports ----------------------------------------------------

struct LibraryConnection {
    explicit LibraryConnection(World& world) : lib(world.road.lib)
    {
        // 50 bytes of room, of which only 48 are offered to NewProcessDescr.
        char process[50] = {};
        std::vector<std::uint8_t> logon(262, 0);
        // The logon is a 262-byte message: header first, then the user name at byte 32 and the
        // password at byte 93, padded with spaces across 65 bytes.
        InitRequestHeader(logon, vek::session::kProductCode, "", 0, 1);
        std::memcpy(logon.data() + 32, "SUPER.OPER", 10);
        std::memset(logon.data() + 93, ' ', 65);
        std::memcpy(logon.data() + 93, "homepw", 6);
        // The && chain stops at the first step that fails, so ok is true only when connect, server
        // list, process, open and logon all succeed in that order.
        ok = Step(lib.Connect(world.road.ini.string().c_str(), VC_COMTYPE_TCP, &h)) &&
             Step(lib.ServerList(h)) && Step(lib.NewProcess(h, "$KV")) &&
             lib.NewProcessDescr(h, process, 48) && Step(lib.OpenSvr(h, process)) &&
             Exchange(logon, logon.size(), 262);
    }
    ~LibraryConnection()
    {
        if (lib.Close(h))
            Step(true);
        lib.Disconnect(h, 1);
        lib.Complete(h);
    }

    // Waits for the step started by the call just made, polling every millisecond; it succeeds
    // only when the library reports no error and status code 0.
    bool Step(bool started)
    {
        if (!started)
            return false;
        while (!lib.Complete(h))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TCommStatus status{};
        return lib.Error(h, &status) && status.Ecode == 0;
    }

    // Sends the first `size` bytes, looks at the library once per poll interval and reads at
    // most `room` bytes of the reply back into `message`; true on status 0.
    bool Exchange(std::vector<std::uint8_t>& message, std::size_t size, std::size_t room)
    {
        // size is cast to 16 bits, so a message must stay within 65,535 bytes.
        if (!lib.Write(h, message.data(), static_cast<std::uint16_t>(size)))
            return false;
        // Sleeps before the first check, so each exchange costs at least one poll interval.
        do
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        while (!lib.Complete(h));
        TCommStatus status{};
        if (!lib.Error(h, &status) || status.Ecode != 0)
            return false;
        std::uint16_t received = 0;
        lib.ByteReceived(h, &received);
        // Never reads more than room bytes, even when the library has received more. The reply
        // overwrites the start of message, and ParseReplyStatus reads its status from there.
        const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(received, room));
        return lib.Read(h, message.data(), 0, n) &&
               vek::session::ParseReplyStatus(message).status == 0;
    }

    vek::session::DavUvavXLibrary& lib;
    VC_HANDLE h = 0;
    bool ok = false;
};

void LibraryList(benchmark::State& state)
{
    World& world = TheWorld();
    // Each library case opens and closes its own connection beside the world's session.
    LibraryConnection connection(world);
    if (!world.failure.empty() || !connection.ok) {
        state.SkipWithError("the library's own connection failed");
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> message(sizeof(TFilePageReply), 0);
        std::size_t files = 0;
        Continuation continuation{};
        const auto start = Clock::now();
        for (;;) {
            std::fill(message.begin(), message.end(), std::uint8_t{0});
            // The header must go in before BuildFilePageRequest fills the rest, because the vector
            // is cleared at the top of each page.
            InitRequestHeader(message, vek::session::kProductCode, "\\HOME", 0, kMsgFiles);
            BuildFilePageRequest(message, continuation, -1, "$DATA", "SUB");
            if (!connection.Exchange(message, sizeof(TFilePageRequest), message.size()))
                break;
            // The page's entry count is a big-endian word at byte 22, and the next continuation is
            // at bytes 24 and 25; a first byte of zero ends the paging.
            files += vek::platform::GetBe16(message, 22);
            continuation = {message[24], message[25]};
            if (continuation[0] == 0)
                break;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (files != static_cast<std::size_t>(fileCount)) {
            state.SkipWithError("not every file came");
            break;
        }
        state.SetIterationTime(wall);
    }
}

void LibraryTransfer(benchmark::State& state)
{
    World& world = TheWorld();
    LibraryConnection connection(world);
    if (!world.failure.empty() || !connection.ok) {
        state.SkipWithError("the library's own connection failed");
        return;
    }
    for (auto _ : state) {
        std::vector<std::uint8_t> contents;
        std::vector<std::uint8_t> message(sizeof(TReadFileReply), 0);
        std::array<std::uint8_t, 8> stamp{};
        std::uint8_t page[2] = {0, 0};
        const auto start = Clock::now();
        bool ok = true;
        for (;;) {
            std::fill(message.begin(), message.end(), std::uint8_t{0});
            InitRequestHeader(message, vek::session::kProductCode, "", 0, kMsgReadFile);
            // Read request: byte 25 set to 1, the page to fetch at bytes 26 and 27 (zero for the
            // first page), and the file name from byte 28.
            message[25] = 1;
            message[26] = page[0];
            message[27] = page[1];
            std::memcpy(message.data() + 28, kBigName, std::strlen(kBigName));
            if (!connection.Exchange(message, sizeof(TReadFileRequest), message.size())) {
                ok = false;
                break;
            }
            // The reply carries its data length as a big-endian word at byte 36 and the data from
            // byte 38; the 8-byte stamp at 22 is kept for the first write, the next page is at 34
            // and 35, and a zero word at 30 ends the read.
            const std::size_t n = vek::platform::GetBe16(message, 36);
            contents.insert(contents.end(), message.begin() + 38, message.begin() + 38 + n);
            std::copy_n(message.begin() + 22, 8, stamp.begin());
            page[0] = message[34];
            page[1] = message[35];
            if (vek::platform::GetBe16(message, 30) == 0)
                break;
        }
        std::vector<std::uint8_t> chunk(kWriteFileRequestSize, 0);
        std::uint8_t continuation[2] = {0, 0};
        // This loop runs only when the read succeeded, because ok is its condition.
        for (std::size_t at = 0; ok;) {
            std::fill(chunk.begin(), chunk.end(), std::uint8_t{0});
            InitRequestHeader(chunk, vek::session::kProductCode, "", 0, kMsgWriteFile);
            const std::size_t n = std::min(kWriteChunkData, contents.size() - at);
            // A chunk shorter than kWriteChunkData is the last one. If the contents are an exact
            // multiple of kWriteChunkData, the loop reaches at == size and sends a final chunk
            // with n = 0.
            const bool last = n < kWriteChunkData;
            chunk[22] = last ? 0 : 1;
            chunk[24] = continuation[0];
            chunk[25] = continuation[1];
            vek::platform::PutBe16(chunk, 26, static_cast<std::uint16_t>(n));
            // Byte 28 is 0 on the first chunk and 1 after it, and only the first chunk carries the
            // stamp from the read at byte 30. The name goes at byte 38 and the data at byte 88.
            chunk[28] = at == 0 ? 0 : 1;
            if (at == 0)
                std::copy(stamp.begin(), stamp.end(), chunk.begin() + 30);
            std::memcpy(chunk.data() + 38, kBigName, std::strlen(kBigName));
            std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(at), n, chunk.begin() + 88);
            ok = connection.Exchange(chunk, chunk.size(), sizeof(TWriteFileReply));
            // The reply is read back into chunk, and its bytes 22 and 23 become the continuation
            // sent with the next chunk.
            continuation[0] = chunk[22];
            continuation[1] = chunk[23];
            at += n;
            if (last)
                break;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!ok || contents.size() != kBigFile) {
            state.SkipWithError("the transfer failed");
            break;
        }
        state.SetIterationTime(wall);
    }
}

void PrintTable(const vek::bench::MedianReporter& reporter)
{
    const auto& m = reporter.medians();
    // The medians by the case's name ("korvane/list/iterations:1/manual_time_median").
    const auto find = [&](const std::string& name) {
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (it->first.rfind(name + "/", 0) == 0)
                return it;
        }
        return m.end();
    };
    const auto wall = [&](const std::string& name) {
        const auto it = find(name);
        // realNs is in nanoseconds; a case that has no row reads as 0.
        return it == m.end() ? 0.0 : it->second.realNs * 1e-9;
    };
    std::printf("\n%d files listed and 20 MB read and written, medians (poll every %d ms)\n",
                fileCount, kPollMs);
    std::printf("%-10s %12s %12s %10s\n", "exchange", "korvane s", "library s", "over");
    for (const char* what : {"list", "transfer"}) {
        const double k = wall(std::string("korvane/") + what);
        const double l = wall(std::string("library/") + what);
        if (k == 0 && l == 0)
            continue; // not run (--benchmark_filter)
        // The overhead relative to the library's time; for example, 1.10 s against 1.00 s prints
        // 10.0%.
        std::printf("%-10s %12.2f %12.2f %9.1f%%  (goal: at most 10%%)\n", what, k, l,
                    l > 0 ? 100.0 * (k - l) / l : 0.0);
    }
    const double road = wall("road/list");
    const double tree = wall("korvane/list");
    if (road > 0)
        std::printf("the same pages through the session's request functions alone: %.2f s; the "
                    "tree adds %.1f%% to them\n",
                    road, 100.0 * (tree - road) / road);
    if (tree > 0)
        std::printf("the list takes %.1f us a file\n", 1e6 * tree / fileCount);
    if (const auto it = find("korvane/list");
        it != m.end() && it->second.counters.count("node_mb")) {
        const double mb = it->second.counters.at("node_mb");
        std::printf("%d file nodes hold %.1f MB of heap, %.0f bytes a file (goal: under 2,000)\n",
                    fileCount, mb, mb * 1e6 / fileCount);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // "--files=N" is the benchmark's own; the rest go to the benchmark library.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i > 0 && arg.starts_with("--files=")) {
            // Skipped from the arguments passed on. A value that is not a number reads as 0 and is
            // raised to 1, so the fixture always has at least BIG.
            fileCount = std::max(1, std::atoi(argv[i] + 8));
            continue;
        }
        args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    // The rebuilt argv ends in a null pointer, like the one main received; args lives until main
    // returns, so argv stays valid throughout.
    args.push_back(nullptr);
    argv = args.data();
    // The process keeps freed heap as korvane does, so each round's tree reuses the pages the
    // round before it freed, as a refreshed list in the program does.
    vek::platform::KeepFreedHeap();
    // Built from the filtered arguments, after "--files=N" has been removed.
    QCoreApplication app(argc, argv);
    const struct {
        const char* name;
        void (*run)(benchmark::State&);
    } cases[] = {{"korvane/list", &KorvaneList},
                 {"road/list", &RoadList},
                 {"library/list", &LibraryList},
                 {"korvane/transfer", &KorvaneTransfer},
                 {"library/transfer", &LibraryTransfer}};
    for (const auto& c : cases) {
        // Each case runs one timed iteration in seconds, using its own clock through
        // SetIterationTime; the medians across runs come from RunWithMedians, and PrintTable reads
        // them.
        benchmark::RegisterBenchmark(c.name, c.run)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return vek::bench::RunWithMedians(argc, argv, "3", PrintTable);
}
