// The encryption constants read from a configuration: missing values keep their defaults, a
// malformed or out-of-range value refuses the whole set, and a connection's configuration puts
// its set in force.
#include "comm/config/crypto_config.h"
#include "comm/config/profile_config.h"
#include "comm/config/tcp_config.h"
#include "comm/connection/tcp_port.h"
#include "map_config.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace vek::comm;
using vek::crypto::CryptoSettings;
namespace crypto = vek::crypto;

namespace {

using vek::comm::test::MapConfig;

// A 512-bit odd number with its top bit set (primality is the site's concern, not the reader's).
const std::string kHigh = "F" + std::string(62, '0') + "1";
// Mixed-case hex digits are accepted. The final 'B' makes the whole 128-digit prime odd, and the
// odd-number case replaces it with '0'.
const std::string kLow = std::string(63, 'a') + "B";

// The settings the custom configuration must produce. The first 32 prime bytes come from kHigh
// (F0, zeros, 01), and the rest from kLow (AA bytes ending AB).
CryptoSettings CustomSettings()
{
    CryptoSettings s;
    // Zero-filling first keeps default prime bytes from surviving between the explicitly set ones.
    s.Prime.fill(0);
    s.Prime[0] = 0xf0;
    s.Prime[31] = 0x01;
    for (std::size_t i = 32; i < s.Prime.size(); ++i)
        s.Prime[i] = 0xaa;
    s.Prime.back() = 0xab;
    s.Generator = 5;
    s.DefaultBitOffset = 7;
    // 65535 is the upper edge of the accepted 0..65535 range.
    s.SharedBitOffset = 65535;
    s.LocalKeyMultiplier = 15504;
    // 32767 is the upper edge of the accepted modulus range 2..32767.
    s.LocalKeyModulus = 32767;
    // A threshold of 0 is accepted.
    s.LocalKeyThreshold = 0;
    return s;
}

MapConfig CustomConfig()
{
    MapConfig c;
    // The prime comes only as two text halves of 64 hex digits; the other values are integers.
    c.texts = {{"DH_PrimeHigh", kHigh}, {"DH_PrimeLow", kLow}};
    c.ints = {{"DH_Generator", 5},           {"DefaultBitOffset", 7},    {"SharedBitOffset", 65535},
              {"LocalKeyMultiplier", 15504}, {"LocalKeyModulus", 32767}, {"LocalKeyThreshold", 0}};
    return c;
}

} // namespace

TEST(CryptoConfig, MissingValuesKeepDefaultsAndGivenOnesAreTaken)
{
    MapConfig empty;
    std::string why;
    // An empty configuration yields exactly the default settings, not a refusal.
    EXPECT_EQ(ReadCryptoSettings("x", empty, why), CryptoSettings{});

    // The config values match CustomSettings field for field, so equality proves each one was
    // taken. `why` explains any refusal.
    MapConfig custom = CustomConfig();
    EXPECT_EQ(ReadCryptoSettings("x", custom, why), CustomSettings()) << why;
}

TEST(CryptoConfig, BadValueRefusesTheWholeSetWithTheReason)
{
    struct Case {
        std::map<std::string, std::string, std::less<>> texts;
        std::map<std::string, int, std::less<>> ints;
        const char* reason;
    } cases[] = {
        {{{"DH_PrimeHigh", kHigh}}, {}, "DH_PrimeLow must be 64 hexadecimal digits"},
        {{{"DH_PrimeLow", kLow}}, {}, "DH_PrimeHigh must be 64 hexadecimal digits"},
        {{{"DH_PrimeHigh", kHigh.substr(1)}, {"DH_PrimeLow", kLow}}, {}, "DH_PrimeHigh must"},
        {{{"DH_PrimeHigh", kHigh}, {"DH_PrimeLow", "g" + kLow.substr(1)}}, {}, "DH_PrimeLow must"},
        {{{"DH_PrimeHigh", "-" + kHigh.substr(1)}, {"DH_PrimeLow", kLow}}, {}, "DH_PrimeHigh must"},
        {{{"DH_PrimeHigh", "7" + kHigh.substr(1)}, {"DH_PrimeLow", kLow}}, {}, "top bit"},
        {{{"DH_PrimeHigh", kHigh}, {"DH_PrimeLow", kLow.substr(0, 63) + "0"}}, {}, "odd"},
        {{}, {{"DH_Generator", 1}}, "generator must be at least 2"},
        {{}, {{"DH_Generator", 65538}}, "DH_Generator must lie in 0..65535"},
        {{}, {{"SharedBitOffset", -1}}, "SharedBitOffset must lie in 0..65535"},
        {{}, {{"LocalKeyModulus", 40000}}, "modulus must lie in 2..32767"},
        {{}, {{"LocalKeyMultiplier", 32749}}, "multiplier must lie"},
        {{}, {{"LocalKeyThreshold", 32749}}, "threshold must be below"},
    };
    // Every case must return nullopt and leave a reason containing the expected text. One half of
    // the prime without the other is refused, as are a short, non-hex or signed half.
    for (const Case& c : cases) {
        MapConfig config;
        config.texts = c.texts;
        config.ints = c.ints;
        std::string why;
        EXPECT_EQ(ReadCryptoSettings("x", config, why), std::nullopt) << c.reason;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(CryptoConfig, ConnectionSettingsPutTheSetInForceAndABadSetLeavesIt)
{
    MapConfig custom = CustomConfig();
    TcpPort p;
    InitTcpPort(p, "x", "");
    // Reading a connection's configuration puts its crypto set in force. The set in force is
    // global, so the later steps depend on this one.
    ASSERT_TRUE(ReadTcpConfig(p, custom));
    const CryptoSettings taken = crypto::CryptoSettingsInForce();
    EXPECT_EQ(taken.Generator, 5);
    EXPECT_EQ(taken.Prime[0], 0xf0);

    MapConfig bad;
    // A modulus of 1 is below the 2..32767 range, so this set is refused.
    bad.ints["LocalKeyModulus"] = 1;
    TcpPort q;
    InitTcpPort(q, "x", "");
    ASSERT_TRUE(ReadTcpConfig(q, bad)); // the connection goes on with the settings in force
    // The connection still reads successfully, and the refused set leaves the earlier custom set
    // in force.
    EXPECT_EQ(crypto::CryptoSettingsInForce(), taken);

    MapConfig none;
    TcpPort r;
    InitTcpPort(r, "x", "");
    // A configuration with no crypto values puts the defaults back in force, replacing the custom
    // set.
    ASSERT_TRUE(ReadTcpConfig(r, none));
    EXPECT_EQ(crypto::CryptoSettingsInForce(), CryptoSettings{});
}

// The prime is longer than one stored value may be; its halves must pass the INI reader whole.
TEST(CryptoConfig, ReadFromAnIniFile)
{
    // Placed under gtest's temporary directory.
    const std::string path = testing::TempDir() + "crypto_config_test.ini";
    {
        // The stream is closed at the end of the block, so the file is complete before
        // ProfileConfig reads it.
        std::ofstream ini(path);
        ini << "[Encryption]\nDH_PrimeHigh=" << kHigh << "\nDH_PrimeLow=" << kLow
            << "\nDH_Generator=5\nDefaultBitOffset=7\nSharedBitOffset=65535\n"
               "LocalKeyMultiplier=15504\nLocalKeyModulus=32767\nLocalKeyThreshold=0\n";
    }
    ProfileConfig config;
    std::string why;
    EXPECT_EQ(ReadCryptoSettings(path, config, why), CustomSettings()) << why;
    // Removes the temporary file. If an EXPECT above fails, the test still reaches this line.
    std::remove(path.c_str());
}
