// The clamps of the connection settings, the unit of a stored Timeout, and which store a
// configuration name selects.
#include "comm/config/profile_config.h"
#include "comm/config/tcp_config.h"
#include "comm/connection/tcp_port.h"
#include "comm/socket/socket_errors.h"
#include "map_config.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <netdb.h>

using namespace vek::comm;

namespace {

using vek::comm::test::MapConfig;

// Each case replaces the integer settings with its map and checks every clamped field; the first,
// empty row gives the defaults 16384, 16406, 180, 0 and 0. The rows show the maximum packet kept
// 22 above the maximum message: Max_Msg 50 rises to 74 and its packet to 96, while Max_Packet 50
// beside Max_Msg 1000 still rises to 96. Timeout 0 or -5 falls back to 180, a stored 1800000 reads
// as 1800 seconds, and a TraceLevel of 7 or -1 ends up at 3.
TEST(TcpConfig, ClampsEveryValue)
{
    struct Case {
        std::map<std::string, int, std::less<>> in;
        int maxMsg, maxPacket, timeout, heartBeat, traceLevel;
    } cases[] = {
        {{}, 16384, 16406, 180, 0, 0},
        {{{"Max_Msg", 50}, {"Max_Packet", 20000}}, 74, 96, 180, 0, 0},
        {{{"Max_Msg", 20000}, {"Max_Packet", 20000}}, 16384, 16406, 180, 0, 0},
        {{{"Max_Msg", 1000}, {"Max_Packet", 50}}, 1000, 96, 180, 0, 0},
        {{{"Timeout", 0}, {"HeartBeat", -1}, {"TraceLevel", 7}}, 16384, 16406, 180, 0, 3},
        {{{"Timeout", -5}, {"TraceLevel", -1}}, 16384, 16406, 180, 0, 3},
        {{{"Timeout", 999}, {"HeartBeat", 30}, {"TraceLevel", 2}}, 16384, 16406, 999, 30, 2},
        {{{"Timeout", 1800000}}, 16384, 16406, 1800, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh MapConfig and port per case, so no clamp from an earlier row carries over.
        MapConfig config;
        config.ints = c.in;
        TcpPort p;
        InitTcpPort(p, "Korvane\\2.3.0", "");
        ASSERT_TRUE(ReadTcpConfig(p, config));
        EXPECT_EQ(p.maxMsg, c.maxMsg);
        EXPECT_EQ(p.maxPacket, c.maxPacket);
        EXPECT_EQ(p.timeout, c.timeout);
        EXPECT_EQ(p.heartBeat, c.heartBeat);
        EXPECT_EQ(p.traceLevel, c.traceLevel);
        // Whatever the integer settings, the host address must still be read, into both the port
        // and its info record.
        EXPECT_EQ(p.hostAddress, "10.1.2.3");
        EXPECT_STREQ(p.info.HostAddress, "10.1.2.3");
    }
}

// Ports from 1024 to 65535 are accepted, both ends included; a refused port makes ReadTcpConfig
// return false with detail 830 left on the port, and only an accepted one reaches info.HostPort.
TEST(TcpConfig, PortOutsideItsRangeIsRefused)
{
    for (const auto& [port, ok] :
         {std::pair{1023, false}, {1024, true}, {65535, true}, {65536, false}, {-1, false}}) {
        MapConfig config;
        config.ints["TcpIp_Port"] = port;
        TcpPort p;
        InitTcpPort(p, "x", "");
        EXPECT_EQ(ReadTcpConfig(p, config), ok) << port;
        EXPECT_EQ(p.detail, ok ? 0 : 830) << port;
        if (ok) {
            EXPECT_EQ(p.info.HostPort, port);
        }
    }
}

// The rows show that, outside an ini file, a stored Timeout below 1000 counts as seconds and one
// of 1000 or more as milliseconds rounded up: 1001 gives 2 and 2147483647 gives 2147484. From an
// ini file the value is taken as given (1800000 stays 1800000), and zero or a negative value gives
// 180 either way.
TEST(TcpConfig, StoredTimeoutUnit)
{
    struct Case {
        int stored;
        bool ini;
        int seconds;
    } cases[] = {
        {180, false, 180},  {999, false, 999},           {1000, false, 1}, {1001, false, 2},
        {60000, false, 60}, {1800000, false, 1800},      {0, false, 180},  {1800000, true, 1800000},
        {-3, true, 180},    {2147483647, false, 2147484}};
    for (const Case& c : cases)
        EXPECT_EQ(TimeoutSeconds(c.stored, c.ini), c.seconds) << c.stored << " " << c.ini;
}

// Only a name ending in ".ini", in any letter case, counts; ".iNi" alone qualifies, while "ini"
// without the dot or "a.inix" with letters after it does not.
TEST(TcpConfig, IniNames)
{
    for (const char* name : {"a.ini", "A.INI", "C:\\PROFILES\\HOST.ini", ".iNi"})
        EXPECT_TRUE(IsIniName(name)) << name;
    for (const char* name : {"ini", "", "Korvane\\2.3.0", "a.inix", "axini"})
        EXPECT_FALSE(IsIniName(name)) << name;
}

// Errno values are turned into fixed numbers, with EPIPE sharing ECONNRESET's; an errno without a
// counterpart, such as ENOENT, comes back unchanged. For resolver failures, EAI_SYSTEM falls back
// to converting the errno given as the second argument.
TEST(SocketErrors, ErrnoAndResolverNumbers)
{
    EXPECT_EQ(SocketErrorFromErrno(ECONNRESET), 10054);
    EXPECT_EQ(SocketErrorFromErrno(EPIPE), 10054);
    EXPECT_EQ(SocketErrorFromErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(SocketErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(SocketErrorFromErrno(EWOULDBLOCK), 10035);
    EXPECT_EQ(SocketErrorFromErrno(EADDRNOTAVAIL), 10049);
    EXPECT_EQ(SocketErrorFromErrno(EREMOTE), 10071);
    EXPECT_EQ(SocketErrorFromErrno(ENOENT), ENOENT); // no counterpart: kept
    EXPECT_EQ(SocketErrorFromResolver(EAI_NONAME, 0), 11001);
    EXPECT_EQ(SocketErrorFromResolver(EAI_AGAIN, 0), 11002);
    EXPECT_EQ(SocketErrorFromResolver(EAI_FAIL, 0), 11003);
    EXPECT_EQ(SocketErrorFromResolver(EAI_SYSTEM, ECONNRESET), 10054);
}

} // namespace
