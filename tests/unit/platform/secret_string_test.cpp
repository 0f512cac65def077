// Secrets in memory: every buffer that held a secret is wiped, whole, before it is released,
// whichever way it goes (destruction, clear, a new value, a move onto it). The wipe observer
// reads each buffer while it is still owned, so nothing here reads freed memory.
#include "platform/secrets/secret_string.h"
#include "platform/secrets/wipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using vek::platform::SecretString;

struct Wipe {
    std::uintptr_t at;
    std::size_t size;
    bool zeroed;
};

class SecretStringTest : public testing::Test {
protected:
    SecretStringTest()
    {
        vek::platform::SetWipeObserverForTesting([this](std::span<const std::byte> wiped) {
            wipes_.push_back({reinterpret_cast<std::uintptr_t>(wiped.data()), wiped.size(),
                              std::all_of(wiped.begin(), wiped.end(),
                                          [](std::byte b) { return b == std::byte{0}; })});
        });
    }
    ~SecretStringTest() override { vek::platform::SetWipeObserverForTesting({}); }

    static std::uintptr_t Address(const SecretString& s)
    {
        return reinterpret_cast<std::uintptr_t>(s.View().data());
    }
    // The one wipe expected of a buffer: where it was, the secret and its NUL, all zero.
    void ExpectWiped(const Wipe& w, std::uintptr_t at, std::size_t secretSize)
    {
        EXPECT_EQ(w.at, at);
        EXPECT_EQ(w.size, secretSize + 1);
        EXPECT_TRUE(w.zeroed);
    }

    // Holds `text` as a secret, checks it is there unwiped, and lets it go: where its buffer was.
    std::uintptr_t ReleasedSecretAt(std::string_view text)
    {
        const SecretString secret(text);
        EXPECT_EQ(secret.View(), text);
        EXPECT_TRUE(wipes_.empty());
        return Address(secret);
    }

    std::vector<Wipe> wipes_;
};

TEST_F(SecretStringTest, DestructionWipesTheWholeBuffer)
{
    using namespace std::string_view_literals;
    for (const auto text : {"hunter2"sv, ""sv, "with\0NUL and a long tail of 40 characters"sv}) {
        SCOPED_TRACE(text);
        wipes_.clear();
        const auto at = ReleasedSecretAt(text);
        ASSERT_EQ(wipes_.size(), 1u);
        ExpectWiped(wipes_[0], at, text.size());
    }
}

TEST_F(SecretStringTest, ClearAndANewValueWipeTheOldBuffer)
{
    SecretString secret("first secret");
    const auto first = Address(secret);
    secret.Assign("second");
    ASSERT_EQ(wipes_.size(), 1u);
    ExpectWiped(wipes_[0], first, 12);
    EXPECT_EQ(secret.View(), "second");

    const auto second = Address(secret);
    secret.Clear();
    ASSERT_EQ(wipes_.size(), 2u);
    ExpectWiped(wipes_[1], second, 6);
    EXPECT_TRUE(secret.empty());
    secret.Clear(); // nothing is left to wipe
    EXPECT_EQ(wipes_.size(), 2u);
}

TEST_F(SecretStringTest, AMovedSecretIsWipedOnceWhereItEnds)
{
    std::uintptr_t at = 0;
    {
        SecretString source("moved");
        at = Address(source);
        SecretString target(std::move(source));
        EXPECT_EQ(Address(target), at); // the buffer moves; no copy is made
        EXPECT_TRUE(source.empty());
        EXPECT_TRUE(wipes_.empty());
    }
    ASSERT_EQ(wipes_.size(), 1u);
    ExpectWiped(wipes_[0], at, 5);
}

TEST_F(SecretStringTest, MovingOntoASecretWipesWhatItHeld)
{
    SecretString target("old value");
    const auto old = Address(target);
    SecretString source("new");
    target = std::move(source);
    ASSERT_EQ(wipes_.size(), 1u);
    ExpectWiped(wipes_[0], old, 9);
    EXPECT_EQ(target.View(), "new");
}

TEST_F(SecretStringTest, ASecretThatNeverHeldABufferWipesNothing)
{
    {
        const SecretString none;
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(none.View(), "");
    }
    EXPECT_TRUE(wipes_.empty());
}

TEST_F(SecretStringTest, WipeSecretZeroesExactlyTheBytesItIsGiven)
{
    std::array<char, 8> buffer{'k', 'e', 'y', '1', '2', '3', '4', '5'};
    vek::platform::WipeSecret(buffer.data() + 1, 5);
    EXPECT_EQ(buffer, (std::array<char, 8>{'k', 0, 0, 0, 0, 0, '4', '5'}));
    ASSERT_EQ(wipes_.size(), 1u);
    EXPECT_EQ(wipes_[0].at, reinterpret_cast<std::uintptr_t>(buffer.data() + 1));
    EXPECT_EQ(wipes_[0].size, 5u);
}

} // namespace
