// The in-memory gateway, connector, clock and fixture of the library's tests.
#include "fake_gateway.h"

#include "comm/handle_table.h"
#include "comm/trace/trace_writer.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>

namespace vek::comm::test {
namespace {

// Forwards each Transport call to the shared gateway; when the matching optional error is set, the
// call fails with that value and moves no bytes.
class FakeTransport final : public Transport {
public:
    explicit FakeTransport(FakeGateway& gw) : gw_(gw) {}

    IoResult Send(std::span<const std::uint8_t> bytes) override
    {
        if (gw_.sendError)
            return {false, *gw_.sendError, 0};
        // sendLimit caps how many bytes one Send accepts, so tests can force partial writes; the
        // count returned tells the caller how many were taken.
        const std::size_t n = std::min(bytes.size(), gw_.sendLimit);
        gw_.FromClient(bytes.first(n));
        return {true, 0, n};
    }
    IoResult Waiting() override
    {
        if (gw_.waitError)
            return {false, *gw_.waitError, 0};
        // Reports as waiting every byte the gateway has queued for the client.
        return {true, 0, gw_.toClient.size()};
    }
    IoResult Receive(std::span<std::uint8_t> into) override
    {
        if (gw_.recvError)
            return {false, *gw_.recvError, 0};
        // Drains from the front of the queue up to the buffer size; anything left stays for the
        // next Receive.
        const std::size_t n = std::min(into.size(), gw_.toClient.size());
        std::copy_n(gw_.toClient.begin(), n, into.begin());
        gw_.toClient.erase(gw_.toClient.begin(),
                           gw_.toClient.begin() + static_cast<std::ptrdiff_t>(n));
        return {true, 0, n};
    }
    IoResult Close() override
    {
        // closed is set before the error check, so a failing close is recorded too.
        gw_.closed = true;
        if (gw_.closeError)
            return {false, *gw_.closeError, 0};
        return {};
    }

private:
    FakeGateway& gw_;
};

} // namespace

// The body follows the header; unless keepLength is set, packetLen becomes header plus body size,
// so tests can keep a deliberately wrong length.
Bytes MakePacket(GwHeader h, const Bytes& body, bool keepLength)
{
    Bytes out(kHeaderSize + body.size());
    if (!keepLength)
        h.packetLen = static_cast<std::uint16_t>(out.size());
    WriteHeader(out, h);
    std::copy(body.begin(), body.end(), out.begin() + kHeaderSize);
    return out;
}

// Appends a terminating zero byte to the text.
Bytes TextBody(const std::string& text)
{
    Bytes b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

// n bytes counting up from first; the uint8_t value wraps from 255 to 0.
Bytes Message(std::size_t n, std::uint8_t first)
{
    Bytes m(n);
    std::iota(m.begin(), m.end(), first);
    return m;
}

// A header with only the service and the two error fields set; the rest keep their defaults.
GwHeader Coded(std::uint16_t service, std::uint16_t code, std::uint16_t detail)
{
    GwHeader h;
    h.service = service;
    h.errCode = code;
    h.errDetail = detail;
    return h;
}

void FakeGateway::Push(const Bytes& bytes)
{
    // While hold is set, outgoing bytes collect in held_ and the client sees none until
    // ReleaseHeld.
    Bytes& to = hold ? held_ : toClient;
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void FakeGateway::ReleaseHeld()
{
    // Held bytes join the queue after anything already waiting, keeping their order.
    toClient.insert(toClient.end(), held_.begin(), held_.end());
    held_.clear();
}

std::unique_ptr<Transport> FakeGateway::MakeTransport()
{
    return std::make_unique<FakeTransport>(*this);
}

// Buffers client bytes and pulls out each complete packet by its header's packetLen. It stops at
// an incomplete packet, or at a packetLen below the header size, which would not advance the
// buffer; those bytes stay buffered.
void FakeGateway::FromClient(std::span<const std::uint8_t> bytes)
{
    inbuf_.insert(inbuf_.end(), bytes.begin(), bytes.end());
    while (inbuf_.size() >= kHeaderSize) {
        const GwHeader h = ReadHeader(inbuf_);
        if (inbuf_.size() < h.packetLen || h.packetLen < kHeaderSize)
            return;
        // The packet keeps its full bytes, header included.
        Packet p{h, Bytes(inbuf_.begin(), inbuf_.begin() + h.packetLen)};
        inbuf_.erase(inbuf_.begin(), inbuf_.begin() + h.packetLen);
        received.push_back(p);
        Handle(p);
    }
}

// Returns in arrival order only the packets with the given service.
std::vector<Packet> FakeGateway::Received(std::uint16_t service) const
{
    std::vector<Packet> out;
    std::copy_if(received.begin(), received.end(), std::back_inserter(out),
                 [service](const Packet& p) { return p.h.service == service; });
    return out;
}

// A data packet's body is added to the message being built. A packet marked 'Y' is acknowledged
// with a 'G' packet carrying its sequence numbers, unless intercept claims it, and in neither case
// is it answered. Any other data packet completes the message, which is stored before intercept
// and Answer see the packet.
void FakeGateway::Handle(const Packet& p)
{
    if (p.h.service == kSvcData) {
        incoming_.insert(incoming_.end(), p.bytes.begin() + kHeaderSize, p.bytes.end());
        if (p.h.moreFlag == 'Y' && (!intercept || !intercept(p))) {
            GwHeader ack;
            ack.pktSeq = p.h.pktSeq;
            ack.pktKind = 'G';
            ack.msgSeq = p.h.msgSeq;
            ack.service = kSvcAck;
            Push(MakePacket(ack));
            return;
        }
        if (p.h.moreFlag == 'Y')
            return;
        messages.push_back(incoming_);
        incoming_.clear();
    }
    if (intercept && intercept(p))
        return;
    Answer(p);
}

void FakeGateway::SendMessage(const Bytes& message)
{
    const std::size_t room = packetSize - kHeaderSize;
    // The seq == 0 test makes an empty message still send one packet. For a message of two and a
    // half rooms, packets 0, 1 and 2 carry more flags 'Y', 'Y' and 'N', and each holds the full
    // message length.
    for (std::size_t at = 0, seq = 0; at < message.size() || seq == 0; at += room, ++seq) {
        const std::size_t n = std::min(room, message.size() - at);
        GwHeader h;
        h.pktSeq = static_cast<std::uint16_t>(seq);
        h.moreFlag = at + n < message.size() ? 'Y' : 'N';
        h.msgLen = static_cast<std::uint16_t>(message.size());
        h.msgSeq = replySeq_;
        h.service = kSvcData;
        Bytes body(message.begin() + static_cast<std::ptrdiff_t>(at),
                   message.begin() + static_cast<std::ptrdiff_t>(at + n));
        // Only the first packet goes out at once; the rest wait in pending_ and leave one for each
        // acknowledgement the client sends.
        if (seq == 0)
            Push(MakePacket(h, body));
        else
            pending_.push_back(MakePacket(h, body));
    }
}

void FakeGateway::ReleasePending()
{
    // Releases at most one packet per call, in order.
    if (!pending_.empty()) {
        Push(pending_.front());
        pending_.pop_front();
    }
}

void FakeGateway::Answer(const Packet& p)
{
    // Saved first so a reply message built by SendMessage reuses the request's message sequence.
    replySeq_ = p.h.msgSeq;
    GwHeader h;
    h.msgSeq = p.h.msgSeq;
    switch (p.h.service) {
    case kSvcConnect: {
        // A zero-filled body with two strings at offsets 0 and 8 and two big-endian words at 18
        // and 20, the second being the packet size.
        Bytes body(26, 0);
        std::memcpy(body.data(), "DURAV", 5);
        std::memcpy(body.data() + 8, "\\PROD", 5);
        platform::PutBe16(body, 18, 7);
        platform::PutBe16(body, 20, packetSize);
        h.service = kSvcConnectReply;
        Push(MakePacket(h, body));
        break;
    }
    case kSvcVerifyUser:
        h.service = kSvcVerifyReply;
        Push(MakePacket(h, Bytes(18, 0)));
        break;
    case kSvcClose:
        h.service = kSvcCloseReply;
        Push(MakePacket(h));
        break;
    case kSvcHeartBeat:
        h.service = kSvcHeartBeatReply;
        Push(MakePacket(h));
        break;
    case kSvcNewProcess: {
        Bytes body(50, 0);
        std::memcpy(body.data(), descriptor.data(), descriptor.size());
        h.service = kSvcNewProcessReply;
        Push(MakePacket(h, body));
        break;
    }
    case kSvcServerList: {
        // The request carries a 1-based first index at offset 22 and a wanted count at 24, both
        // big-endian.
        const int first = platform::GetBe16(p.bytes, 22);
        const int want = platform::GetBe16(p.bytes, 24);
        const int total = static_cast<int>(servers.size());
        // For example, with 5 servers, first 4 and want 10, the count is 5 - 4 + 1 = 2; a first
        // past the end clamps the count to 0.
        const int count = std::clamp(total - first + 1, 0, want);
        Bytes body(6 + kServerEntryLen * static_cast<std::size_t>(count), 0);
        platform::PutBe16(body, 0, static_cast<std::uint16_t>(total));
        platform::PutBe16(body, 2, static_cast<std::uint16_t>(first));
        platform::PutBe16(body, 4, static_cast<std::uint16_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::string& name = servers[static_cast<std::size_t>(first - 1 + i)];
            // Each name fills a zero-padded slot of kServerEntryLen bytes, cut to that length.
            std::memcpy(body.data() + 6 + kServerEntryLen * static_cast<std::size_t>(i),
                        name.data(), std::min(name.size(), kServerEntryLen));
        }
        h.service = kSvcServerListReply;
        Push(MakePacket(h, body));
        break;
    }
    case kSvcAck:
        // An acknowledgement gets no reply; it only lets the next pending packet out.
        ReleasePending();
        break;
    case kSvcOpen:
    case kSvcData:
        // An open request and a completed data message are each answered with the configured reply
        // message.
        SendMessage(reply);
        break;
    default:
        break;
    }
}

namespace {

// Gives the port loopback address details and a transport bound to this gateway.
void Attach(TcpPort& p, FakeGateway& gw)
{
    p.hostAddress = "127.0.0.1";
    std::memcpy(p.info.HostAddress, "127.0.0.1", 9);
    p.pcHostName = "testpc";
    p.pcAddress = {127, 0, 0, 1};
    p.localPort = 40000;
    p.transport = gw.MakeTransport();
}

// An opening that takes a number of polls, then attaches the gateway; its time-out is the one
// a socket connect reports.
class FakeOpening final : public PendingOpen {
public:
    FakeOpening(FakeGateway& gw, int polls) : gw_(gw), polls_(polls) {}
    Progress Advance(TcpPort& p) override
    {
        // Post-decrement: with polls 2, the first two calls are pending and the third attaches and
        // reports open.
        if (polls_-- > 0)
            return Progress::Pending;
        Attach(p, gw_);
        return Progress::Open;
    }
    void Expire(TcpPort& p) override
    {
        // The time-out stores socket error 10060, code 30 and detail 831 with its message.
        SetError(p, 10060, 30, 831,
                 "Connect failed, socket connection timeout,contact your system administrator. ");
    }

private:
    FakeGateway& gw_;
    int polls_;
};

} // namespace

bool FakeConnector::Open(TcpPort& p)
{
    if (fail) {
        SetError(p, 10061, 30, 832,
                 "Connect failed, socket connection refused,contact your system administrator. ");
        return false;
    }
    // Each successful open creates a gateway kept in gateways, so later steps can reach the newest
    // one through back().
    auto& gw = gateways.emplace_back(std::make_unique<FakeGateway>());
    // prepare runs on the new gateway before the port is configured or attached.
    if (prepare)
        prepare(*gw);
    p.traceLevel = traceLevel;
    p.timeout = timeout;
    p.maxMsg = maxMsg;
    p.maxPacket = maxPacket;
    p.port = 4000;
    p.info.HostPort = 4000;
    // A positive openAfterPolls defers attaching to a FakeOpening that completes over polls;
    // otherwise the port is attached at once.
    if (openAfterPolls > 0)
        p.opening = std::make_unique<FakeOpening>(*gw, openAfterPolls);
    else
        Attach(p, *gw);
    return true;
}

int FakeConfig::ReadInt(std::string_view, std::string_view, std::string_view key, int fallback)
{
    const auto it = values.find(std::string(key));
    // The first two arguments are ignored and only the key is looked up; std::stoi throws when the
    // stored value is not a number.
    return it == values.end() ? fallback : std::stoi(it->second);
}

std::string FakeConfig::ReadString(std::string_view, std::string_view, std::string_view key,
                                   std::string_view fallback)
{
    const auto it = values.find(std::string(key));
    return it == values.end() ? std::string(fallback) : it->second;
}

CommTest::CommTest()
{
    // Library state is reset before the fake clock and backend are installed; the destructor
    // resets again and then removes them.
    ResetLibraryForTesting();
    platform::SetClockForTesting(&clock);
    SetBackendForTesting(&config, &connector);
}

CommTest::~CommTest()
{
    ResetLibraryForTesting();
    SetBackendForTesting(nullptr, nullptr);
    platform::SetClockForTesting(nullptr);
}

VC_HANDLE CommTest::Connect()
{
    VC_HANDLE h = 0;
    // A connect counts as done only if the opening completes within Poll's limit and the status
    // code is 0.
    EXPECT_TRUE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    EXPECT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    return h;
}

VC_HANDLE CommTest::Ready()
{
    const VC_HANDLE h = Connect();
    FakeGateway& gw = *connector.gateways.back();
    // A default server and a 30-byte reply are filled in only when the test has not set its own.
    if (gw.servers.empty())
        gw.servers = {"$ZSRV"};
    if (gw.reply.empty())
        gw.reply = Bytes(30, 0x11);
    // Each request is polled to completion before the next is issued, ending in the "ts_ready "
    // state, trailing blank included.
    EXPECT_TRUE(VC_ServerList(h));
    EXPECT_TRUE(Poll(h));
    EXPECT_TRUE(VC_NewProcess(h, "SRVPROG"));
    EXPECT_TRUE(Poll(h));
    EXPECT_TRUE(VC_OpenSvr(h, "$ZSRV"));
    EXPECT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    EXPECT_EQ(State(h), "ts_ready ");
    return h;
}

bool CommTest::Poll(VC_HANDLE h, int limit)
{
    // Calls VC_Complete up to limit times and returns true at the first completion.
    for (int i = 0; i < limit; ++i)
        if (VC_Complete(h))
            return true;
    return false;
}

TCommStatus CommTest::Status(VC_HANDLE h)
{
    TCommStatus s{};
    EXPECT_TRUE(VC_Error(h, &s));
    return s;
}

std::string CommTest::StatusText(VC_HANDLE h)
{
    const TCommStatus s = Status(h);
    return std::string(s.Text, s.TextLength);
}

std::string CommTest::State(VC_HANDLE h)
{
    char text[16];
    VC_state(h, text, sizeof text);
    return text;
}

TcpPort& CommTest::Port(VC_HANDLE h)
{
    // at() throws for a handle outside the slot table.
    return *Lib().slots.at(h)->port;
}

std::string CommTest::ReadTrace(const std::string& name)
{
    // Reads the whole trace file as bytes; a missing file yields an empty string.
    std::ifstream in(ResolveTracePath(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace vek::comm::test
