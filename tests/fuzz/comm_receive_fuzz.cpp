// Feeds arbitrary gateway bytes to the library's receive path. The first byte picks the step
// whose reply the bytes stand for, the second how many bytes arrive per poll; the rest is what
// the gateway sends. Nothing may crash, read out of bounds or loop for ever.
#include "DavUvavX.h"
#include "comm/backend.h"
#include "comm/connection/tcp_port.h"
#include "comm/handle_table.h"
#include "comm/packet/gw_header.h"
#include "platform/byte_order.h"

#include <algorithm>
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
    for (int i = 0; i < 200 && !VC_Complete(h); ++i)
        stream.Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    ResetLibraryForTesting();
    SetBackendForTesting(nullptr, &connector);
    stream = {};
    const int step = data[0] % 7;
    stream.chunk = std::max<std::size_t>(1, data[1]);
    const std::vector<std::uint8_t> fuzz(data + 2, data + size);

    VC_HANDLE h = 0;
    if (step == 0)
        stream.later = fuzz;
    else {
        std::vector<std::uint8_t> body(26, 0);
        vek::platform::PutBe16(body, 20, 96);
        Push(Packet(kSvcConnectReply, body));
    }
    if (!VC_Connect("fuzz.ini", VC_COMTYPE_TCP, &h))
        return 0;
    Settle(h);
    if (step >= 4) {
        VC_OpenSvr(h, "$ZSRV");
        Push(Packet(kSvcData, std::vector<std::uint8_t>(30, 1)));
        Settle(h);
    }
    stream.later = fuzz;
    static const std::uint8_t message[300] = {};
    switch (step) {
    case 1:
        VC_ServerList(h);
        break;
    case 2:
        VC_NewProcess(h, "PROG");
        break;
    case 3:
        VC_OpenReq(h, "$ZSRV");
        break;
    case 4:
        VC_Write(h, message, sizeof message);
        break;
    case 5:
        VC_HeartBeat(h);
        break;
    case 6:
        VC_Close(h);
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
    SetBackendForTesting(nullptr, nullptr);
    return 0;
}
