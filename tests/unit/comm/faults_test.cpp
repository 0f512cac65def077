// Where the library is sounder than the plain reading of the protocol, and the odd behaviour it
// keeps on purpose: each sounder case fails on the behaviour it replaces.
#include "comm/crypt/body_cipher.h"
#include "comm/handle_table.h"
#include "comm/trace/trace_writer.h"
#include "fake_gateway.h"
#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace vek::comm::test {
namespace {

using Faults = CommTest;

// A stand-in cipher: every body byte XOR 0x5A, both ways.
class XorCipher final : public BodyCipher {
public:
    // Encrypt and Decrypt are the same XOR, so applying the cipher twice gives back what it
    // started from; a reply decrypted twice would come out as the gateway's encrypted bytes.
    void Encrypt(std::span<std::uint8_t> body) override { Flip(body); }
    void Decrypt(std::span<std::uint8_t> body) override { Flip(body); }
    // Static so that Encrypted can build expected wire bytes without a cipher object; it changes
    // the bytes in place.
    static void Flip(std::span<std::uint8_t> body)
    {
        for (auto& b : body)
            b ^= 0x5A;
    }
};

// Builds a message as it looks on the wire: the first kHeaderSize bytes stay in clear and only the
// rest is flipped. A message of at most kHeaderSize bytes comes back unchanged.
Bytes Encrypted(Bytes m)
{
    if (m.size() > kHeaderSize)
        XorCipher::Flip(std::span<std::uint8_t>(m).subspan(kHeaderSize));
    return m;
}

// Both steps are needed: the slot must hold a key context and the library-wide switch must be on.
// The slot owns the cipher, and a second call replaces it.
void Encrypt(VC_HANDLE h)
{
    Lib().slots[h]->keyContext = std::make_unique<XorCipher>();
    Lib().encryptionOn = true;
}

// Answers the first request of `service` with the given bytes.
void AnswerWith(FakeGateway& gw, std::uint16_t service, Bytes bytes)
{
    // Only packets of the given service are answered here; any other packet returns false and gets
    // the gateway's normal answer. The lambda keeps its own copy of the bytes but refers to the
    // gateway, so the gateway must outlive the intercept.
    gw.intercept = [&gw, service, bytes](const Packet& p) {
        if (p.h.service != service)
            return false;
        gw.Push(bytes);
        // One-shot: later packets of the same service are answered normally again.
        gw.intercept = nullptr;
        return true;
    };
}

// The gateway replies with the encrypted form of Message(40, 100). Reading it must give the plain
// bytes, and the code below checks that nothing decrypts it a second time.
TEST_F(Faults, ReplyBodyIsDecryptedExactlyOnce)
{
    const VC_HANDLE h = Ready();
    Encrypt(h);
    const Bytes plain = Message(40);
    Gw().reply = Encrypted(Message(40, 100));
    ASSERT_TRUE(VC_Write(h, plain.data(), 40));
    ASSERT_TRUE(Poll(h));
    // The gateway's joined message is what the client sent, so it must equal the wire form of the
    // plain request.
    EXPECT_EQ(Gw().messages.back(), Encrypted(plain)) << "header in clear, body encrypted";
    Bytes got(40);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 40));
    EXPECT_EQ(got, Message(40, 100));
    // Further true polls and a heartbeat leave the reply as it is.
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_TRUE(VC_Complete(h));
    // A heartbeat and its poll must not touch the reply buffer either; it is read again below.
    ASSERT_TRUE(VC_HeartBeat(h));
    ASSERT_TRUE(Poll(h));
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 40));
    EXPECT_EQ(got, Message(40, 100));
}

// With 22-byte messages and encryption on, the check is that nothing is flipped in either
// direction.
TEST_F(Faults, HeaderOnlyMessagesStayInClear)
{
    const VC_HANDLE h = Ready();
    Encrypt(h);
    Gw().reply = Message(22, 50);
    ASSERT_TRUE(VC_Write(h, Message(22).data(), 22));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Gw().messages.back(), Message(22));
    Bytes got(22);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 22));
    EXPECT_EQ(got, Message(22, 50));
    // Only the library switch goes off here; the slot still holds its XorCipher.
    VC_ReSetEncryption();
    Gw().reply = Message(30);
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Gw().messages.back(), Message(30)) << "switched off: the body goes in clear";
}

// Every reply packet claims a packetLen the 30-byte body does not match. 10 is less than what
// arrived, 1023 is one more than maxPacket of 1022, and 60000 is far more than will ever come.
// Each must end the poll with 29/808 instead of leaving the client waiting for bytes.
TEST_F(Faults, BogusPacketLengthIsAFrameErrorNotAHang)
{
    connector.maxMsg = 1000;
    connector.maxPacket = 1022;
    // Each round connects anew with Ready, so connector.gateways.back() is this round's gateway,
    // while Gw() would still be the first one.
    for (const std::uint16_t len : {std::uint16_t{10}, std::uint16_t{1023}, std::uint16_t{60000}}) {
        const VC_HANDLE h = Ready();
        GwHeader bad;
        bad.service = kSvcData;
        bad.packetLen = len;
        // keepLength keeps the bad packetLen instead of setting it from the body.
        AnswerWith(*connector.gateways.back(), kSvcData, MakePacket(bad, Bytes(30, 0), true));
        ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
        ASSERT_TRUE(Poll(h)) << len;
        EXPECT_EQ(Status(h).Ecode, 29) << len;
        EXPECT_EQ(Status(h).Detail, 808) << len;
        EXPECT_EQ(Port(h).errorMessage, "Frame error, contact technical support.");
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }
}

// The 250-byte reply is more than maxMsg of 200, so it must be refused rather than copied into a
// message buffer too small for it.
TEST_F(Faults, ReplyLongerThanTheMessageBufferIsRefused)
{
    connector.maxMsg = 200;
    connector.maxPacket = 222;
    const VC_HANDLE h = Ready();
    Gw().reply = Message(250);
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 29);
    EXPECT_EQ(Status(h).Detail, 808);
    EXPECT_EQ(State(h), "ts_error "); // a write only sends: the poll found the failure
}

// The body is a 6-byte head of three big-endian 16-bit fields (total, first, count) followed by
// `entries` slots of kServerEntryLen bytes. Each slot starts with `name`, cut to the slot length.
// Example: (10, 1, 10, 2) announces ten entries but carries two.
Bytes ServerListReply(std::uint16_t total, std::uint16_t first, std::uint16_t count,
                      std::size_t entries, const std::string& name = "$S")
{
    Bytes body(6 + kServerEntryLen * entries, 0);
    platform::PutBe16(body, 0, total);
    platform::PutBe16(body, 2, first);
    platform::PutBe16(body, 4, count);
    for (std::size_t i = 0; i < entries; ++i)
        std::memcpy(body.data() + 6 + i * kServerEntryLen, name.data(),
                    std::min(name.size(), kServerEntryLen));
    return MakePacket(Coded(kSvcServerListReply, 0, 0), body);
}

// Each malformed reply must give 29/852 with the format text, and the client must not send a
// second server-list request while reacting to it.
TEST_F(Faults, ServerListRepliesAreBoundedByWhatArrived)
{
    struct Case {
        const char* name;
        Bytes reply;
    } refused[] = {
        {"more entries announced than carried", ServerListReply(10, 1, 10, 2)},
        {"no entries while some are due", ServerListReply(5, 1, 0, 0)},
        {"shorter than its own head", MakePacket(Coded(kSvcServerListReply, 0, 0), Bytes(2, 0))},
    };
    // A fresh connection per case, so the error from one case cannot carry over into the next.
    for (const auto& c : refused) {
        const VC_HANDLE h = Connect();
        AnswerWith(*connector.gateways.back(), kSvcServerList, c.reply);
        ASSERT_TRUE(VC_ServerList(h));
        ASSERT_TRUE(Poll(h)) << c.name;
        EXPECT_EQ(Status(h).Ecode, 29) << c.name;
        EXPECT_EQ(Status(h).Detail, 852) << c.name;
        EXPECT_EQ(Port(h).errorMessage, " ServerList Rpy Format Error") << c.name;
        EXPECT_EQ(Gw(connector.gateways.size() - 1).Received(kSvcServerList).size(), 1u);
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }
}

// The reply announces a total of 2 but carries 3 entries with count 3, so the client must keep
// only two. The 60-character name must come back as 49 characters with a NUL, fitting the 64-byte
// buffer.
TEST_F(Faults, ServerListStopsAtTheAnnouncedTotalAndEndsEveryName)
{
    const VC_HANDLE h = Connect();
    AnswerWith(Gw(), kSvcServerList, ServerListReply(2, 1, 3, 3, std::string(60, 'N')));
    ASSERT_TRUE(VC_ServerList(h));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0);
    int32_t count = 0;
    ASSERT_TRUE(VC_CountLServers(h, &count));
    EXPECT_EQ(count, 2);
    char name[64];
    ASSERT_TRUE(VC_GetLServer(h, 1, name, sizeof name));
    EXPECT_EQ(std::string(name), std::string(49, 'N'));
}

// The intercept fires on the last request packet (moreFlag 'N'). SendMessage sends the first reply
// packet, and ReleasePending sends the second at once instead of after the client's ack, so both
// arrive in one read. The client must take them one by one and deliver all 100 bytes; 100 is more
// than packetSize 96, so two packets are needed.
TEST_F(Faults, PacketsArrivingTogetherAreTakenOneByOne)
{
    const VC_HANDLE h = Ready();
    // The gateway sends both reply packets at once, without waiting for the acknowledgement.
    Gw().intercept = [this](const Packet& p) {
        if (p.h.service != kSvcData || p.h.moreFlag != 'N')
            return false;
        Gw().SendMessage(Message(100, 7));
        Gw().ReleasePending();
        return true;
    };
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    uint16_t n = 0;
    ASSERT_TRUE(VC_ByteReceived(h, &n));
    EXPECT_EQ(n, 100);
    Bytes got(100);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 100));
    EXPECT_EQ(got, Message(100, 7));
}

// Case 'N' with 30 bytes is a one-packet write, so the warning comes where the reply would be.
// Case 'Y' with 100 bytes is the first of several packets, so the warning comes where the ack
// would be. Both must end the step with the gateway's code, detail and text, and leave the
// connection ready.
TEST_F(Faults, WarningInPlaceOfAReplyOrAnAcknowledgementEndsTheStep)
{
    struct Case {
        const char* name;
        char answeredMore; // the data packet the warning answers: 'Y' waits for an ack
        int length;
    } cases[] = {{"in place of the reply", 'N', 30}, {"in place of an acknowledgement", 'Y', 100}};
    for (const auto& c : cases) {
        const VC_HANDLE h = Ready();
        // This round's gateway, since each round connects again with Ready.
        FakeGateway& gw = *connector.gateways.back();
        gw.intercept = [&gw, &c](const Packet& p) {
            if (p.h.service != kSvcData || p.h.moreFlag != c.answeredMore)
                return false;
            gw.Push(MakePacket(Coded(kSvcWarning, 926, 1), TextBody("Wait")));
            return true;
        };
        ASSERT_TRUE(VC_Write(h, Message(100).data(), static_cast<uint16_t>(c.length)));
        ASSERT_TRUE(Poll(h)) << c.name;
        const TCommStatus s = Status(h);
        EXPECT_EQ(s.Ecode, 926) << c.name;
        EXPECT_EQ(s.Detail, 1) << c.name;
        EXPECT_EQ(Port(h).errorMessage, "Wait") << c.name;
        EXPECT_EQ(State(h), "ts_ready ") << c.name;
        // The connection goes on: the next write works.
        gw.intercept = nullptr;
        ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
        ASSERT_TRUE(Poll(h));
        EXPECT_EQ(Status(h).Ecode, 0) << c.name;
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }
}

// A 300-byte write goes out as four packets, so the code-0 warning arrives while three packets are
// still unsent. The write must fail with Ecode 8 and WriteStatus 4 and send nothing further. The
// next write must start again from its first packet.
TEST_F(Faults, UndeliveredMessageIsNeverAWrittenOne)
{
    // A warning without a code after the first of four packets, then a gateway that goes on
    // acknowledging: the write has failed, and the next one starts afresh.
    const VC_HANDLE h = Ready();
    FakeGateway& gw = Gw();
    gw.intercept = [&gw](const Packet& p) {
        // pktSeq 0 picks the first packet of the message.
        if (p.h.service != kSvcData || p.h.moreFlag != 'Y' || p.h.pktSeq != 0)
            return false;
        gw.Push(MakePacket(Coded(kSvcWarning, 0, 0), TextBody("")));
        return true;
    };
    ASSERT_TRUE(VC_Write(h, Message(300).data(), 300));
    ASSERT_TRUE(Poll(h));
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 8);
    EXPECT_EQ(s.WriteStatus, 4);
    EXPECT_EQ(gw.Received(kSvcData).size(), 1u) << "nothing more was sent";
    gw.intercept = nullptr;
    gw.reply = Message(40, 9);
    ASSERT_TRUE(VC_Write(h, Message(300).data(), 300));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    // (This gateway keeps the refused packet's part; the whole second message follows it.)
    const Bytes& joined = gw.messages.back();
    // Only the tail is compared, because the fake's joined message may begin with the first
    // write's refused part.
    ASSERT_GE(joined.size(), 300u);
    EXPECT_EQ(Bytes(joined.end() - 300, joined.end()), Message(300));
    Bytes got(40);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 40));
    EXPECT_EQ(got, Message(40, 9));
}

// Messages carry passwords: once a message has gone out whole, and once a reply has had its
// day (the next write), no buffer of the connection holds it; freeing the connection wipes all
// three buffers, by whichever call it is freed.
TEST_F(Faults, NoBufferKeepsAMessageItIsDoneWith)
{
    // The marker stands for a password inside the message bodies.
    const std::string marker = "S3CRETPW";
    const auto holds = [&marker](const std::vector<std::uint8_t>& buffer) {
        return std::search(buffer.begin(), buffer.end(), marker.begin(), marker.end()) !=
               buffer.end();
    };
    const auto withMarker = [&marker](std::size_t n) {
        Bytes m = Message(n);
        // The marker goes 20 bytes before the end: bytes 40–47 of the 60-byte reply and bytes
        // 280–287 of the 300-byte request, which is inside its last packet.
        std::copy(marker.begin(), marker.end(), m.begin() + static_cast<long>(n - 20));
        return m;
    };
    // The wipe must happen whether the connection ends by VC_Disconnect or its slot is released
    // directly.
    for (const bool disconnect : {true, false}) {
        SCOPED_TRACE(disconnect ? "disconnected" : "slot released");
        const VC_HANDLE h = Ready();
        FakeGateway& gw = *connector.gateways.back();
        gw.reply = withMarker(60);
        const Bytes request = withMarker(300); // four packets
        ASSERT_TRUE(VC_Write(h, request.data(), 300));
        ASSERT_TRUE(Poll(h));
        TcpPort& p = Port(h);
        EXPECT_FALSE(holds(p.sendBuf));
        EXPECT_FALSE(holds(p.recvBuf));
        // The reply must stay in msgBuf until VC_Read has taken it; only the next write may clear
        // it.
        EXPECT_TRUE(holds(p.msgBuf)) << "the reply, until it has been read";
        Bytes got(60);
        ASSERT_TRUE(VC_Read(h, got.data(), 0, 60));
        EXPECT_EQ(got, withMarker(60));

        gw.reply = Message(40, 9);
        ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
        ASSERT_TRUE(Poll(h));
        EXPECT_FALSE(holds(p.msgBuf) || holds(p.recvBuf) || holds(p.sendBuf));

        // Records the start address of every wipe the platform reports while the observer is set.
        std::vector<const void*> wiped;
        platform::SetWipeObserverForTesting(
            [&](std::span<const std::byte> w) { wiped.push_back(w.data()); });
        // The addresses are taken now, because freeing the connection destroys the port that owns
        // these buffers.
        const std::vector<const void*> buffers = {p.sendBuf.data(), p.recvBuf.data(),
                                                  p.msgBuf.data()};
        if (disconnect) {
            ASSERT_TRUE(VC_Disconnect(h, 1));
            ASSERT_TRUE(VC_Complete(h));
        } else {
            ReleaseSlot(h);
        }
        // The observer is cleared before the loop goes on, because it refers to this round's
        // `wiped` vector.
        platform::SetWipeObserverForTesting({});
        EXPECT_EQ(Lib().slots[h], nullptr);
        for (const void* buffer : buffers)
            EXPECT_NE(std::find(wiped.begin(), wiped.end(), buffer), wiped.end());
    }
}

// Five bare acks answer the request and no reply ever comes. The client must end with 29/808
// instead of waiting forever, and report no reply bytes.
TEST_F(Faults, EndlessAcknowledgementsAreNoReply)
{
    const VC_HANDLE h = Ready();
    FakeGateway& gw = Gw();
    gw.intercept = [&gw](const Packet& p) {
        if (p.h.service != kSvcData)
            return false;
        GwHeader ack;
        ack.pktKind = 'G';
        ack.service = kSvcAck;
        for (int i = 0; i < 5; ++i)
            gw.Push(MakePacket(ack));
        return true;
    };
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 29);
    EXPECT_EQ(Status(h).Detail, 808);
    // 99 to start, so the check below shows that VC_ByteReceived really wrote 0.
    uint16_t n = 99;
    EXPECT_TRUE(VC_ByteReceived(h, &n));
    EXPECT_EQ(n, 0) << "no reply to read";
}

// A warning to a server-list request must pass on the gateway's own code 927, detail 4 and text,
// and must not turn into a format error; the connection stays ready.
TEST_F(Faults, ServerListWarningKeepsTheGatewaysCodes)
{
    const VC_HANDLE h = Connect();
    AnswerWith(Gw(), kSvcServerList, MakePacket(Coded(kSvcWarning, 927, 4), TextBody("Partial")));
    ASSERT_TRUE(VC_ServerList(h));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 927);
    EXPECT_EQ(Status(h).Detail, 4);
    EXPECT_EQ(Port(h).errorMessage, "Partial");
    EXPECT_EQ(State(h), "ts_ready ");
}

TEST_F(Faults, NoFailedStateWithoutAnErrorCode)
{
    const VC_HANDLE h = Ready();
    // A second process from the ready state leaves the open status running, and the write's
    // reply then ends in the failed state: the poll must not report that as success.
    ASSERT_TRUE(VC_NewProcess(h, "PROG2"));
    ASSERT_TRUE(Poll(h));
    ASSERT_EQ(State(h), "ts_ready ");
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(State(h), "ts_error "); // a write only sends: the poll found the failure
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 1);
    EXPECT_EQ(s.Detail, 806);
    // Ecode 1/806 with this text is what must be reported instead of a success with no code.
    EXPECT_EQ(Port(h).errorMessage, "DAVUVAV.DLL internal error, contact VEK technical support.");
}

// The error packet's text ABCD has no NUL, and the same push carries EFGH and a NUL right after
// the packet. The text must stop at the packet's end and not run into the following bytes.
TEST_F(Faults, HostTextsEndWithTheirPacket)
{
    GwHeader error = Coded(kSvcError, 905, 3);
    Bytes bytes = MakePacket(error, Bytes{'A', 'B', 'C', 'D'}); // no NUL
    const Bytes after = {'E', 'F', 'G', 'H', 0};
    bytes.insert(bytes.end(), after.begin(), after.end());
    // prepare runs on each new gateway, so the first connect request itself gets this error
    // packet.
    connector.prepare = [&bytes](FakeGateway& gw) { AnswerWith(gw, kSvcConnect, bytes); };
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", 2, &h));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 905);
    EXPECT_EQ(Port(h).errorMessage, "ABCD");
}

TEST_F(Faults, RequestTextsNeverOverrunTheirFields)
{
    connector.prepare = [](FakeGateway&) {};
    const VC_HANDLE h = Connect();
    // name48 is 48 characters ("$A:" plus 45); name49 is 49 characters.
    const std::string name48 = "$A:" + std::string(45, '1');
    const std::string name49 = "$A:" + std::string(46, '1');
    // UT_CheckProcess accepts the 49-character name, yet VC_OpenSvr must refuse it with 38/802 and
    // send nothing.
    ASSERT_TRUE(UT_CheckProcess(name49.c_str()));
    EXPECT_FALSE(VC_OpenSvr(h, name49.c_str()));
    TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 38);
    EXPECT_EQ(s.Detail, 802);
    EXPECT_EQ(s.OpenStatus, 4);
    EXPECT_EQ(Port(h).errorMessage,
              "Invalid process name=" + name49 + ",contact your system administrator.");
    EXPECT_TRUE(Gw().Received(kSvcOpen).empty());

    const std::string text50(50, 'P');
    EXPECT_FALSE(VC_NewProcess(h, text50.c_str()));
    EXPECT_EQ(Status(h).Detail, 802);
    EXPECT_TRUE(Gw().Received(kSvcNewProcess).empty());
    ASSERT_TRUE(VC_SetProcessNdx(h, 0x1234));
    // 49 characters are taken. The checks below show the text's NUL at byte 71 and the big-endian
    // process index at bytes 72–73.
    ASSERT_TRUE(VC_NewProcess(h, text50.substr(1).c_str()));
    const Bytes np = Gw().Received(kSvcNewProcess).at(0).bytes;
    EXPECT_EQ(np[71], 0);
    EXPECT_EQ(platform::GetBe16(np, 72), 0x1234);
    ASSERT_TRUE(Poll(h));

    ASSERT_TRUE(VC_OpenSvr(h, name48.c_str()));
    const Bytes open = Gw().Received(kSvcOpen).at(0).bytes;
    // The open request holds the name from byte 22, so 48 characters fill bytes 22–69 and leave
    // the NUL at 70 and the 'S' at 71.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&open[22])), name48);
    EXPECT_EQ(open[70], 0);
    EXPECT_EQ(open[71], 'S');
}

TEST_F(Faults, LongPcHostNameIsCutInTheConnectRequest)
{
    // Wraps the fake connector and then overwrites the host name with 64 characters, longer than
    // the request's field.
    struct LongName final : Connector {
        FakeConnector* inner;
        bool Open(TcpPort& p) override
        {
            const bool ok = inner->Open(p);
            p.pcHostName = std::string(64, 'h');
            return ok;
        }
    } longName;
    longName.inner = &connector;
    SetBackendForTesting(&config, &longName);
    const VC_HANDLE h = Connect();
    const Bytes b = Gw().Received(kSvcConnect).at(0).bytes;
    // 39 characters from byte 34 end with a NUL at byte 73, so the fields at 74 and 76 stay
    // intact.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[34])), std::string(39, 'h'));
    EXPECT_EQ(platform::GetBe16(b, 74), 0xFFFF);
    EXPECT_EQ(platform::GetBe16(b, 76), h);
}

// On a connected handle that has no key context, each key call fails and encryption stays off.
// VC_InitEncryption also fails for handle 20 even with parameters. The next and always switches
// still return true.
TEST_F(Faults, EncryptionExportsNeedAHandleAndAContext)
{
    const VC_HANDLE h = Connect();
    const TCryptParams params{10, 1, 1, 24, 64};
    TKeyRef key{};
    const std::uint8_t local[32] = {};
    EXPECT_FALSE(VC_InitEncryption(h, nullptr));
    EXPECT_EQ(VC_GetPublicKey(h, &key), nullptr);
    EXPECT_FALSE(VC_SetPublicKey(h, &key));
    EXPECT_FALSE(VC_GenLocalKey(h, 3));
    EXPECT_FALSE(VC_SetLocalKey(h, local));
    EXPECT_FALSE(Lib().encryptionOn);
    EXPECT_FALSE(VC_InitEncryption(20, &params));
    EXPECT_TRUE(VC_EncryptionNext(h));
    EXPECT_TRUE(VC_EncryptionAlways(h));
}

// Case sendLimit 0: the gateway takes no bytes, so the client stays sending in ts_sl_s and times
// out with 17. Case SIZE_MAX: the request goes out but is swallowed, so the client waits in
// ts_sl_r and times out with 18.
TEST_F(Faults, ServerListTimesOutAsATimeOut)
{
    connector.timeout = 1;
    struct Case {
        std::size_t sendLimit;
        int ecode;
        const char* state;
    } cases[] = {{0, 17, "ts_sl_s  "}, {SIZE_MAX, 18, "ts_sl_r  "}};
    for (const auto& c : cases) {
        const VC_HANDLE h = Connect();
        FakeGateway& gw = *connector.gateways.back();
        // Returning true without pushing anything leaves the request unanswered.
        gw.intercept = [](const Packet& p) { return p.h.service == kSvcServerList; };
        gw.sendLimit = c.sendLimit;
        ASSERT_TRUE(VC_ServerList(h));
        EXPECT_FALSE(VC_Complete(h));
        EXPECT_EQ(State(h), c.state);
        // Moves the manual clock past the timeout of 1 set above; nothing else advances it.
        clock.Advance(1010ms);
        ASSERT_TRUE(VC_Complete(h));
        const TCommStatus s = Status(h);
        EXPECT_EQ(s.Ecode, c.ecode);
        EXPECT_EQ(s.Detail, 0);
        EXPECT_EQ(s.ConnStatus, 2);
        EXPECT_EQ(Port(h).errorMessage,
                  "Timeout, increase your timeout value or contact your technical support.");
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }
}

// Each refused call must leave Ecode 38 in the status. None of them may send a request or move the
// connection out of ts_conn_c.
TEST_F(Faults, RefusedParametersLeaveACode)
{
    const VC_HANDLE h = Connect();
    for (const auto& [user, password] :
         {std::pair{"SUPER", "pw"}, std::pair{"SUPER.SUPER", "123456789"}}) {
        EXPECT_FALSE(VC_VerifyUser(h, user, password));
        EXPECT_EQ(Status(h).Ecode, 38) << user;
        EXPECT_EQ(Status(h).Detail, 0) << user;
    }
    EXPECT_FALSE(VC_Open(h, "$ZSRV", 2));
    EXPECT_EQ(Status(h).Ecode, 38);
    EXPECT_EQ(Status(h).OpenStatus, 4);
    EXPECT_TRUE(Gw().Received(kSvcVerifyUser).empty());
    EXPECT_TRUE(Gw().Received(kSvcOpen).empty());
    EXPECT_EQ(State(h), "ts_conn_c");
}

// Both writes are refused on connections that are not ready. Only connection a traces, to a.trc,
// so a.trc must hold a's refusal and no entry beginning "1,Check_Fsm".
TEST_F(Faults, RefusedEventsTraceToTheirOwnConnectionsFile)
{
    config.values = {{"TraceLevel", "1"}, {"TraceFile", "a.trc"}};
    connector.traceLevel = 1;
    const VC_HANDLE a = Connect();
    EXPECT_FALSE(VC_Write(a, Message(30).data(), 30));
    config.values = {{"TraceLevel", "0"}};
    connector.traceLevel = 0;
    const VC_HANDLE b = Connect();
    EXPECT_FALSE(VC_Write(b, Message(30).data(), 30));
    const std::string trace = ReadTrace("a.trc");
    EXPECT_NE(trace.find("0,Check_Fsm st=ts_conn_c"), std::string::npos);
    EXPECT_EQ(trace.find("1,Check_Fsm"), std::string::npos) << trace;
}

// The offset and length are added: 4000+97 = 4097 is refused with 25 and 4000+96 = 4096 is taken.
// 65535+2 would wrap to 1 in 16 bits, yet it must still be refused.
TEST_F(Faults, WriteBufferBoundIsSummedWithoutWrapping)
{
    const std::uint8_t data[100] = {};
    EXPECT_EQ(Com_WrtBufInit(0, "ABC"), 0);
    EXPECT_EQ(Com_WrtBufAdd(0, data, 4000, 97), 25);
    EXPECT_EQ(Com_WrtBufAdd(0, data, 65535, 2), 25);
    EXPECT_EQ(Com_WrtBufAdd(0, data, 4000, 96), 0);

    const VC_HANDLE h = Ready();
    EXPECT_EQ(Com_WrtBufInit(h, "XYZ"), 0);
    EXPECT_EQ(Com_WriteRead(h), 0);
    EXPECT_TRUE(Poll(h));
    const auto data17 = Gw().Received(kSvcData);
    // 25 is the packet length for the three-byte message XYZ.
    EXPECT_EQ(data17.back().h.packetLen, 25);
    EXPECT_EQ(Gw().messages.back(), (Bytes{'X', 'Y', 'Z'}));
}

TEST_F(Faults, EveryRequestStartsFromZeros)
{
    // The open request follows a new-process request in the same buffer; the bytes it leaves
    // unset must not carry that request's process index.
    const VC_HANDLE h = Connect();
    ASSERT_TRUE(VC_SetProcessNdx(h, 0xABCD));
    ASSERT_TRUE(VC_NewProcess(h, "PROG"));
    ASSERT_TRUE(Poll(h));
    ASSERT_TRUE(VC_OpenSvr(h, "$ZSRV"));
    const Bytes open = Gw().Received(kSvcOpen).at(0).bytes;
    // "$ZSRV" fills bytes 22–26 with its NUL at 27, so bytes 28–70 and everything from 72 must be
    // zero, with no trace of 0xABCD.
    EXPECT_EQ(Bytes(open.begin() + 72, open.end()), Bytes(4, 0));
    EXPECT_EQ(Bytes(open.begin() + 28, open.begin() + 71), Bytes(43, 0));
}

TEST_F(Faults, TracesHoldNoPasswordAndNoMessageBody)
{
    config.values = {{"TraceLevel", "3"}, {"TraceFile", "comm.trc"}};
    connector.traceLevel = 3;
    const VC_HANDLE v = Connect();
    ASSERT_TRUE(VC_VerifyUser(v, "SUPER.SUPER", "s3cr3tpw"));
    ASSERT_TRUE(Poll(v));
    const VC_HANDLE h = Ready();
    Bytes body = Message(60);
    std::memcpy(body.data() + 30, "BODYMARK", 8);
    // Gw(1), because Ready opened a second connection after v.
    Gw(1).reply = body;
    ASSERT_TRUE(VC_Write(h, body.data(), 60));
    ASSERT_TRUE(Poll(h));
    const std::string trace = ReadTrace();
    ASSERT_FALSE(trace.empty());
    // Each secret must be absent both as text and as the upper-case hex of its bytes.
    for (const char* secret : {"s3cr3tpw", "7333637233747077", "BODYMARK", "421E2C79EED38738"})
        EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST_F(Faults, KeptBehaviour)
{
    // A refused event in the failed state replaces the first error.
    const VC_HANDLE h = Ready();
    // The injected send error makes the write fail on the wire, giving Ecode 30, while VC_Write
    // itself still returns true.
    Gw().sendError = 10054;
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    EXPECT_EQ(Status(h).Ecode, 30);
    // A write refused in the failed state overwrites the earlier 30 with 15/804.
    EXPECT_FALSE(VC_Write(h, Message(30).data(), 30));
    EXPECT_EQ(Status(h).Ecode, 15);
    EXPECT_EQ(Status(h).Detail, 804);

    // A new-process reply with an error code still counts as created.
    const VC_HANDLE k = Connect();
    // The new-process reply body is 50 bytes: the descriptor "$Y1" followed by zeros.
    Bytes body(50, 0);
    std::memcpy(body.data(), "$Y1", 3);
    AnswerWith(*connector.gateways.back(), kSvcNewProcess,
               MakePacket(Coded(kSvcNewProcessReply, 5, 0), body));
    ASSERT_TRUE(VC_NewProcess(k, "PROG"));
    ASSERT_TRUE(Poll(k));
    // Despite code 5 in the reply, the process counts as created: the state moves on, Ecode stays
    // 0 and the descriptor can be read.
    EXPECT_EQ(State(k), "ts_vusr_c");
    EXPECT_EQ(Status(k).Ecode, 0);
    char d[8];
    ASSERT_TRUE(VC_NewProcessDescr(k, d, sizeof d));
    EXPECT_STREQ(d, "$Y1");
}

} // namespace
} // namespace vek::comm::test
