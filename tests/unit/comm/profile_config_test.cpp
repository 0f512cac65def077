// The library's configuration reads from the settings store: the current session's values, and
// one opening of the store shared by the reads of a connect.
#include "comm/config/profile_config.h"
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vek::comm::ConfigReadScope;
using vek::comm::ProfileConfig;
using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;

constexpr const char* kVersionKey = "Software\\Orvalent Inc.\\Korvane\\2.3.0";

// A store at `file` whose sessions "Default" and "Lab" name different hosts.
void WriteStore(const std::filesystem::path& file, const std::string& host,
                const char* current = nullptr)
{
    const auto store = RegistryStore::Open(file, RegistryAccess::ReadWrite);
    const std::string sessions = std::string(kVersionKey) + "\\Sessions\\";
    store.CreateKey(sessions + "Default").WriteText("Host_IP_Addr", host);
    store.CreateKey(sessions + "Lab").WriteText("Host_IP_Addr", "lab-" + host);
    store.CreateKey(sessions + "Lab").WriteDword("TcpIp_Port", 4000);
    if (current)
        store.CreateKey(kVersionKey).WriteText("CurrentSession", current);
}

class ProfileConfigStore : public testing::Test {
protected:
    std::string Host()
    {
        return config.ReadString("Korvane\\2.3.0", "Tcpip", "Host_IP_Addr", "none");
    }

    vek::test::TempHome home;
    std::filesystem::path first = home.root() / "first.sqlite";
    std::filesystem::path second = home.root() / "second.sqlite";
    ProfileConfig config;
};

TEST_F(ProfileConfigStore, ReadsTheCurrentSessionElseTheDefaultOne)
{
    WriteStore(first, "alpha");
    WriteStore(second, "beta", "Lab");
    home.set("VEK_REGISTRY", first.string());
    EXPECT_EQ(Host(), "alpha");
    EXPECT_EQ(config.ReadInt("Korvane\\2.3.0", "Tcpip", "TcpIp_Port", 1024), 1024);
    home.set("VEK_REGISTRY", second.string());
    EXPECT_EQ(Host(), "lab-beta");
    EXPECT_EQ(config.ReadInt("Korvane\\2.3.0", "Tcpip", "TcpIp_Port", 1024), 4000);
    // A missing store gives the defaults.
    home.set("VEK_REGISTRY", (home.root() / "missing.sqlite").string());
    EXPECT_EQ(Host(), "none");
}

TEST_F(ProfileConfigStore, ReadsInsideAScopeShareOneOpeningOfTheStore)
{
    WriteStore(first, "alpha");
    WriteStore(second, "beta");
    home.set("VEK_REGISTRY", first.string());
    {
        const ConfigReadScope connect;
        EXPECT_EQ(Host(), "alpha");
        // The store the scope opened stays the one read, wherever the setting now points.
        home.set("VEK_REGISTRY", second.string());
        EXPECT_EQ(Host(), "alpha");
        {
            const ConfigReadScope nested;
            EXPECT_EQ(Host(), "alpha");
        }
        EXPECT_EQ(Host(), "alpha");
    }
    // Outside a scope every read opens the store again.
    EXPECT_EQ(Host(), "beta");
}

} // namespace
