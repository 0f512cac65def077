// The local key-byte generator: the range of its results, its seed rules and that both ends
// get the same bytes from the same seed.
#include "crypto/local_key.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::crypto;

TEST(LocalKeyGenerator, EveryResultIsBelowTheRange)
{
    const CryptoSettings s;
    for (const std::uint16_t range : {1, 2, 255, 65535}) {
        for (std::uint32_t seed = 0; seed <= 0xffff; ++seed) {
            auto x = static_cast<std::uint16_t>(seed);
            ASSERT_LT(RandomInt(range, x, s), range) << "seed " << seed;
            ASSERT_LT(x, s.LocalKeyModulus);
        }
    }
}

TEST(LocalKeyGenerator, SeedRules)
{
    const CryptoSettings s;
    std::uint16_t zero = 0;
    std::uint16_t one = 1;
    EXPECT_EQ(RandomInt(255, zero, s), RandomInt(255, one, s));
    EXPECT_EQ(zero, one);
    EXPECT_EQ(one, s.LocalKeyMultiplier);

    // A new seed above the threshold is lowered by one.
    for (std::uint32_t seed = 1; seed < s.LocalKeyModulus; ++seed) {
        const std::uint32_t raw = seed * s.LocalKeyMultiplier % s.LocalKeyModulus;
        auto x = static_cast<std::uint16_t>(seed);
        const std::uint16_t r = RandomInt(10000, x, s);
        const std::uint32_t want = raw > s.LocalKeyThreshold ? raw - 1 : raw;
        ASSERT_EQ(x, want) << "seed " << seed;
        ASSERT_EQ(r, want * 10000 / s.LocalKeyModulus);
    }
}

TEST(LocalKeyGenerator, SameSeedSameKeyBytes)
{
    const CryptoSettings s;
    std::uint16_t a = 12345;
    std::uint16_t b = 12345;
    std::vector<std::uint16_t> ka;
    std::vector<std::uint16_t> kb;
    for (int i = 0; i < 32; ++i) {
        ka.push_back(RandomInt(255, a, s));
        kb.push_back(RandomInt(255, b, s));
    }
    EXPECT_EQ(ka, kb);
    EXPECT_NE(ka, std::vector<std::uint16_t>(32, ka[0]));
}

TEST(LocalKeyGenerator, StepFollowsTheConstantsAndReachesEveryByte)
{
    // A small modulus makes each step checkable by hand: 3 * 5 = 15 = 2 (mod 13), then
    // 2 * 5 = 10, above the threshold 9, lowered to 9; 9 * 5 = 45 = 6 (mod 13).
    CryptoSettings k;
    k.LocalKeyMultiplier = 5;
    k.LocalKeyModulus = 13;
    k.LocalKeyThreshold = 9;
    std::uint16_t s = 3;
    EXPECT_EQ(RandomInt(100, s, k), 100 * (2 * 10000 / 13) / 10000);
    EXPECT_EQ(s, 2);
    RandomInt(100, s, k);
    EXPECT_EQ(s, 9);
    RandomInt(100, s, k);
    EXPECT_EQ(s, 6);

    // With the defaults a session key can hold every byte value below the range.
    const CryptoSettings d;
    std::uint16_t state = 12345;
    std::vector<bool> seen(255);
    for (int i = 0; i < 40000; ++i)
        seen[RandomInt(255, state, d)] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 255);
}

TEST(LocalKeyGenerator, UnusableModulusGivesZeroAndKeepsTheSeed)
{
    CryptoSettings s;
    s.LocalKeyModulus = 0;
    std::uint16_t seed = 77;
    EXPECT_EQ(RandomInt(255, seed, s), 0);
    EXPECT_EQ(seed, 77);
}

} // namespace
