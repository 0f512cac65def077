// The shared ASCII text basics: which characters are blanks, trimming with the common and with a
// format's own blank set, and case without a locale.
#include "platform/text/text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;
using namespace vek::platform;

TEST(Trim, RemovesSpacesAndControlCharactersAtBothEndsOnly)
{
    struct Case {
        std::string in;
        std::string out;
    };
    for (const Case& c : {Case{"  name ", "name"}, Case{"\t\r\nname\x1b", "name"},
                          Case{"\0name\0"s, "name"}, Case{"a b", "a b"},
                          Case{"\x7f"
                               "a",
                               "\x7f"
                               "a"},
                          Case{"\xc3\xa9 ", "\xc3\xa9"}, Case{" \t ", ""}, Case{"", ""}}) {
        EXPECT_EQ(Trim(c.in), c.out) << c.in;
        EXPECT_EQ(TrimView(c.in), c.out) << c.in;
    }
}

TEST(Trim, TheViewLiesInsideTheText)
{
    const std::string text = " \x01value\x02 ";
    const auto view = TrimView(text);
    EXPECT_EQ(view, "value");
    EXPECT_EQ(view.data(), text.data() + 2);
}

TEST(Trim, ACallersOwnBlankSetKeepsOtherControlCharacters)
{
    EXPECT_EQ(TrimView(" \t\x01value\x1b\f ", " \t\f"), "\x01value\x1b");
    EXPECT_EQ(TrimView(" \t ", " \t"), "");
    EXPECT_EQ(TrimView("", " "), "");
}

TEST(CharacterClasses, AsciiLettersAndDigitsOnly)
{
    // The neighbours of each range, and letters beyond ASCII (Latin-1 and a UTF-8 lead byte).
    for (const char c : {'A', 'Z', 'a', 'z', 'm'})
        EXPECT_TRUE(IsAlpha(c) && IsAlnum(c) && !IsDigit(c)) << c;
    for (const char c : {'0', '9'})
        EXPECT_TRUE(IsDigit(c) && IsAlnum(c) && !IsAlpha(c)) << c;
    for (const char c : {'@', '[', '`', '{', '/', ':', '_', ' ', '\0', '\xE9', '\xC3'})
        EXPECT_FALSE(IsAlnum(c) || IsAlpha(c) || IsDigit(c)) << int(c);
    for (const char c : {' ', '\0', '\t', '\x1f'})
        EXPECT_TRUE(IsBlank(c)) << int(c);
    for (const char c : {'!', '\x7f', '\xA0'})
        EXPECT_FALSE(IsBlank(c)) << int(c);
}

TEST(Case, OnlyAsciiLettersChange)
{
    EXPECT_EQ(UpperCase("Super.user-1_\xc3\xa9z"), "SUPER.USER-1_\xc3\xa9Z");
    EXPECT_EQ(UpperAscii('`'), '`');
    EXPECT_EQ(UpperAscii('{'), '{');
    EXPECT_TRUE(SameText("Orvalent Inc.", "ORVALENT inc."));
    EXPECT_FALSE(SameText("abc", "abd"));
    EXPECT_FALSE(SameText("abc", "abc "));
    EXPECT_FALSE(SameText("\xc3\xa9", "\xc3\x89")); // letters beyond ASCII keep their case
    EXPECT_FALSE(SameText("@", "`"));               // 0x40 and 0x60 differ by the case bit only
}

} // namespace
