// The encryption exports against the simulator's own host-side encryption: the negotiation of
// messages 67 and 68, each cipher and chaining rule, the key the client makes from the seed,
// and a forged host public key.
#include "gateway_client.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>

using namespace vek::test;

namespace {

constexpr std::uint16_t kSeed = 12345;
constexpr std::uint16_t kSharedBitOffset = 133; // the documented default of both ends

std::vector<std::uint8_t> Request(std::uint16_t code, std::size_t length)
{
    std::vector<std::uint8_t> m(length, 0);
    m[0] = 'K';
    m[1] = 'V';
    m[2] = static_cast<std::uint8_t>(code >> 8);
    m[3] = static_cast<std::uint8_t>(code);
    return m;
}

// Sends one message and returns the reply, both in the form the caller sees.
std::vector<std::uint8_t> Exchange(int h, const std::vector<std::uint8_t>& message)
{
    EXPECT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
    Wait(h);
    EXPECT_EQ(StatusOf(h).ecode, 0) << StatusOf(h).text;
    std::uint16_t got = 0;
    EXPECT_TRUE(VC_ByteReceived(h, &got));
    std::vector<std::uint8_t> back(got);
    if (got > 0) {
        EXPECT_TRUE(VC_Read(h, back.data(), 0, got));
    }
    return back;
}

std::uint16_t Word(const std::vector<std::uint8_t>& m, std::size_t at)
{
    return static_cast<std::uint16_t>(m.at(at) << 8 | m.at(at + 1));
}

std::string Fixture(int cipher, int keyLen, int publicLen, bool carry, const char* forge = "")
{
    return R"({"encryption": {"cipher": )" + std::to_string(cipher) + R"(, "key_len": )" +
           std::to_string(keyLen) + R"(, "public_key_len": )" + std::to_string(publicLen) +
           R"(, "carry_chain": )" + (carry ? "true" : "false") + R"(, "forge_public_key": ")" +
           forge + R"("}, "reverse_echo": true})";
}

// Runs messages 67 and 68 as the client program does; whether VC_SetPublicKey took the key.
bool Negotiate(int h, bool carry)
{
    VC_ReSetEncryption();
    auto m67 = Request(67, 24);
    m67[18] = kSeed >> 8;
    m67[19] = kSeed & 0xff;
    const auto r67 = Exchange(h, m67);
    EXPECT_EQ(r67.size(), 42u);
    TCryptParams params{};
    params.ParamVer = 10;
    params.Cipher = static_cast<std::uint16_t>(Word(r67, 22) - 1);
    params.ChainIV = carry ? 0 : 1;
    params.KeyLen = Word(r67, 24);
    params.PublicKeyLen = Word(r67, 26);
    EXPECT_TRUE(VC_InitEncryption(h, &params));
    if (params.PublicKeyLen == 0) {
        std::array<std::uint8_t, 32> key{};
        std::uint16_t state = kSeed;
        for (std::size_t i = 0; i < params.KeyLen; ++i)
            key[i] = static_cast<std::uint8_t>(UT_RandomInt(255, &state));
        return VC_SetLocalKey(h, key.data());
    }
    TKeyRef mine{};
    EXPECT_NE(VC_GetPublicKey(h, &mine), nullptr);
    auto m68 = Request(68, 86);
    std::copy_n(mine.Data, params.PublicKeyLen, m68.begin() + 22);
    auto r68 = Exchange(h, m68);
    EXPECT_EQ(r68.size(), 86u);
    TKeyRef host{0, r68.data() + 22};
    if (!VC_SetPublicKey(h, &host))
        return false;
    return VC_GenLocalKey(h, kSharedBitOffset);
}

TEST(EncryptionE2e, EveryCipherAndChainingRuleRoundTripsWithTheHost)
{
    struct Case {
        int cipher, keyLen, publicLen;
        bool carry;
    } cases[] = {
        {1, 8, 64, false},  {2, 16, 64, false}, {2, 24, 32, false}, {3, 16, 32, false},
        {3, 24, 64, false}, {3, 32, 64, false}, {1, 8, 32, true},   {2, 24, 64, true},
        {3, 32, 32, true},  {2, 16, 0, false},  {3, 32, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Fixture(c.cipher, c.keyLen, c.publicLen, c.carry));
        GatewaySim peer(Fixture(c.cipher, c.keyLen, c.publicLen, c.carry));
        const int h = OpenedTo(WriteIni(peer));
        ASSERT_GE(h, 0);
        ASSERT_TRUE(Negotiate(h, c.carry));
        // A body of one byte (no full block), the largest message, then one more to show
        // that both directions chain on as the host does.
        for (const std::size_t length : {23u, 16384u, 61u}) {
            auto message = Request(4376, length);
            for (std::size_t i = 22; i < length; ++i)
                message[i] = static_cast<std::uint8_t>(i * 7 + 3);
            auto reversed = message;
            std::reverse(reversed.begin() + 22, reversed.end());
            EXPECT_EQ(Exchange(h, message), reversed) << length;
        }
        VC_ReSetEncryption();
        Release(h);

        // The bodies travelled encrypted: no packet holds the start of a body in clear.
        for (const auto& packet : Sent(peer))
            EXPECT_EQ(Body(packet).find("9da4abb2b9c0c7ce"), std::string::npos) << Body(packet);
    }
}

TEST(EncryptionE2e, ForgedHostPublicKeyIsRefused)
{
    for (const char* forge : {"zero", "one", "minus_one"}) {
        for (const int publicLen : {64, 32}) {
            SCOPED_TRACE(std::string(forge) + " " + std::to_string(publicLen));
            GatewaySim peer(Fixture(3, 32, publicLen, false, forge));
            const int h = OpenedTo(WriteIni(peer));
            ASSERT_GE(h, 0);
            EXPECT_FALSE(Negotiate(h, false));
            // The library has no key, so it must not turn encryption on.
            EXPECT_FALSE(VC_GenLocalKey(h, kSharedBitOffset));
            Release(h);
        }
    }
}

// A site's own constants, set in the library's configuration and in the host alike.
TEST(EncryptionE2e, SiteConstantsFromTheConfigurationMatchTheHost)
{
    const std::string constants = R"("crypto_settings": {"generator": 5, )"
                                  R"("local_key_multiplier": 7, "local_key_modulus": 32719, )"
                                  R"("local_key_threshold": 30000})";
    for (const int publicLen : {64, 0}) {
        SCOPED_TRACE(publicLen);
        std::string fixture = Fixture(3, 16, publicLen, false);
        fixture.insert(fixture.size() - 1, ", " + constants);
        GatewaySim peer(fixture);
        const auto ini = WriteIni(peer);
        std::ofstream(ini, std::ios::app) << "[Encryption]\nDH_Generator=5\nLocalKeyMultiplier=7\n"
                                             "LocalKeyModulus=32719\nLocalKeyThreshold=30000\n";
        const int h = OpenedTo(ini);
        ASSERT_GE(h, 0);
        ASSERT_TRUE(Negotiate(h, false));
        auto message = Request(4376, 40);
        for (std::size_t i = 22; i < message.size(); ++i)
            message[i] = static_cast<std::uint8_t>(i);
        auto reversed = message;
        std::reverse(reversed.begin() + 22, reversed.end());
        EXPECT_EQ(Exchange(h, message), reversed);
        VC_ReSetEncryption();
        Release(h);
    }
    // Later connections of other tests read configurations without these values.
    const auto plain = WriteIniFor(testing::TempDir(), 1024, "", "plain.ini");
    const int h = ConnectTo(plain);
    if (h >= 0)
        Release(h);
}

} // namespace
