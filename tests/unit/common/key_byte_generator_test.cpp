// The local key-byte generator: range, seed rules and determinism (both ends of a connection
// must derive the same bytes from the same seed).
#include "common/key_byte_generator.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using namespace vek::common;

std::vector<int> Bytes(std::uint16_t seed, int count, const KeyByteConstants& k)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(NextScaled(255, seed, k));
    return out;
}

TEST(NextScaled, StaysInRangeAndVisitsItAll)
{
    std::uint16_t state = 12345;
    std::set<int> seen;
    for (int i = 0; i < 40000; ++i) {
        const int v = NextScaled(255, state);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 255);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 255u);
    for (const int limit : {1, 2, 7, 65535}) {
        std::uint16_t s = 99;
        for (int i = 0; i < 1000; ++i) {
            const int v = NextScaled(limit, s);
            ASSERT_TRUE(v >= 0 && v < limit) << limit;
        }
    }
}

TEST(NextScaled, SameSeedSameBytesAndZeroCountsAsOne)
{
    EXPECT_EQ(Bytes(4711, 32, kDefaultKeyByteConstants), Bytes(4711, 32, kDefaultKeyByteConstants));
    EXPECT_EQ(Bytes(0, 32, kDefaultKeyByteConstants), Bytes(1, 32, kDefaultKeyByteConstants));
    EXPECT_NE(Bytes(4711, 32, kDefaultKeyByteConstants), Bytes(4712, 32, kDefaultKeyByteConstants));
}

TEST(NextScaled, StepFollowsTheConstants)
{
    // A small modulus makes each step checkable by hand: 3 * 5 = 15 = 2 (mod 13), then
    // 2 * 5 = 10, above the threshold 9, lowered to 9; 9 * 5 = 45 = 6 (mod 13).
    const KeyByteConstants k{5, 13, 9};
    std::uint16_t s = 3;
    EXPECT_EQ(NextScaled(100, s, k), 100 * ((2 * 10000 / 13)) / 10000);
    EXPECT_EQ(s, 2);
    NextScaled(100, s, k);
    EXPECT_EQ(s, 9);
    NextScaled(100, s, k);
    EXPECT_EQ(s, 6);
}

TEST(NextScaled, UnusableModulusFallsBackToTheDefaults)
{
    EXPECT_EQ(Bytes(77, 16, KeyByteConstants{5, 0, 9}), Bytes(77, 16, kDefaultKeyByteConstants));
    EXPECT_EQ(Bytes(77, 16, KeyByteConstants{5, 40000, 9}),
              Bytes(77, 16, kDefaultKeyByteConstants));
}

} // namespace
