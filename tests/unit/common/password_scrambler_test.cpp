// The legacy scrambled password form, kept to migrate stored values once.
#include "common/password/password_scrambler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::common;

TEST(Scrambler, RoundTripsWhatItAccepts)
{
    for (const std::string password : {"", "a", "secret", "Pa$$w0rd", "12345678", " x y "}) {
        std::string s = password;
        ASSERT_TRUE(ScramblePassword(s)) << password;
        EXPECT_TRUE(IsScrambledPassword(s)) << s;
        for (const char c : s)
            EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << s;
        UnscramblePassword(s);
        EXPECT_EQ(s, password);
    }
}

TEST(Scrambler, SamePasswordTwiceGivesDifferentForms)
{
    std::string a = "secret", b = "secret";
    ASSERT_TRUE(ScramblePassword(a));
    ASSERT_TRUE(ScramblePassword(b));
    EXPECT_NE(a, b);
}

TEST(Scrambler, RefusesWhatItCouldNotGiveBack)
{
    for (const std::string& password :
         std::vector<std::string>{"123456789", "caf\xc3\xa9", std::string(64, 'x')}) {
        std::string s = password;
        EXPECT_FALSE(ScramblePassword(s)) << password;
        EXPECT_EQ(s, password);
    }
}

TEST(Scrambler, DamagedFormsUnscrambleToSomethingWithoutFailing)
{
    // Bad digits read as 0; short or empty texts too. Whatever comes back is plain ASCII.
    for (const std::string& damaged :
         std::vector<std::string>{"", "12", "ZZZZZZZZZZZZZZZZZZZZZZZZ", std::string(24, '0'),
                                  std::string(40, 'F'), "not a scrambled password"}) {
        std::string s = damaged;
        UnscramblePassword(s);
        EXPECT_LE(s.size(), kScrambleMaxPassword);
        for (const char c : s)
            EXPECT_LT(static_cast<unsigned char>(c), 128);
    }
}

TEST(Scrambler, RecognisesOnlyTheExactForm)
{
    EXPECT_TRUE(IsScrambledPassword("0123456789ABCDEFabcdef01"));
    EXPECT_FALSE(IsScrambledPassword("0123456789ABCDEFabcdef0"));
    EXPECT_FALSE(IsScrambledPassword("0123456789ABCDEFabcdef012"));
    EXPECT_FALSE(IsScrambledPassword("0123456789ABCDEFabcdefG1"));
    EXPECT_FALSE(IsScrambledPassword(""));
}

} // namespace
