// Where a connection's settings come from: an INI file by its name, or the current session of
// the user's registry store, read without creating anything; and the unit of a stored Timeout.
#include "gateway_client.h"
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vek::test;
using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;

namespace {

constexpr const char* kApp = "Software\\Orvalent Inc.\\Korvane\\2.3.0";

void WriteSession(const std::string& session, int port, std::uint32_t timeout,
                  bool setCurrent = true)
{
    const RegistryStore store = RegistryStore::OpenUser(RegistryAccess::ReadWrite);
    if (setCurrent)
        store.CreateKey(kApp).WriteText("CurrentSession", session);
    const auto values = store.CreateKey(std::string(kApp) + "\\Sessions\\" + session);
    values.WriteText("Host_IP_Addr", "localhost");
    values.WriteDword("TcpIp_Port", static_cast<std::uint32_t>(port));
    values.WriteDword("Timeout", timeout);
}

TEST(Configuration, IniNameEndsInDotIniInAnyCase)
{
    GatewaySim peer;
    for (const char* name : {"a.ini", "B.INI", "c.Ini"}) {
        const int h = ConnectTo(WriteIni(peer, "", name));
        ASSERT_GE(h, 0) << name;
        EXPECT_EQ(StatusOf(h).ecode, 0) << name;
        Release(h);
    }
    // "ini" alone is a registry name; an empty store gives the default address 0.0.0.0,
    // which is refused before connecting, and reading leaves no store file behind.
    VC_HANDLE h = 0;
    TempHome home;
    EXPECT_FALSE(VC_Connect("ini", VC_COMTYPE_TCP, &h));
    EXPECT_EQ(StatusOf(h).detail, 10049);
    Release(h);
    EXPECT_FALSE(std::filesystem::exists(home.registryFile())) << "the store was created";
}

TEST(Configuration, RegistryCurrentSessionIsRead)
{
    TempHome home;
    GatewaySim peer;
    WriteSession("Default", 1, 180, false); // a decoy that would fail with 38/830
    WriteSession("Lab", peer.port(), 180);
    const int h = ConnectTo("Korvane\\2.3.0");
    ASSERT_GE(h, 0);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    PortInfo info{};
    VC_Info(h, &info);
    EXPECT_STREQ(info.HostAddress, "127.0.0.1");
    EXPECT_EQ(info.HostPort, peer.port());
    Release(h);
}

TEST(Configuration, RegistryWithoutCurrentSessionReadsDefault)
{
    TempHome home;
    GatewaySim peer;
    WriteSession("Default", peer.port(), 180, false);
    const int h = ConnectTo("Korvane\\2.3.0");
    ASSERT_GE(h, 0);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    Release(h);
}

// The session programs store milliseconds: 1000 means one second, so a stalled step ends
// within the test instead of after a quarter of an hour.
TEST(Configuration, RegistryTimeoutInMillisecondsTimesOut)
{
    TempHome home;
    GatewaySim peer(FaultFixture(kSvcData, "stall"));
    WriteSession("Lab", peer.port(), 1000);
    const int h = OpenedTo("Korvane\\2.3.0");
    ASSERT_GE(h, 0);
    ASSERT_TRUE(VC_Write(h, "x", 1));
    Wait(h);
    EXPECT_EQ(StatusOf(h).ecode, 18);
    EXPECT_EQ(StatusOf(h).writeStatus, 2);
    Release(h);
}

} // namespace
