// Steps against the in-memory gateway: the roads through the state machine, message cutting and
// joining, reads, malformed replies with their codes, time-outs, heartbeat and disconnect.
#include "comm/error_codes.h"
#include "fake_gateway.h"
#include "platform/text/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vek::comm::test {
namespace {

using Transfer = CommTest;

// A 90-byte request is 22 header bytes plus a 68-byte body, and the big-endian fields checked sit
// at fixed body offsets: packet size 1000 at 26, maximum message 4000 at 32, host name at 34, the
// handle at 76, and the IPv4 address in bytes 80 to 83.
TEST_F(Transfer, ConnectSendsTheConnectRequest)
{
    connector.maxMsg = 4000;
    connector.maxPacket = 1000;
    const VC_HANDLE h = Connect();
    EXPECT_EQ(State(h), "ts_conn_c");
    const auto sent = Gw().Received(kSvcConnect);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& b = sent[0].bytes;
    ASSERT_EQ(b.size(), 90u);
    EXPECT_EQ(sent[0].h.msgLen, 68);
    EXPECT_EQ(sent[0].h.msgSeq, 0u);
    EXPECT_EQ(sent[0].h.pktSeq, 0);
    EXPECT_EQ(platform::GetBe16(b, 22), 2);
    EXPECT_EQ(platform::GetBe16(b, 24), 4);
    EXPECT_EQ(platform::GetBe16(b, 26), 1000);
    EXPECT_EQ(platform::GetBe16(b, 32), 4000);
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[34]), "testpc");
    EXPECT_EQ(platform::GetBe16(b, 74), 0xFFFF);
    EXPECT_EQ(platform::GetBe16(b, 76), h);
    EXPECT_EQ(platform::GetBe16(b, 78), 40000);
    EXPECT_EQ(Bytes(b.begin() + 80, b.begin() + 84), (Bytes{127, 0, 0, 1}));
    // After the reply the port's packet size is 96, the gateway's figure, not the 1000 asked for.
    EXPECT_EQ(Port(h).packetSize, 96);
    EXPECT_EQ(Status(h).ConnStatus, 0);
}

// 300 names take two requests of 256 names each, the first starting at index 1 and the second at
// 257, sent as consecutive messages.
TEST_F(Transfer, ServerListOfThreeHundredInTwoReplies)
{
    const VC_HANDLE h = Connect();
    for (int i = 1; i <= 300; ++i)
        Gw().servers.push_back("$S" + std::to_string(i));
    ASSERT_TRUE(VC_ServerList(h));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0);
    EXPECT_EQ(State(h), "ts_ready ");
    const auto requests = Gw().Received(kSvcServerList);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(platform::GetBe16(requests[0].bytes, 22), 1);
    EXPECT_EQ(platform::GetBe16(requests[0].bytes, 24), 256);
    EXPECT_EQ(platform::GetBe16(requests[1].bytes, 22), 257);
    EXPECT_EQ(platform::GetBe16(requests[1].bytes, 24), 256);
    EXPECT_EQ(requests[1].h.msgSeq, requests[0].h.msgSeq + 1);
    int32_t count = 0;
    ASSERT_TRUE(VC_CountLServers(h, &count));
    EXPECT_EQ(count, 300);
    // Room for the longest name the buffer is sized for, plus its terminator.
    char name[49];
    ASSERT_TRUE(VC_GetLServer(h, 0, name, sizeof name));
    EXPECT_STREQ(name, "$S1");
    ASSERT_TRUE(VC_GetLServer(h, 299, name, sizeof name));
    EXPECT_STREQ(name, "$S300");
    EXPECT_FALSE(VC_GetLServer(h, 300, name, sizeof name));
    EXPECT_FALSE(VC_GetLServer(h, -1, name, sizeof name));
    // The buffer must hold the name and its terminator, so five bytes are refused and six
    // accepted.
    EXPECT_FALSE(VC_GetLServer(h, 299, name, 5)); // "$S300" needs 6
    EXPECT_TRUE(VC_GetLServer(h, 299, name, 6));

    // A second call asks nothing and is complete at once.
    const std::size_t before = Gw().received.size();
    ASSERT_TRUE(VC_ServerList(h));
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(Gw().received.size(), before);
}

TEST_F(Transfer, NoServerListHeldUntilOneArrived)
{
    const VC_HANDLE h = Connect();
    int32_t count = -1;
    // Without a received list, both the count and the lookup fail rather than report zero.
    EXPECT_FALSE(VC_CountLServers(h, &count));
    char name[10];
    EXPECT_FALSE(VC_GetLServer(h, 0, name, sizeof name));
}

TEST_F(Transfer, NewProcessKeepsItsDescriptor)
{
    const VC_HANDLE h = Connect();
    Gw().descriptor = "\\PROD.$X12A";
    ASSERT_TRUE(VC_SetProcessNdx(h, 7));
    ASSERT_TRUE(VC_NewProcess(h, "PROG"));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(State(h), "ts_vusr_c");
    const auto sent = Gw().Received(kSvcNewProcess);
    ASSERT_EQ(sent.size(), 1u);
    // 74 bytes: the program name from offset 22, and the big-endian process index set by
    // VC_SetProcessNdx at 72.
    EXPECT_EQ(sent[0].bytes.size(), 74u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&sent[0].bytes[22]), "PROG");
    EXPECT_EQ(platform::GetBe16(sent[0].bytes, 72), 7);
    char d[16];
    EXPECT_FALSE(VC_NewProcessDescr(h, d, 11)); // 11 characters need room 12
    ASSERT_TRUE(VC_NewProcessDescr(h, d, 12));
    EXPECT_STREQ(d, "\\PROD.$X12A");
    PortInfo info{};
    ASSERT_TRUE(VC_Info(h, &info));
    EXPECT_STREQ(info.StartupText, "PROG");
}

TEST_F(Transfer, OpenModesAndTheOpenReply)
{
    const VC_HANDLE h = Connect();
    Gw().reply = Message(40);
    ASSERT_TRUE(VC_OpenReq(h, "\\PROD.$ZSRV"));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(State(h), "ts_ready ");
    EXPECT_EQ(Status(h).OpenStatus, 5);
    const auto sent = Gw().Received(kSvcOpen);
    ASSERT_EQ(sent.size(), 1u);
    // Byte 71 carries the open mode: 'R' for VC_OpenReq and 'S' for VC_OpenSvr.
    EXPECT_EQ(sent[0].bytes.size(), 76u);
    EXPECT_EQ(sent[0].bytes[71], 'R');
    Bytes got(40);
    // The 40-byte open reply can be read back like an ordinary reply.
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 40));
    EXPECT_EQ(got, Message(40));
    ASSERT_TRUE(VC_OpenSvr(h, "$ZSRV"));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Gw().Received(kSvcOpen)[1].bytes[71], 'S');
}

TEST_F(Transfer, HundredBytesAtPacketSize96)
{
    const VC_HANDLE h = Ready();
    bool holdAck = true;
    // Swallowing a data packet flagged 'Y' keeps the gateway from acknowledging it, so the sender
    // waits after the first packet.
    Gw().intercept = [&holdAck](const Packet& p) {
        return p.h.service == kSvcData && p.h.moreFlag == 'Y' && holdAck;
    };
    const std::size_t before = Gw().Received(kSvcData).size();
    ASSERT_TRUE(VC_Write(h, Message(100).data(), 100));
    // Each poll while the acknowledgement is withheld must report the step as unfinished.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(VC_Complete(h));
    auto data = Gw().Received(kSvcData);
    ASSERT_EQ(data.size(), before + 1) << "the second packet waits for the acknowledgement";
    EXPECT_EQ(State(h), "ts_rack  ");
    const Packet first = data.back();
    // 96 = 22 header bytes + 74 message bytes; the second packet carries the remaining 26, so 48.
    EXPECT_EQ(first.h.packetLen, 96);
    EXPECT_EQ(first.h.pktSeq, 0);
    EXPECT_EQ(first.h.moreFlag, 'Y');
    EXPECT_EQ(first.h.msgLen, 100);
    holdAck = false;
    GwHeader ack;
    ack.pktKind = 'G';
    ack.service = kSvcAck;
    Gw().Push(MakePacket(ack));
    ASSERT_TRUE(Poll(h));
    data = Gw().Received(kSvcData);
    ASSERT_EQ(data.size(), before + 2);
    const Packet second = data.back();
    EXPECT_EQ(second.h.packetLen, 48);
    EXPECT_EQ(second.h.pktSeq, 1);
    EXPECT_EQ(second.h.moreFlag, 'N');
    EXPECT_EQ(second.h.msgLen, 100);
    EXPECT_EQ(second.h.msgSeq, first.h.msgSeq);
    EXPECT_EQ(Gw().messages.back(), Message(100));
    EXPECT_EQ(Status(h).Ecode, 0);
    EXPECT_EQ(Status(h).WriteStatus, 0);
}

// Message length, the gateway's packet size, and the expected packetLen of each packet in order.
struct ChunkCase {
    int length;
    std::uint16_t packetSize;
    std::vector<int> packetLens;
};

// Each packet carries its packet size minus 22 bytes of message. For example, 200 bytes at 96 go
// as 74 + 74 + 52, that is packets of 96, 96 and 74. 16384 bytes at 8000 go as 7978 + 7978 + 428,
// so the last packet is 450.
TEST_F(Transfer, CuttingMessagesIntoPackets)
{
    const ChunkCase cases[] = {
        {1, 96, {23}},           {74, 96, {96}},          {75, 96, {96, 23}},
        {200, 96, {96, 96, 74}}, {16384, 16406, {16406}}, {16384, 8000, {8000, 8000, 450}},
    };
    for (const auto& c : cases) {
        // The connector applies this to the next gateway it makes, so each case runs on a fresh
        // gateway with its own packet size.
        connector.prepare = [&c](FakeGateway& gw) { gw.packetSize = c.packetSize; };
        const VC_HANDLE h = Ready();
        FakeGateway& gw = *connector.gateways.back();
        const std::size_t before = gw.Received(kSvcData).size();
        ASSERT_TRUE(VC_Write(h, Message(static_cast<std::size_t>(c.length)).data(),
                             static_cast<uint16_t>(c.length)));
        ASSERT_TRUE(Poll(h)) << c.length;
        const auto data = gw.Received(kSvcData);
        ASSERT_EQ(data.size() - before, c.packetLens.size()) << c.length << "/" << c.packetSize;
        for (std::size_t i = 0; i < c.packetLens.size(); ++i) {
            const Packet& p = data[before + i];
            EXPECT_EQ(p.h.packetLen, c.packetLens[i]) << c.length << " packet " << i;
            EXPECT_EQ(p.h.pktSeq, i);
            EXPECT_EQ(p.h.moreFlag, i + 1 < c.packetLens.size() ? 'Y' : 'N');
            EXPECT_EQ(p.h.msgLen, c.length);
        }
        EXPECT_EQ(gw.messages.back(), Message(static_cast<std::size_t>(c.length)));
        // The disconnect finishes the case's connection before the next one is made.
        ASSERT_TRUE(VC_Disconnect(h, 0));
        ASSERT_TRUE(VC_Complete(h));
    }
}

TEST_F(Transfer, JoiningAReplyOfThreePackets)
{
    const VC_HANDLE h = Ready();
    // 200 bytes at packet size 96 come back as three packets of 74, 74 and 52 bytes.
    Gw().reply = Message(200);
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0);
    uint16_t n = 0;
    ASSERT_TRUE(VC_ByteReceived(h, &n));
    EXPECT_EQ(n, 200);
    Bytes got(200);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 200));
    EXPECT_EQ(got, Message(200));
    // The client acknowledged the first two reply packets, not the last.
    const auto acks = Gw().Received(kSvcAck);
    ASSERT_EQ(acks.size(), 2u);
    EXPECT_EQ(acks[0].h.pktSeq, 0);
    EXPECT_EQ(acks[1].h.pktSeq, 1);
    EXPECT_EQ(acks[0].h.pktKind, 'G');
    EXPECT_EQ(acks[0].h.msgLen, 0);
    // An acknowledgement is a bare 22-byte header of kind 'G' with msgLen 0.
    EXPECT_EQ(acks[0].bytes.size(), 22u);
}

TEST_F(Transfer, ByteReceivedIsZeroWhileTheReplyArrives)
{
    const VC_HANDLE h = Ready();
    Gw().reply = Message(200);
    // Swallowing every acknowledgement stops the gateway after the first reply packet.
    Gw().intercept = [](const Packet& p) { return p.h.service == kSvcAck; };
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    EXPECT_FALSE(VC_Complete(h));
    EXPECT_FALSE(VC_Complete(h));
    uint16_t n = 99;
    ASSERT_TRUE(VC_ByteReceived(h, &n));
    // The count stays 0 until the whole reply is in, not the bytes received so far.
    EXPECT_EQ(n, 0);
    char buf[4];
    EXPECT_FALSE(VC_Read(h, buf, 0, 4)); // not done: the reception goes on
    EXPECT_EQ(State(h), "ts_rcv   ");
}

TEST_F(Transfer, GetTextAndReadBounds)
{
    const VC_HANDLE h = Ready();
    Bytes reply(60, 'x');
    // Nine bytes copy the terminator too, so the text in the reply ends after "ABCDEFGH".
    std::memcpy(reply.data() + 22, "ABCDEFGH", 9);
    Gw().reply = reply;
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    ASSERT_TRUE(Poll(h));

    char text[16];
    // A room of 5 holds four characters and the terminator: the copy is cut to "ABCD", the call
    // fails and ReadStatus becomes 3.
    EXPECT_FALSE(VC_GetText(h, 22, text, 5));
    EXPECT_STREQ(text, "ABCD");
    EXPECT_EQ(Status(h).ReadStatus, 3);
    EXPECT_TRUE(VC_GetText(h, 22, text, 9));
    EXPECT_STREQ(text, "ABCDEFGH");
    EXPECT_EQ(Status(h).ReadStatus, 0);
    // Offset 60 equals the reply length, so it yields an empty text; 61 lies past it and fails.
    EXPECT_TRUE(VC_GetText(h, 60, text, 9)); // at the end: an empty text
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(VC_GetText(h, 22, text, 0));
    EXPECT_FALSE(VC_GetText(h, 61, text, 9));
    TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 25);
    EXPECT_EQ(s.Detail, 811);
    EXPECT_EQ(std::string(s.Text, 49), "Application error, contact VEK technical support.");

    char buf[8] = "unset";
    // An offset past the end of the reply still succeeds, but copies nothing.
    EXPECT_TRUE(VC_Read(h, buf, 100, 8)); // past the 60-byte reply: nothing copied
    EXPECT_STREQ(buf, "unset");
    EXPECT_TRUE(VC_Read(h, buf, 58, 8));
    EXPECT_EQ(buf[0], 'x');
    // An offset of 16384 is refused outright, unlike 100, and sets ReadStatus 4.
    EXPECT_FALSE(VC_Read(h, buf, 16384, 1));
    s = Status(h);
    EXPECT_EQ(s.Ecode, 25);
    EXPECT_EQ(s.Detail, 811);
    EXPECT_EQ(s.ReadStatus, 4);
    EXPECT_EQ(std::string(s.Text, 49), "Application error, contact VEK techincal support.");
}

TEST_F(Transfer, WriteLengthOutOfRange)
{
    const VC_HANDLE h = Ready();
    const Bytes big(16385, 1);
    // Lengths 0 and 16385 are refused; 16384 is the largest message used elsewhere.
    for (const uint16_t len : {uint16_t{0}, uint16_t{16385}}) {
        EXPECT_FALSE(VC_Write(h, big.data(), len));
        const TCommStatus s = Status(h);
        EXPECT_EQ(s.Ecode, 25);
        EXPECT_EQ(s.WriteStatus, 4);
        EXPECT_EQ(std::string(s.Text, 53), "VEK application error, contact VEK technical support.");
    }
    // A refused length leaves the state where it was.
    EXPECT_EQ(State(h), "ts_ready ");
}

TEST_F(Transfer, WriteWithoutOpenServerIsRefused)
{
    connector.traceLevel = 1;
    config.values = {{"TraceLevel", "1"}, {"TraceFile", "comm.trc"}};
    const VC_HANDLE h = Connect();
    EXPECT_FALSE(VC_Write(h, Message(30).data(), 30));
    EXPECT_EQ(State(h), "ts_error ");
    TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 15);
    EXPECT_EQ(s.Detail, 804);
    EXPECT_EQ(s.WriteStatus, 4);
    // The state table sends a write in ts_conn_c to ts_error, and the trace line records that
    // transition.
    EXPECT_NE(ReadTrace().find("Win=-1,0,Check_Fsm st=ts_conn_c ev=ev_write  NewST=ts_error  "
                               "NewAct=do_bad_state\r\n"),
              std::string::npos)
        << ReadTrace();
    PortInfo info{};
    ASSERT_TRUE(VC_Info(h, &info));
    EXPECT_EQ(info.Alive, 0);

    // The failure is reported once; a poll in ts_done is itself refused, the next reports again.
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "ts_done  ");
    EXPECT_FALSE(VC_Complete(h));
    EXPECT_EQ(Status(h).Ecode, 15);
    EXPECT_TRUE(VC_Complete(h));
}

// The packet pushed in place of the connect reply, and the Ecode, Detail and error message it must
// cause.
struct ReplyCase {
    const char* name;
    Bytes packet;
    int ecode;
    int detail;
    std::string message;
};

// Only the service is set; every other field keeps the GwHeader defaults.
GwHeader ConnectReply()
{
    GwHeader h;
    h.service = kSvcConnectReply;
    return h;
}

// 26 bytes: a five-character text at the start and the big-endian packet size at offset 20.
Bytes ConnectBody(std::uint16_t packetSize)
{
    Bytes body(26, 0);
    std::memcpy(body.data(), "DURAV", 5);
    platform::PutBe16(body, 20, packetSize);
    return body;
}

TEST_F(Transfer, MalformedConnectReplies)
{
    // Builds a valid reply, then applies one change to its header, so each case breaks exactly one
    // thing.
    auto with = [](auto change, std::uint16_t size = 96) {
        GwHeader h = ConnectReply();
        change(h);
        return MakePacket(h, ConnectBody(size));
    };
    GwHeader error;
    error.service = kSvcError;
    error.errCode = 905;
    error.errDetail = 3;
    const ReplyCase cases[] = {
        {"eyecatcher", with([](GwHeader& h) { h.eye[0] = 'X'; }), 29, 813,
         " Connect Rpy Format Error"},
        {"service", with([](GwHeader& h) { h.service = 3; }), 29, 813, " Connect Rpy Format Error"},
        {"more flag", with([](GwHeader& h) { h.moreFlag = 'Y'; }), 29, 813,
         " Connect Rpy Format Error"},
        {"length", MakePacket(ConnectReply(), Bytes(28, 0)), 29, 813, " Connect Rpy Format Error"},
        {"packet size 95", with([](GwHeader&) {}, 95), 29, 814, " Conn_Rpy.Packet_size=95"},
        {"packet size beyond Max_Packet", with([](GwHeader&) {}, 16407), 29, 814,
         " Conn_Rpy.Packet_size=16407"},
        {"gateway error", MakePacket(error, TextBody("No server")), 905, 3, "No server"},
        {"error code in the reply", with([](GwHeader& h) {
             // An error code inside an otherwise valid reply is reported with that code, and the
             // message is the body's leading text.
             h.errCode = 901;
             h.errDetail = 2;
         }),
         901, 2, "DURAV"},
    };
    for (const auto& c : cases) {
        // Set on the gateway of the next connect: the connect request is swallowed and the case's
        // packet answers it.
        connector.prepare = [&c](FakeGateway& gw) {
            gw.intercept = [&c, &gw](const Packet& p) {
                if (p.h.service != kSvcConnect)
                    return false;
                gw.Push(c.packet);
                return true;
            };
        };
        VC_HANDLE h = 0;
        ASSERT_TRUE(VC_Connect("test.ini", 2, &h)) << c.name;
        ASSERT_TRUE(Poll(h)) << c.name;
        const TCommStatus s = Status(h);
        EXPECT_EQ(s.Ecode, c.ecode) << c.name;
        EXPECT_EQ(s.Detail, c.detail) << c.name;
        EXPECT_EQ(Port(h).errorMessage, c.message) << c.name;
        EXPECT_EQ(State(h), "ts_error ") << c.name;
        // Disconnecting and completing clears the failed connection before the next case.
        ASSERT_TRUE(VC_Disconnect(h, 0));
        ASSERT_TRUE(VC_Complete(h));
    }
}

// A step whose reply the gateway replaces by the given packet.
struct StepCase {
    // Case label shown when an expectation fails.
    const char* name;
    std::uint16_t answered; // service of the request to answer
    // Starts the step on the handle and must return true.
    std::function<bool(VC_HANDLE)> start;
    // The packet pushed in reply to the request with the service in answered.
    Bytes packet;
    int ecode;
    int detail;
    std::string message;
    const char* state;
};

// A length of 0 leaves packetLen for MakePacket to fill in, as the other tests rely on.
GwHeader Reply(std::uint16_t service, std::uint16_t len = 0)
{
    GwHeader h;
    h.service = service;
    h.packetLen = len;
    return h;
}

TEST_F(Transfer, MalformedAndFailingReplies)
{
    auto verify = [](VC_HANDLE h) { return VC_VerifyUser(h, "SUPER.SUPER", "secret"); };
    auto close = [](VC_HANDLE h) { return VC_Close(h); };
    auto np = [](VC_HANDLE h) { return VC_NewProcess(h, "PROG"); };
    auto write = [](VC_HANDLE h) { return VC_Write(h, Message(100).data(), 100); };
    auto write30 = [](VC_HANDLE h) { return VC_Write(h, Message(30).data(), 30); }; // one packet
    auto heartbeat = [](VC_HANDLE h) { return VC_HeartBeat(h); };
    // A 'G' packet of len bytes in total with the given msgLen and service; len 22 is a bare
    // header.
    auto ack = [](std::uint16_t len, std::uint16_t msgLen, std::uint16_t service) {
        GwHeader h;
        h.pktKind = 'G';
        h.msgLen = msgLen;
        h.service = service;
        return MakePacket(h, Bytes(len - 22, 0));
    };
    const StepCase cases[] = {
        {"verify format", kSvcVerifyUser, verify, MakePacket(Reply(kSvcVerifyReply), Bytes(10, 0)),
         29, 816, " VerifyUser Rpy Format Error", "ts_error "},
        {"verify refused", kSvcVerifyUser, verify,
         MakePacket(Coded(kSvcVerifyReply, 4, 7), Bytes(18, 0)), 33, 4,
         "Logon Failed.  Host err detail=7", "ts_error "},
        {"verify error reply", kSvcVerifyUser, verify,
         MakePacket(Coded(kSvcError, 911, 1), TextBody("Denied")), 911, 1, "Denied", "ts_error "},
        {"close format", kSvcClose, close, MakePacket(Reply(kSvcCloseReply), Bytes(2, 0)), 29, 820,
         " Close Svr Rpy Format Error", "ts_error "},
        {"close refused", kSvcClose, close, MakePacket(Coded(kSvcCloseReply, 920, 5)), 920, 5, "",
         "ts_error "},
        {"close warning", kSvcClose, close,
         MakePacket(Coded(kSvcWarning, 925, 6), TextBody("Busy")), 925, 6, "Busy", "ts_vusr_c"},
        {"new process format", kSvcNewProcess, np,
         MakePacket(Reply(kSvcNewProcessReply), Bytes(10, 0)), 29, 847,
         "Error=29 Error Detail=847 NewProcess Rpy Format Error", "ts_error "},
        {"new process warning", kSvcNewProcess, np,
         MakePacket(Coded(kSvcWarning, 961, 0), TextBody("Limit")), 961, 0, "Limit", "ts_ready "},
        // This gateway answers a write's packets at once, but a write only sends: the first
        // poll takes the answer and fails the step in that same call (ts_error).
        {"acknowledgement of 24 bytes", kSvcData, write, ack(24, 0, kSvcAck), 29, 807,
         " Invalid ACK Packet  Packet_len=24", "ts_error "},
        {"acknowledgement with a length", kSvcData, write, ack(22, 5, kSvcAck), 29, 807,
         " Invalid ACK Packet  Msg_len=5", "ts_error "},
        {"acknowledgement of another service", kSvcData, write, ack(22, 0, kSvcData), 29, 807,
         " Invalid ACK Packet  Service=17", "ts_error "},
        // Only data packets make a reply: anything else is a frame error, not an empty reply.
        {"acknowledgement in place of the reply", kSvcData, write30, ack(22, 0, kSvcAck), 29, 808,
         "Frame error, contact technical support.", "ts_error "},
        {"connect reply in place of the reply", kSvcData, write30,
         MakePacket(Reply(kSvcConnectReply), Bytes(26, 0x41)), 29, 808,
         "Frame error, contact technical support.", "ts_error "},
        // A warning without a code in place of an acknowledgement: the rest never went out.
        {"warning without a code in place of an acknowledgement", kSvcData, write,
         MakePacket(Coded(kSvcWarning, 0, 0), TextBody("")), 8, 807,
         " Invalid ACK Packet  Service=18", "ts_ready "},
        {"heartbeat reply of another service", kSvcHeartBeat, heartbeat,
         MakePacket(Reply(kSvcCloseReply)), 29, 828, "Frame error, contact technical support.",
         "ts_done  "}, // the reply came inside VC_HeartBeat, so the poll has reported it
        {"heartbeat warning", kSvcHeartBeat, heartbeat,
         MakePacket(Coded(kSvcWarning, 930, 1), TextBody("Late")), 930, 1, "Late", "ts_ready "},
    };
    for (const auto& c : cases) {
        // A user is verified straight after connecting; every other step runs on a ready one.
        const VC_HANDLE h = c.answered == kSvcVerifyUser ? Connect() : Ready();
        FakeGateway& gw = *connector.gateways.back();
        gw.intercept = [&c, &gw](const Packet& p) {
            if (p.h.service != c.answered)
                return false;
            gw.Push(c.packet);
            return true;
        };
        // Starting must succeed even when the reply is bad, since replies are judged only while
        // polling.
        ASSERT_TRUE(c.start(h)) << c.name << ": " << StatusText(h);
        ASSERT_TRUE(Poll(h)) << c.name;
        const TCommStatus s = Status(h);
        EXPECT_EQ(s.Ecode, c.ecode) << c.name;
        EXPECT_EQ(s.Detail, c.detail) << c.name;
        EXPECT_EQ(Port(h).errorMessage, c.message) << c.name;
        EXPECT_EQ(State(h), c.state) << c.name;
        // A forced disconnect (1) reports success even if the drop fails, so the next case always
        // starts clean.
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }
}

TEST_F(Transfer, SilentGatewayTimesOut)
{
    connector.prepare = [](FakeGateway& gw) {
        gw.intercept = [](const Packet& p) { return p.h.service == kSvcConnect; };
    };
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", 2, &h));
    // The default timeout is 180 s, and reaching exactly that is not yet a time-out; 10 ms more
    // is.
    clock.Advance(180000ms); // exactly 180 s: not yet
    EXPECT_FALSE(VC_Complete(h));
    clock.Advance(10ms);
    EXPECT_TRUE(VC_Complete(h));
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 18);
    EXPECT_EQ(s.Detail, 822);
    // ConnStatus 2 marks the connect that timed out.
    EXPECT_EQ(s.ConnStatus, 2);
    EXPECT_EQ(Port(h).errorMessage,
              "Timeout, increase your timeout value or contact your technical support.");
    EXPECT_EQ(State(h), "ts_error ");
}

TEST_F(Transfer, EachReplyPacketRestartsTheTimer)
{
    // A one-second timeout, which the 1.8 s the whole reply takes would exceed if the timer
    // weren't restarted.
    connector.timeout = 1;
    const VC_HANDLE h = Ready();
    Gw().reply = Message(200);
    // The gateway sends each next reply packet only when the test lets it, 0.9 s later.
    Gw().intercept = [](const Packet& p) { return p.h.service == kSvcAck; };
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    EXPECT_FALSE(VC_Complete(h));
    for (int packet = 1; packet < 3; ++packet) {
        clock.Advance(900ms);
        EXPECT_FALSE(VC_Complete(h)) << packet;
        // Delivers the next reply packet, which restarts the timer before another 0.9 s passes.
        Gw().ReleasePending();
    }
    EXPECT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    Bytes got(200);
    ASSERT_TRUE(VC_Read(h, got.data(), 0, 200));
    EXPECT_EQ(got, Message(200));
}

TEST_F(Transfer, HeartBeatOnlyWhenReady)
{
    const VC_HANDLE h = Connect();
    // Refused only through the return value: no error is recorded and the state stays put.
    EXPECT_FALSE(VC_HeartBeat(h));
    EXPECT_EQ(Status(h).Ecode, 0);
    EXPECT_EQ(State(h), "ts_conn_c");
    const VC_HANDLE r = Ready();
    ASSERT_TRUE(VC_HeartBeat(r));
    ASSERT_TRUE(Poll(r));
    EXPECT_EQ(State(r), "ts_ready ");
    EXPECT_EQ(Status(r).ConnStatus, 0);
    // Index 1, because Ready made the second gateway of this test.
    const auto hb = Gw(1).Received(kSvcHeartBeat);
    ASSERT_EQ(hb.size(), 1u);
    // A heartbeat is a bare 22-byte header.
    EXPECT_EQ(hb[0].bytes.size(), 22u);
}

TEST_F(Transfer, CloseThenDisconnect)
{
    const VC_HANDLE h = Ready();
    ASSERT_TRUE(VC_Close(h));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(State(h), "ts_vusr_c");
    // OpenStatus 6 follows a close, and the state drops back to ts_vusr_c.
    EXPECT_EQ(Status(h).OpenStatus, 6);
    ASSERT_TRUE(VC_Disconnect(h, 0));
    EXPECT_TRUE(Gw().closed);
    EXPECT_TRUE(VC_Complete(h));
    // Once the disconnect completes, the handle no longer has a state to name.
    EXPECT_EQ(State(h), "???");
}

TEST_F(Transfer, ForcedDisconnectReportsTrueWhenTheDropFails)
{
    const VC_HANDLE a = Connect();
    const VC_HANDLE b = Connect();
    // Both drops fail; only the flag passed to VC_Disconnect differs.
    Gw(0).closeError = 10038;
    Gw(1).closeError = 10038;
    // An unforced disconnect reports the failed drop, while a forced one still returns true.
    EXPECT_FALSE(VC_Disconnect(a, 0));
    EXPECT_TRUE(VC_Disconnect(b, 1));
    EXPECT_TRUE(VC_Complete(a));
    EXPECT_TRUE(VC_Complete(b));
    EXPECT_EQ(State(a), "???");
    EXPECT_EQ(State(b), "???");
}

TEST_F(Transfer, SendResetFailsTheStepAtOnce)
{
    const VC_HANDLE h = Ready();
    Gw().sendError = 10054;
    // The send error comes back inside VC_Write itself, so the step is in ts_error before any
    // poll.
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    EXPECT_EQ(State(h), "ts_error ");
    ASSERT_TRUE(VC_Complete(h));
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 30);
    // The socket error number becomes the detail under Ecode 30.
    EXPECT_EQ(s.Detail, 10054);
    EXPECT_EQ(Port(h).errorMessage, "Socket connection Reset, contact technical support.");
}

TEST_F(Transfer, VerifyUserRoad)
{
    const VC_HANDLE h = Connect();
    ASSERT_TRUE(VC_VerifyUser(h, "SUPER.SUPER", "secret"));
    ASSERT_TRUE(Poll(h));
    EXPECT_EQ(State(h), "ts_vusr_c");
    const auto sent = Gw().Received(kSvcVerifyUser);
    ASSERT_EQ(sent.size(), 1u);
    // 50 bytes, with the user name from offset 22 and the password from offset 40.
    EXPECT_EQ(sent[0].bytes.size(), 50u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&sent[0].bytes[22]), "SUPER.SUPER");
    EXPECT_STREQ(reinterpret_cast<const char*>(&sent[0].bytes[40]), "secret");
    // After a verified user the server list is refused, as the table has it.
    EXPECT_FALSE(VC_ServerList(h));
    EXPECT_EQ(Status(h).Detail, 804);
}

TEST_F(Transfer, StatusRecordOfACleanConnection)
{
    const VC_HANDLE h = Connect();
    const TCommStatus s = Status(h);
    // A clean connection's status text is its code line with Ecode 0.
    EXPECT_EQ(std::string(s.Text, s.TextLength), "\r\nEcode:0=  OK");
}

} // namespace
} // namespace vek::comm::test
