// How steps move across the caller's polls: the stream that opens over several polls and its
// time-out, and replies that end their step in the very poll that receives them.
#include "fake_gateway.h"
#include "platform/text/byte_order.h"

#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace vek::comm::test {
namespace {

using Polling = CommTest;

TEST_F(Polling, EveryStepEndsInThePollThatReceivesItsReply)
{
    struct Case {
        const char* name;
        bool ready; // started on a ready connection, else on a connected one
        std::function<bool(VC_HANDLE)> start;
    } cases[] = {
        {"verify user", false, [](VC_HANDLE h) { return VC_VerifyUser(h, "SUPER.SUPER", "pw"); }},
        {"server list", false, [](VC_HANDLE h) { return VC_ServerList(h); }},
        {"new process", false, [](VC_HANDLE h) { return VC_NewProcess(h, "PROG"); }},
        {"open", false, [](VC_HANDLE h) { return VC_OpenSvr(h, "$ZSRV"); }},
        {"close", true, [](VC_HANDLE h) { return VC_Close(h); }},
        {"heartbeat", true, [](VC_HANDLE h) { return VC_HeartBeat(h); }},
        {"write", true, [](VC_HANDLE h) { return VC_Write(h, Message(30).data(), 30); }},
    };
    for (const auto& c : cases) {
        const VC_HANDLE h = c.ready ? Ready() : Connect();
        FakeGateway& gw = *connector.gateways.back();
        gw.hold = true;
        ASSERT_TRUE(c.start(h)) << c.name;
        EXPECT_FALSE(VC_Complete(h)) << c.name << ": no reply yet";
        gw.ReleaseHeld();
        EXPECT_TRUE(VC_Complete(h)) << c.name << ": the reply came in this poll";
        EXPECT_EQ(Status(h).Ecode, 0) << c.name << ": " << StatusText(h);
        // A created process leaves the status word as its request set it.
        EXPECT_EQ(Status(h).ConnStatus, std::string_view(c.name) == "new process" ? 1 : 0)
            << c.name;
        ASSERT_TRUE(VC_Disconnect(h, 1));
        ASSERT_TRUE(VC_Complete(h));
    }

    // The connect reply too.
    connector.prepare = [](FakeGateway& gw) { gw.hold = true; };
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    EXPECT_FALSE(VC_Complete(h));
    Gw(connector.gateways.size() - 1).ReleaseHeld();
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "ts_conn_c");
}

TEST_F(Polling, WriteOnlySendsAndTheFirstPollTakesTheAnswer)
{
    // The caller polls straight after VC_Write: a look for the answer in both calls would cost a
    // receive per message that finds nothing. This gateway answers at once, so the answer is
    // already there when VC_Write returns.
    const VC_HANDLE h = Ready();
    Gw().reply = Message(40);
    ASSERT_TRUE(VC_Write(h, Message(30).data(), 30));
    EXPECT_EQ(State(h), "ts_rcv   ");
    EXPECT_EQ(Gw().messages.back(), Message(30));
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    std::uint16_t n = 0;
    ASSERT_TRUE(VC_ByteReceived(h, &n));
    EXPECT_EQ(n, 40);

    // Several packets: VC_Write sends the first, the polls take each acknowledgement.
    ASSERT_TRUE(VC_Write(h, Message(296).data(), 296));
    EXPECT_EQ(State(h), "ts_rack  ");
    EXPECT_EQ(Gw().Received(kSvcData).size(), 2u);
    EXPECT_TRUE(Poll(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    EXPECT_EQ(Gw().messages.back(), Message(296));
}

TEST_F(Polling, PacketSentWholeGoesOnToItsAcknowledgementInTheSameCall)
{
    // A caller on a timer would otherwise sleep a whole period after every packet it sent.
    const VC_HANDLE h = Ready();
    FakeGateway& gw = Gw();
    gw.hold = true;
    ASSERT_TRUE(VC_Write(h, Message(296).data(), 296)); // four packets of 74 bytes
    EXPECT_EQ(State(h), "ts_rack  ");
    for (std::size_t sent = 2; sent <= 4; ++sent) {
        gw.ReleaseHeld(); // the acknowledgement of the packet before
        EXPECT_FALSE(VC_Complete(h));
        EXPECT_EQ(gw.Received(kSvcData).size(), sent);
        EXPECT_EQ(State(h), sent < 4 ? "ts_rack  " : "ts_rcv   ");
    }
    gw.ReleaseHeld(); // the reply
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(Status(h).Ecode, 0) << StatusText(h);
    EXPECT_EQ(gw.messages.back(), Message(296));
}

TEST_F(Polling, ConnectReturnsWhileTheStreamIsStillOpening)
{
    connector.openAfterPolls = 3; // VC_Connect's own look, then two polls
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    EXPECT_EQ(State(h), "ts_conn_s");
    EXPECT_EQ(Status(h).ConnStatus, 1);
    EXPECT_TRUE(Gw().received.empty());
    EXPECT_FALSE(VC_Complete(h));
    EXPECT_FALSE(VC_Complete(h));
    EXPECT_TRUE(Gw().received.empty());
    // Open: the connect request goes out with this end's address; the next poll takes the reply.
    EXPECT_FALSE(VC_Complete(h));
    EXPECT_EQ(Gw().Received(kSvcConnect).size(), 1u);
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "ts_conn_c");
    const auto sent = Gw().Received(kSvcConnect);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].h.msgSeq, 0u);
    EXPECT_EQ(platform::GetBe16(sent[0].bytes, 78), 40000);
    EXPECT_EQ(Bytes(sent[0].bytes.begin() + 80, sent[0].bytes.begin() + 84), (Bytes{127, 0, 0, 1}));
    PortInfo info{};
    ASSERT_TRUE(VC_Info(h, &info));
    EXPECT_STREQ(info.HostAddress, "127.0.0.1");
}

TEST_F(Polling, StreamThatNeverOpensTimesOutWithTheConnectCodes)
{
    connector.openAfterPolls = 1 << 30;
    connector.timeout = 3;
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    clock.Advance(3000ms);
    EXPECT_FALSE(VC_Complete(h));
    clock.Advance(10ms);
    EXPECT_TRUE(VC_Complete(h));
    const TCommStatus s = Status(h);
    EXPECT_EQ(s.Ecode, 30);
    EXPECT_EQ(s.Detail, 831);
    EXPECT_EQ(Port(h).winsockError, 10060);
    EXPECT_EQ(s.ConnStatus, 4);
    EXPECT_EQ(Port(h).errorMessage,
              "Connect failed, socket connection timeout,contact your system administrator. ");
    EXPECT_EQ(State(h), "ts_error ");
    EXPECT_FALSE(Port(h).opening);
    ASSERT_TRUE(VC_Disconnect(h, 0));
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "???");
}

TEST_F(Polling, DisconnectWhileOpeningAbandonsTheOpening)
{
    connector.openAfterPolls = 1 << 30;
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    ASSERT_TRUE(VC_Disconnect(h, 0));
    EXPECT_TRUE(Gw().received.empty());
    EXPECT_TRUE(VC_Complete(h));
    EXPECT_EQ(State(h), "???");
}

} // namespace
} // namespace vek::comm::test
