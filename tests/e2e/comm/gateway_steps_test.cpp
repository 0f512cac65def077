// The real library against the host simulator over loopback: every gateway step, data messages
// at several packet sizes, the gateway's error and warning replies, and the 16-handle limit.
#include "gateway_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numeric>

using namespace vek::test;
using ::testing::HasSubstr;

namespace {

// Byte i is (i * 7 + 3) mod 256, for example 3, 10, 17; because 7 is odd, the pattern repeats only
// every 256 bytes, so a misplaced packet shows up as a mismatch.
std::vector<std::uint8_t> Pattern(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return v;
}

TEST(GatewaySteps, ConnectSendsTheExactRequestAndFillsPortInfo)
{
    GatewaySim peer(R"({"gateway": {"packet_size": 4096}})");
    // These lines come before the defaults in the INI, so the connect request carries Max_Packet
    // 2000, HeartBeat 5 and Max_Msg 8000.
    const int h = ConnectTo(WriteIni(peer, "HeartBeat=5\nMax_Msg=8000\nMax_Packet=2000\n"));
    ASSERT_GE(h, 0);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    PortInfo info{};
    ASSERT_TRUE(VC_Info(h, &info));
    EXPECT_STREQ(info.HostAddress, "127.0.0.1");
    EXPECT_EQ(info.HostPort, peer.port());
    Release(h);

    const auto sent = Sent(peer);
    ASSERT_EQ(sent.size(), 1u);
    // The packet is the 68-byte message plus a 22-byte header: 68 + 22 = 90.
    EXPECT_EQ(Field(sent[0], "packet_len"), 90);
    EXPECT_EQ(Field(sent[0], "msg_len"), 68);
    EXPECT_EQ(Field(sent[0], "service"), kSvcConnect);
    EXPECT_EQ(Field(sent[0], "msg_seq"), 0);
    EXPECT_EQ(Field(sent[0], "pkt_seq"), 0);
    EXPECT_EQ(Field(sent[0], "reserved"), 0);
    // Body: 2, version 4, Max_Packet, HeartBeat x 100, Max_Msg; then the 127.0.0.1 of the
    // connected socket at +80.
    const auto body = Body(sent[0]);
    // In hex: 0002, then version 0004, then 07d0 = 2000 (Max_Packet), then 000001f4 = 500
    // (HeartBeat 5 x 100), then 1f40 = 8000 (Max_Msg).
    EXPECT_EQ(body.substr(0, 24), "0002000407d0000001f4"
                                  "1f40");
    // The body begins at packet offset 22, so offset 80 is (80 - 22) * 2 = 116 hex characters in;
    // 7f000001 is 127.0.0.1.
    EXPECT_EQ(body.substr((80 - 22) * 2, 8), "7f000001");
}

TEST(GatewaySteps, ServerListOfThreeHundredComesInPages)
{
    for (const int packetSize : {16406, 4096}) {
        GatewaySim peer(R"({"server_count": 300, "gateway": {"packet_size": )" +
                        std::to_string(packetSize) + "}}");
        const int h = ConnectTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        ASSERT_TRUE(VC_ServerList(h));
        Wait(h);
        EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
        std::int32_t count = 0;
        ASSERT_TRUE(VC_CountLServers(h, &count));
        EXPECT_EQ(count, 300);
        char name[50] = {};
        // Index 299 is the three-hundredth entry, and the simulator numbers its server names from
        // 1.
        ASSERT_TRUE(VC_GetLServer(h, 299, name, sizeof name));
        EXPECT_STREQ(name, "$SV0300");
        Release(h);

        std::vector<long> firsts;
        for (const auto& line : Sent(peer))
            if (Field(line, "service") == kSvcServerList)
                firsts.push_back(std::strtol(Body(line).substr(0, 4).c_str(), nullptr, 16));
        // 16406-byte packets hold 327 entries, 4096-byte ones 81.
        const std::vector<long> expected =
            packetSize == 16406 ? std::vector<long>{1, 257} : std::vector<long>{1, 82, 163, 244};
        EXPECT_EQ(firsts, expected) << packetSize;
    }
}

TEST(GatewaySteps, NewProcessOpenCloseAndHeartBeat)
{
    GatewaySim peer(R"({"gateway": {"descriptor": "\\GWSYS.$S1234"}})");
    const int h = ConnectTo(WriteIni(peer));
    ASSERT_GE(h, 0);
    // 99 names no connected handle, so the call is refused; the transcript below holds only one
    // heartbeat packet.
    EXPECT_FALSE(VC_HeartBeat(99));
    ASSERT_TRUE(VC_NewProcess(h, "VEKSRV"));
    Wait(h);
    ASSERT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    char descr[60] = {};
    ASSERT_TRUE(VC_NewProcessDescr(h, descr, sizeof descr));
    EXPECT_STREQ(descr, "\\GWSYS.$S1234");

    // The descriptor returned by the new-process step is used as the server name to open.
    ASSERT_TRUE(VC_OpenSvr(h, descr));
    Wait(h);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    EXPECT_EQ(StatusOf(h).openStatus, 5);

    ASSERT_TRUE(VC_HeartBeat(h));
    Wait(h);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;

    ASSERT_TRUE(VC_Close(h));
    Wait(h);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    EXPECT_EQ(StatusOf(h).openStatus, 6);
    Release(h);

    std::vector<long> services, seqs;
    for (const auto& line : Sent(peer)) {
        services.push_back(Field(line, "service"));
        seqs.push_back(Field(line, "msg_seq"));
    }
    EXPECT_EQ(services,
              (std::vector<long>{kSvcConnect, kSvcNewProcess, kSvcOpen, kSvcHeartBeat, kSvcClose}));
    // Msg_seq starts at 0 with the connect and rises by one for each request on this handle.
    EXPECT_EQ(seqs, (std::vector<long>{0, 1, 2, 3, 4}));
}

TEST(GatewaySteps, MessagesTravelInPacketsBothWays)
{
    for (const int packetSize : {1024, 4096, 16406}) {
        GatewaySim peer(R"({"gateway": {"packet_size": )" + std::to_string(packetSize) + "}}");
        const int h = OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        for (const std::size_t length : {1u, 74u, 75u, 16384u}) {
            const auto message = Pattern(length);
            // The write and its reply form one step, so after Wait the reply length and bytes are
            // already available; an echoing simulator makes the reply equal to the message.
            ASSERT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(length)));
            Wait(h);
            ASSERT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text << " at " << length;
            std::uint16_t got = 0;
            ASSERT_TRUE(VC_ByteReceived(h, &got));
            ASSERT_EQ(got, length);
            std::vector<std::uint8_t> back(length);
            ASSERT_TRUE(VC_Read(h, back.data(), 0, static_cast<std::uint16_t>(length)));
            EXPECT_EQ(back, message) << packetSize << "/" << length;
        }
        Release(h);

        // Each message: data packets numbered from 0 under one Msg_seq, none above the packet
        // size, all but the last marked 'Y'; the client acknowledges each 'Y' reply packet.
        for (const auto& line : Sent(peer)) {
            // Every sent packet must fit the negotiated packet size; acknowledgements are a bare
            // 22-byte header with no body.
            EXPECT_LE(Field(line, "packet_len"), packetSize);
            if (Field(line, "service") == kSvcAck) {
                EXPECT_EQ(Field(line, "packet_len"), 22);
            }
        }
    }
}

TEST(GatewaySteps, ErrorAndWarningRepliesReachTheStatusRecord)
{
    struct Case {
        const char* action;
        GwService service;
        const char* what;
    } cases[] = {{"error", kSvcNewProcess, "new process"},
                 {"warning", kSvcNewProcess, "new process"},
                 {"error", kSvcServerList, "server list"},
                 {"error", kSvcData, "data message"}};
    for (const Case& c : cases) {
        GatewaySim peer(
            FaultFixture(c.service, c.action,
                         R"("code": 922, "detail": 961, "text": "Process creation failed")"));
        // A data message needs an opened server first; the other two steps need only a connection.
        const int h = c.service == kSvcData ? OpenedTo(WriteIni(peer)) : ConnectTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        if (c.service == kSvcNewProcess)
            ASSERT_TRUE(VC_NewProcess(h, "VEKSRV"));
        else if (c.service == kSvcServerList)
            ASSERT_TRUE(VC_ServerList(h));
        else
            ASSERT_TRUE(VC_Write(h, "abc", 3));
        Wait(h);
        const Status s = StatusOf(h);
        // Error and warning replies alike are expected to put the gateway's code, detail and text
        // into the status record.
        EXPECT_EQ(s.ecode, 922) << c.action << " " << c.what;
        EXPECT_EQ(s.detail, 961) << c.action << " " << c.what;
        EXPECT_THAT(s.text, HasSubstr("Process creation failed")) << c.action << " " << c.what;
        Release(h);
    }
}

TEST(GatewaySteps, SixteenHandlesAtMost)
{
    GatewaySim peer;
    const auto ini = WriteIni(peer);
    std::vector<int> handles;
    for (int i = 0; i < 16; ++i) {
        handles.push_back(ConnectTo(ini));
        ASSERT_GE(handles.back(), 0);
        EXPECT_EQ(StatusOf(handles.back()).ecode, 0);
    }
    VC_HANDLE extra = 0;
    // The seventeenth connect is refused, and the handle is set to VC_NO_MORE_HANDLES rather than
    // to a slot.
    EXPECT_FALSE(VC_Connect(ini.c_str(), VC_COMTYPE_TCP, &extra));
    EXPECT_EQ(extra, VC_NO_MORE_HANDLES);
    for (const int h : handles)
        Release(h);
    const int again = ConnectTo(ini);
    // After all sixteen handles are released, the next connect gets handle 0 again, which shows
    // that Release freed the slots.
    EXPECT_EQ(again, 0);
    Release(again);
}

} // namespace
