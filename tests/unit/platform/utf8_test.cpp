// The one walk through UTF-8 that every layer counts, cuts and writes characters with.
#include "platform/text/utf8.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

using vek::platform::AppendUtf8;
using vek::platform::IsUtf8;
using vek::platform::NextUtf8;
using vek::platform::Utf8CharacterCount;
using vek::platform::Utf8CutPoint;
using vek::platform::Utf8Length;
using vek::platform::WriteUtf8;

// A text and the number of characters the walk must count in it, with the reason for the case.
struct CountCase {
    std::string_view text;
    std::size_t characters;
    const char* why;
};

// Each byte that does not start a valid sequence counts as one character. So the overlong two-byte
// form counts 2, the surrogate's three bytes count 3, and the cut-short pair counts 2.
TEST(Utf8CharacterCount, ABadByteIsOneCharacter)
{
    const CountCase cases[] = {
        {"", 0, "empty"},
        {"R\xC3\xA9gion \xE2\x82\xAC", 8, "two and three bytes"},
        {"\xF0\x9F\x94\x91", 1, "four bytes"},
        {"Caf\xE9", 4, "a Latin-1 byte"},
        {"\x80\x80", 2, "stray continuation bytes"},
        {"\xE2\x82", 2, "a sequence cut short"},
        {"\xC0\x80", 2, "an overlong form"},
        {"\xED\xA0\x80", 3, "a surrogate"},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(Utf8CharacterCount(c.text), c.characters) << c.why;
}

// The expected cut is the longest prefix of at most maxBytes that ends on a character boundary.
struct CutCase {
    std::string_view text;
    std::size_t maxBytes;
    std::size_t cut;
    const char* why;
};

TEST(Utf8CutPoint, EndsBetweenTwoCharacters)
{
    // With two three-byte characters and maxBytes 5, the cut falls at 3. A four-byte first
    // character with maxBytes 3 leaves 0. Stray bytes are one-byte characters, so a cut may fall
    // between them.
    const CutCase cases[] = {
        {"abc", 5, 3, "the whole text fits"},
        {"abc", 0, 0, "nothing"},
        {"ab\xC3\xA9", 3, 2, "not inside the accented letter"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3, "not inside the second euro sign"},
        {"\xF0\x9F\x94\x91x", 3, 0, "not inside the only character"},
        {"\x80\x80\x80", 2, 2, "a stray byte is a character of its own"},
        {"a\xE2\x82z", 2, 2, "so is each byte of a sequence cut short"},
    };
    for (const CutCase& c : cases)
        EXPECT_EQ(Utf8CutPoint(c.text, c.maxBytes), c.cut) << c.why;
}

TEST(WriteUtf8, WritesWhatTheWalkReadsBack)
{
    // These are the code points on each side of the UTF-8 length steps (0x7F and 0x80, 0x7FF and
    // 0x800, 0xFFFF and 0x10000), plus the last code point 0x10FFFF. 0xD7FF and 0xE000 bound the
    // surrogate range, which is left out.
    for (const char32_t code : {U'\0', U'\x7F', U'\x80', U'\xFF', U'\x7FF', U'\x800', U'\xD7FF',
                                U'\xE000', U'\xFFFF', U'\x10000', U'\x10FFFF'}) {
        std::string written(4, '\xAA');
        const char* end = WriteUtf8(written.data(), code);
        const auto length = static_cast<std::size_t>(end - written.data());
        ASSERT_EQ(length, Utf8Length(code)) << static_cast<unsigned long>(code);
        written.resize(length);
        // Reading the written bytes back must give the same code point and length, and mark it
        // valid.
        const auto step = NextUtf8(written, 0);
        EXPECT_TRUE(step.valid);
        EXPECT_EQ(step.code, code);
        EXPECT_EQ(step.length, length);

        std::string appended = "x";
        // AppendUtf8 must add exactly the bytes that WriteUtf8 wrote.
        AppendUtf8(appended, code);
        EXPECT_EQ(appended, "x" + written);
        EXPECT_TRUE(IsUtf8(appended));
    }
}

} // namespace
