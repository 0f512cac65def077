// Kernel randomness: a whole buffer is filled, and the uniform draw stays in its range.
#include "platform/secrets/secure_random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using namespace vek::platform;

TEST(SecureRandom, FillsTheWholeBuffer)
{
    // Larger than one getrandom call is sure to return, so the loop over short reads runs.
    std::vector<std::byte> buffer(64 * 1024);
    ASSERT_TRUE(TryFillSecureRandom(buffer));
    // Each 256-byte stretch still all zero would have a chance of 2^-2048.
    for (std::size_t at = 0; at < buffer.size(); at += 256)
        EXPECT_TRUE(std::any_of(buffer.begin() + at, buffer.begin() + at + 256,
                                [](std::byte b) { return b != std::byte{0}; }))
            << "at " << at;
    EXPECT_TRUE(TryFillSecureRandom({}));
}

TEST(SecureRandom, BelowStaysInItsRangeAndReachesAllOfIt)
{
    SecureRandom random;
    EXPECT_EQ(random.Below(1), 0u);
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 500; ++i) {
        const auto v = random.Below(7);
        ASSERT_LT(v, 7u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 0; i < 100; ++i)
        ASSERT_LT(random.Below(0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_THROW(random.Below(0), std::invalid_argument);
}

} // namespace
