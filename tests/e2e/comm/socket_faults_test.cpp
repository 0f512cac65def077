// Failures of the socket layer against the simulator: stalls that time out, dropped and refused
// connections, addresses and ports that are refused before connecting.
#include "gateway_client.h"

#include <arpa/inet.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace vek::test;
using ::testing::HasSubstr;

namespace {

// A loopback port with no listener: bound once by this process, then released.
int UnusedPort()
{
    // Nothing sets a port, so it stays 0 and bind lets the kernel pick a free loopback port.
    // getsockname reads back which one it picked. After close nothing listens there, so a connect
    // to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // getsockname needs len to start at the size of a, and it writes the address's real size back
    // into it.
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The status after a VC_Connect that is refused before anything is sent; the slot is freed.
Status RefusedConnect(const std::filesystem::path& ini)
{
    // Even a refused connect leaves a slot number in h, so StatusOf can read the error codes that
    // the refusal left in that slot.
    VC_HANDLE h = 0;
    EXPECT_FALSE(VC_Connect(ini.c_str(), VC_COMTYPE_TCP, &h));
    EXPECT_LT(h, 16u);
    const Status s = StatusOf(h);
    Release(h);
    return s;
}

// Each case stalls one service's reply with Timeout=1 and expects ecode 18. The detail tells the
// steps apart, and a stalled data write carries detail 0.
TEST(SocketFaults, StalledReplyTimesOutPerStep)
{
    struct Case {
        GwService service;
        int ecode, detail;
        bool write;
    } cases[] = {{kSvcData, 18, 0, true},
                 {kSvcNewProcess, 18, 849, false},
                 {kSvcConnect, 18, 822, false},
                 {kSvcHeartBeat, 18, 829, false}};
    for (const Case& c : cases) {
        GatewaySim peer(FaultFixture(c.service, "stall"));
        const auto ini = WriteIni(peer, "Timeout=1\n", "short.INI");
        // A write or a heartbeat needs a server opened first, so those cases start from OpenedTo;
        // the new-process and connect cases start from ConnectTo.
        const int h = c.write || c.service == kSvcHeartBeat ? OpenedTo(ini) : ConnectTo(ini);
        ASSERT_GE(h, 0);
        // The connect case calls nothing more: started is true, and Wait meets the stall of the
        // connect that ConnectTo began.
        const bool started = c.service == kSvcData         ? VC_Write(h, "hello", 5)
                             : c.service == kSvcNewProcess ? VC_NewProcess(h, "VEKSRV")
                             : c.service == kSvcHeartBeat  ? VC_HeartBeat(h)
                                                           : true;
        ASSERT_TRUE(started) << c.service;
        Wait(h);
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, c.ecode);
        EXPECT_EQ(s.detail, c.detail);
        // A data write reports the timeout in its write status and every other step in the
        // connection status; both read 2 here.
        EXPECT_EQ(c.write ? s.writeStatus : s.connStatus, 2);
        EXPECT_THAT(s.text, HasSubstr(c.service == kSvcHeartBeat
                                          ? "Heartbeat Timeout,contact your technical support."
                                          : "Timeout, increase your timeout value or contact your "
                                            "technical support."));
        Release(h);
    }
}

// The peer drops the connection right after the request under test arrives: with k=2 after the
// open request, with k=3 after the first data packet. Its reply never comes, and the polls report
// ecode 30 with detail 10054.
TEST(SocketFaults, DroppedConnectionIsAReceiveFailure)
{
    // Packet 1 is the connect request, 2 the open request, 3 the first data packet.
    for (const int k : {2, 3}) {
        GatewaySim peer(R"({"drop_after_packets": )" + std::to_string(k) + "}");
        const int h = k == 2 ? ConnectTo(WriteIni(peer)) : OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        // The drop has not happened yet: every packet before the k-th was answered.
        ASSERT_EQ(StatusOf(h).ecode, 0);
        if (k == 2)
            ASSERT_TRUE(VC_OpenSvr(h, "$ABC"));
        else
            ASSERT_TRUE(VC_Write(h, "hello", 5));
        Wait(h);
        const Status s = StatusOf(h);
        EXPECT_EQ(s.ecode, 30) << k;
        EXPECT_EQ(s.detail, 10054) << k;
        EXPECT_THAT(s.text, HasSubstr("Winsock recv error, contact technical support."));
        Release(h);
    }
}

TEST(SocketFaults, DropBeforeTheConnectReply)
{
    // Dropping after packet 1 cuts the connection once the connect request has arrived, so
    // ConnectTo's handle already holds the receive failure without any further call.
    GatewaySim peer(R"({"drop_after_packets": 1})");
    const int h = ConnectTo(WriteIni(peer));
    ASSERT_GE(h, 0);
    EXPECT_EQ(StatusOf(h).ecode, 30);
    EXPECT_EQ(StatusOf(h).detail, 10054);
    Release(h);
}

TEST(SocketFaults, RefusedBeforeOrWhileConnecting)
{
    GatewaySim peer;
    struct Case {
        std::string extra;
        bool atOnce; // refused by VC_Connect itself; else reported by the polls
        int ecode, detail;
        const char* text;
    } cases[] = {
        {"TcpIp_Port=" + std::to_string(UnusedPort()) + "\n", false, 30, 832,
         "Connect failed, socket connection refused,contact your system administrator. "},
        {"Host_IP_Addr=no-such-host.invalid\n", false, 38, 801, "Invalid IP address format in "},
        {"Host_IP_Addr=0.0.0.0\n", true, 30, 10049, "Connect failed. "},
        {"TcpIp_Port=1023\n", true, 38, 830,
         "Invalid Host TcpIp port number, contact your system administrator"},
        {"TcpIp_Port=65536\n", true, 38, 830,
         "Invalid Host TcpIp port number, contact your system administrator"},
    };
    for (const Case& c : cases) {
        // The first of two equal keys counts, so the case's line comes first.
        const auto ini = peer.folder() / "case.ini";
        // Each case changes one key; the key it leaves alone still names the simulator, so only
        // the changed key can make the connect fail.
        std::ofstream(ini) << "[Tcpip]\n"
                           << c.extra << "Host_IP_Addr=127.0.0.1\nTcpIp_Port=" << peer.port()
                           << "\n";
        Status s;
        if (c.atOnce) {
            s = RefusedConnect(ini);
        } else {
            VC_HANDLE h = 0;
            ASSERT_TRUE(VC_Connect(ini.c_str(), VC_COMTYPE_TCP, &h)) << c.extra;
            Wait(h);
            s = StatusOf(h);
            EXPECT_EQ(s.connStatus, 4) << c.extra;
            Release(h);
        }
        EXPECT_EQ(s.ecode, c.ecode) << c.extra;
        EXPECT_EQ(s.detail, c.detail) << c.extra;
        EXPECT_THAT(s.text, HasSubstr(c.text)) << c.extra;
    }
    // No case got as far as sending a packet to the simulator.
    EXPECT_TRUE(Sent(peer).empty());
}

TEST(SocketFaults, UnansweredConnectReturnsAtOnceAndTimesOutInThePolls)
{
    // A listener whose queue is full drops every further connection request unanswered, as a
    // host behind a silent firewall does.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The listener has backlog 0 and never accepts. The two connects below take the queue's room,
    // so the library's own connect is never answered.
    ASSERT_EQ(::listen(listener, 0), 0);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::vector<int> queued;
    for (int i = 0; i < 2; ++i) {
        queued.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        ::connect(queued.back(), reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The simulator only lends its folder for the ini; the port written into it is the silent
    // listener's.
    GatewaySim peer;
    const auto ini = WriteIniFor(peer.folder(), ntohs(a.sin_port), "Timeout=1\n", "silent.ini");
    VC_HANDLE h = 0;
    ASSERT_TRUE(VC_Connect(ini.c_str(), VC_COMTYPE_TCP, &h));
    char state[16];
    VC_state(h, state, sizeof state);
    // VC_Connect has returned while the connection is still being made; the timeout comes only
    // from the polls inside Wait.
    EXPECT_STREQ(state, "ts_conn_s");
    EXPECT_FALSE(VC_Complete(h)) << "still connecting";
    Wait(h);
    const Status s = StatusOf(h);
    EXPECT_EQ(s.ecode, 30);
    EXPECT_EQ(s.detail, 831);
    EXPECT_EQ(s.connStatus, 4);
    EXPECT_THAT(s.text, HasSubstr("Connect failed, socket connection timeout,contact your system "
                                  "administrator. "));
    Release(h);
    // The queued sockets and the listener are closed only after Release, so the library's connect
    // stays unanswered until it has timed out.
    for (const int fd : queued)
        ::close(fd);
    ::close(listener);
}

TEST(SocketFaults, HostNameIsLookedUp)
{
    GatewaySim peer;
    const auto ini = peer.folder() / "byname.ini";
    std::ofstream(ini) << "[Tcpip]\nHost_IP_Addr=localhost\nTcpIp_Port=" << peer.port() << "\n";
    const int h = ConnectTo(ini);
    ASSERT_GE(h, 0);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    PortInfo info{};
    VC_Info(h, &info);
    // VC_Info reports the address that the name resolved to, in dotted form, not the name written
    // in the ini.
    EXPECT_STREQ(info.HostAddress, "127.0.0.1");
    Release(h);
}

} // namespace
