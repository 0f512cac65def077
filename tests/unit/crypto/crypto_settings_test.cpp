// The encryption constants: the default group is what it claims to be, and the setter takes
// only usable values.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "crypto/crypto_settings.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/bn.h>

namespace {

using namespace vek::crypto;

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

// p and (p - 1) / 2 are prime and 2 has order (p - 1) / 2.
TEST(DefaultGroup, IsASafePrimeWithGeneratorTwo)
{
    // BN_bin2bn reads the bytes most significant first; because p is odd, shifting right by one
    // gives q = (p - 1) / 2.
    BnPtr p(BN_bin2bn(kDefaultPrime.data(), kDefaultPrime.size(), nullptr), &BN_free);
    BnPtr q(BN_dup(p.get()), &BN_free);
    ASSERT_TRUE(BN_rshift1(q.get(), q.get()));
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_new(), &BN_CTX_free);
    EXPECT_EQ(BN_num_bits(p.get()), 512);
    // BN_check_prime returns 1 for a probable prime.
    EXPECT_EQ(BN_check_prime(p.get(), ctx.get(), nullptr), 1);
    EXPECT_EQ(BN_check_prime(q.get(), ctx.get(), nullptr), 1);
    BnPtr g(BN_new(), &BN_free);
    BnPtr r(BN_new(), &BN_free);
    BN_set_word(g.get(), CryptoSettings{}.Generator);
    // Since q is prime, g^q = 1 mod p leaves g an order of 1 or q, and g is not 1, so its order is
    // q.
    ASSERT_TRUE(BN_mod_exp(r.get(), g.get(), q.get(), p.get(), ctx.get()));
    EXPECT_TRUE(BN_is_one(r.get()));
}

TEST(CryptoSettingsCheck, DefaultsAreUsable)
{
    EXPECT_EQ(CheckCryptoSettings(CryptoSettings{}), std::nullopt);
}

struct BadCase {
    const char* What;
    // Spoil changes one field of the default settings into a value that CheckCryptoSettings must
    // refuse.
    std::function<void(CryptoSettings&)> Spoil;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.What;
}

class CryptoSettingsRefused : public testing::TestWithParam<BadCase> {};

TEST_P(CryptoSettingsRefused, SetterKeepsTheSettingsInForce)
{
    // The settings in force are shared state, so this snapshot shows that a refused
    // SetCryptoSettings changed nothing; the reason it reports must match the one from
    // CheckCryptoSettings.
    const CryptoSettings before = CryptoSettingsInForce();
    CryptoSettings s;
    GetParam().Spoil(s);
    ASSERT_TRUE(CheckCryptoSettings(s).has_value());
    std::string why;
    EXPECT_FALSE(SetCryptoSettings(s, &why));
    EXPECT_EQ(why, *CheckCryptoSettings(s));
    EXPECT_EQ(CryptoSettingsInForce(), before);
}

// Prime is indexed most significant byte first: 0x7f at [0] clears the top bit, so p falls below
// 512 bits, and 0x6e at [63] makes it even.
INSTANTIATE_TEST_SUITE_P(
    Rules, CryptoSettingsRefused,
    testing::Values(
        BadCase{"prime below 512 bits", [](auto& s) { s.Prime[0] = 0x7f; }},
        BadCase{"even prime", [](auto& s) { s.Prime[63] = 0x6e; }},
        BadCase{"generator 0", [](auto& s) { s.Generator = 0; }},
        BadCase{"generator 1", [](auto& s) { s.Generator = 1; }},
        BadCase{"modulus 1", [](auto& s) { s.LocalKeyModulus = 1; }},
        BadCase{"modulus 2^15", [](auto& s) { s.LocalKeyModulus = 32768; }},
        BadCase{"multiplier 1", [](auto& s) { s.LocalKeyMultiplier = 1; }},
        BadCase{"multiplier = modulus", [](auto& s) { s.LocalKeyMultiplier = s.LocalKeyModulus; }},
        BadCase{"threshold = modulus", [](auto& s) { s.LocalKeyThreshold = s.LocalKeyModulus; }}));

TEST(CryptoSettingsSet, UsableSettingsComeIntoForce)
{
    const CryptoSettings before = CryptoSettingsInForce();
    CryptoSettings s;
    s.SharedBitOffset = 7;
    s.LocalKeyModulus = 30011;
    s.LocalKeyMultiplier = 3;
    s.LocalKeyThreshold = 0;
    EXPECT_TRUE(SetCryptoSettings(s));
    EXPECT_EQ(CryptoSettingsInForce(), s);
    // Restores the earlier settings so that later tests start from the same shared state.
    EXPECT_TRUE(SetCryptoSettings(before));
}

} // namespace
