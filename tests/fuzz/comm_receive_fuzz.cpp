// Feeds arbitrary gateway bytes to the library's receive path. The first byte picks the step
// whose reply the bytes stand for; the second: its low six bits how many bytes arrive per poll,
// bit 6 that time runs on between polls (so steps time out), bit 7 an encrypted session whose
// cipher the first byte's high bits choose; the rest is what the gateway sends. Nothing may
// crash, read out of bounds or loop for ever.
#include "DavUvavX.h"
#include "comm/backend.h"
#include "comm/connection/tcp_port.h"
#include "comm/handle_table.h"
#include "comm/packet/gw_header.h"
#include "platform/process/clock.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

using namespace vek::comm;

namespace {

struct Stream {
    std::vector<std::uint8_t> waiting; // bytes the client may read now
    std::vector<std::uint8_t> later;   // the fuzz bytes, released a chunk per poll
    std::size_t chunk = 1;
    void Release()
    {
        const std::size_t n = std::min(chunk, later.size());
        waiting.insert(waiting.end(), later.begin(),
                       later.begin() + static_cast<std::ptrdiff_t>(n));
        later.erase(later.begin(), later.begin() + static_cast<std::ptrdiff_t>(n));
    }
};

Stream stream;

class StreamTransport final : public Transport {
public:
    IoResult Send(std::span<const std::uint8_t> bytes) override { return {true, 0, bytes.size()}; }
    IoResult Waiting() override { return {true, 0, stream.waiting.size()}; }
    IoResult Receive(std::span<std::uint8_t> into) override
    {
        const std::size_t n = std::min(into.size(), stream.waiting.size());
        std::copy_n(stream.waiting.begin(), n, into.begin());
        stream.waiting.erase(stream.waiting.begin(),
                             stream.waiting.begin() + static_cast<std::ptrdiff_t>(n));
        return {true, 0, n};
    }
    IoResult Close() override { return {}; }
};

class StreamConnector final : public Connector {
public:
    bool Open(TcpPort& p) override
    {
        p.traceLevel = 0;
        p.maxMsg = 2000;
        p.maxPacket = 2022;
        p.transport = std::make_unique<StreamTransport>();
        return true;
    }
};

StreamConnector connector;

// Time stands still unless the input lets it run on: then each poll is a minute later, past the
// configured time-out of every step within a few polls.
class FuzzClock final : public vek::platform::Clock {
public:
    TimePoint Now() const override { return now; }
    vek::platform::LocalStamp Local() const override { return {}; }
    bool SleepUntil(TimePoint until) override
    {
        now = std::max(now, until);
        return true;
    }
    TimePoint now{std::chrono::hours(1)};
    bool runs = false;
};

FuzzClock fuzzClock;

// The steps whose replies the bytes stand for.
enum Step {
    kConnect,
    kServerList,
    kNewProcess,
    kOpenRequester,
    kWrite,
    kHeartBeat,
    kClose,
    kVerifyUser,
    kStepCount
};

void Push(const std::vector<std::uint8_t>& bytes)
{
    stream.waiting.insert(stream.waiting.end(), bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Packet(std::uint16_t service, std::vector<std::uint8_t> body,
                                 char more = 'N')
{
    std::vector<std::uint8_t> out(kHeaderSize + body.size());
    GwHeader h;
    h.packetLen = static_cast<std::uint16_t>(out.size());
    h.moreFlag = more;
    h.msgLen = static_cast<std::uint16_t>(body.size());
    h.service = service;
    WriteHeader(out, h);
    std::copy(body.begin(), body.end(), out.begin() + kHeaderSize);
    return out;
}

void Settle(VC_HANDLE h)
{
    for (int i = 0; i < 200 && !VC_Complete(h); ++i) {
        stream.Release();
        if (fuzzClock.runs)
            fuzzClock.now += std::chrono::minutes(1);
    }
}

// A session key of the caller's, under the cipher `choice` picks: every reply body is then
// decrypted on receipt.
void Encrypt(VC_HANDLE h, unsigned choice)
{
    static constexpr TCryptParams kParams[] = {
        {10, 0, 1, 8, 64}, {10, 1, 0, 24, 64}, {10, 2, 1, 16, 64}, {10, 2, 0, 32, 32}};
    static constexpr std::uint8_t kKey[32] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                              12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                                              23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
    if (VC_InitEncryption(h, &kParams[choice % 4]))
        VC_SetLocalKey(h, kKey);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    ResetLibraryForTesting();
    SetBackendForTesting(nullptr, &connector);
    vek::platform::SetClockForTesting(&fuzzClock);
    stream = {};
    const int step = data[0] % kStepCount;
    stream.chunk = std::max<std::size_t>(1, data[1] & 0x3F);
    fuzzClock.runs = (data[1] & 0x40) != 0;
    const bool encrypted = (data[1] & 0x80) != 0;
    const std::vector<std::uint8_t> fuzz(data + 2, data + size);

    VC_HANDLE h = 0;
    if (step == kConnect)
        stream.later = fuzz;
    else {
        std::vector<std::uint8_t> body(26, 0);
        vek::platform::PutBe16(body, 20, 96);
        Push(Packet(kSvcConnectReply, body));
    }
    if (!VC_Connect("fuzz.ini", VC_COMTYPE_TCP, &h)) {
        vek::platform::SetClockForTesting(nullptr);
        return 0;
    }
    Settle(h);
    if (encrypted)
        Encrypt(h, data[0] / kStepCount);
    if (step == kWrite || step == kHeartBeat || step == kClose) {
        VC_OpenSvr(h, "$ZSRV");
        Push(Packet(kSvcData, std::vector<std::uint8_t>(30, 1)));
        Settle(h);
    }
    stream.later = fuzz;
    static const std::uint8_t message[300] = {};
    switch (step) {
    case kServerList:
        VC_ServerList(h);
        break;
    case kNewProcess:
        VC_NewProcess(h, "PROG");
        break;
    case kOpenRequester:
        VC_OpenReq(h, "$ZSRV");
        break;
    case kWrite:
        VC_Write(h, message, sizeof message);
        break;
    case kHeartBeat:
        VC_HeartBeat(h);
        break;
    case kClose:
        VC_Close(h);
        break;
    case kVerifyUser:
        VC_VerifyUser(h, "SUPER.SUPER", "secret");
        break;
    default:
        break;
    }
    Settle(h);

    char text[64];
    std::uint8_t buf[64];
    std::int32_t count = 0;
    std::uint16_t received = 0;
    TCommStatus status;
    VC_ByteReceived(h, &received);
    VC_Read(h, buf, 0, sizeof buf);
    VC_GetText(h, 22, text, sizeof text);
    if (VC_CountLServers(h, &count))
        for (std::int32_t i = 0; i < count && i < 300; ++i)
            VC_GetLServer(h, i, text, sizeof text);
    VC_NewProcessDescr(h, text, sizeof text);
    VC_Error(h, &status);
    VC_Disconnect(h, 1);
    VC_Complete(h);
    VC_ReSetEncryption();
    SetBackendForTesting(nullptr, nullptr);
    vek::platform::SetClockForTesting(nullptr);
    return 0;
}
