// Text and number helpers: switch texts, hexadecimal, record fields, counts, host name lists.
#include "common/text/text_utils.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vek::common;

// Surrounding whitespace and case are ignored, and only YES, Y, ON, TRUE and T are true; "1",
// extra words or inner spaces give false.
TEST(StrToBool, OnlyTheFiveWordsInAnyCaseAreTrue)
{
    for (const char* t : {"YES", "y", " on ", "True", "t", "\tTRUE\n"})
        EXPECT_TRUE(StrToBool(t)) << t;
    for (const char* t : {"1", "", "OFF", "NO", "false", "yes please", "T R U E"})
        EXPECT_FALSE(StrToBool(t)) << t;
    // BoolToStr writes upper-case words, and its TRUE reads back as true.
    EXPECT_EQ(BoolToStr(true), "TRUE");
    EXPECT_EQ(BoolToStr(false), "FALSE");
    EXPECT_TRUE(StrToBool(BoolToStr(true)));
}

// The limit is in bytes and the cut backs off to the start of a character: "ab" plus a two-byte
// letter cut at 3 gives "ab", and two three-byte euro signs cut at 5 give one.
TEST(CutText, NeverSplitsACharacter)
{
    EXPECT_EQ(CutText("abcdef", 4), "abcd");
    EXPECT_EQ(CutText("abc", 4), "abc");
    EXPECT_EQ(CutText("ab\xc3\xa9", 3), "ab"); // the two bytes of an accented letter
    EXPECT_EQ(CutText("ab\xc3\xa9", 4), "ab\xc3\xa9");
    EXPECT_EQ(CutText("\xe2\x82\xac\xe2\x82\xac", 5), "\xe2\x82\xac");
    EXPECT_EQ(CutText("abc", 0), "");
}

TEST(CutText, ABadByteIsACharacterOfItsOwn)
{
    // A byte of no valid sequence is one character, as wherever a text is counted: the cut keeps
    // it rather than backing off over it.
    EXPECT_EQ(CutText("\x80\x80\x80", 2), "\x80\x80");
    // \xe2 starts a three-byte sequence, but 'z' follows \x82, so \xe2 is a bad byte of its own
    // and a cut at 2 keeps it.
    EXPECT_EQ(CutText("a\xe2\x82z", 2), "a\xe2");
}

TEST(HexToInt, EitherCaseAndAnyBadCharacterGivesZero)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Any character outside 0-9, a-f and A-F, even a leading space or minus, makes the whole
    // result zero rather than a partial value; twelve F digits still fit.
    for (const Case& c :
         {Case{"0", 0}, Case{"ff", 255}, Case{"FF", 255}, Case{"1a2B", 0x1A2B}, Case{"", 0},
          Case{"12G4", 0}, Case{" 12", 0}, Case{"-1", 0}, Case{"FFFFFFFFFFFF", 0xFFFFFFFFFFFF}})
        EXPECT_EQ(HexToInt(c.text), c.value) << c.text;
}

TEST(IntToHexN, FixedUpperCaseDigits)
{
    // The width is exact: a narrow width keeps only the low digits, so 0x1234 at 2 gives "34".
    EXPECT_EQ(IntToHexN(0xAB, 2), "AB");
    EXPECT_EQ(IntToHexN(0xAB, 4), "00AB");
    EXPECT_EQ(IntToHexN(0x1234, 2), "34");
    // Widths above 12 are capped, so fourteen F digits asked for at 20 give the low twelve.
    EXPECT_EQ(IntToHexN(0xFFFFFFFFFFFFFF, 20), "FFFFFFFFFFFF"); // at most 12 digits
    EXPECT_EQ(HexToInt(IntToHexN(0xBEEF, 6)), 0xBEEF);
}

// StrToFixed writes width plus one bytes: "AB" at 3 fills four bytes as "AB  ", and "ABCDEFG" at 3
// keeps "ABCD"; bytes past that keep their '#'.
TEST(StrToFixed, PadsOrCutsToTheFieldWidth)
{
    std::array<char, 6> field;
    field.fill('#');
    StrToFixed("AB", field, 3, ' ');
    EXPECT_EQ(std::string(field.data(), 6), "AB  ##");
    StrToFixed("ABCDEFG", field, 3, '\0');
    EXPECT_EQ(std::string(field.data(), 6), std::string("ABCD##"));
    StrToFixed("", field, 1, '\0');
    EXPECT_EQ(std::string(field.data(), 6), std::string("\0\0CD##", 6));
    // A field narrower than the caller claims is left alone rather than overrun.
    StrToFixed("XYZ", field, 6, ' ');
    EXPECT_EQ(std::string(field.data(), 6), std::string("\0\0CD##", 6));
}

TEST(CountOccurrences, OverlappingFindsCount)
{
    EXPECT_EQ(CountOccurrences("2.3.0", "."), 2);
    // The search resumes one character after each find, so "aaa" holds "aa" at 0 and at 1; an
    // empty pattern counts nothing.
    EXPECT_EQ(CountOccurrences("aaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("abc", "x"), 0);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    EXPECT_EQ(CountOccurrences("", "a"), 0);
}

// The lowest int serves as a marker, never a real size, telling the test to pass the buffer's own
// length.
constexpr int kWhole = std::numeric_limits<int>::min();

struct MultiSzCase {
    const char* label;
    std::string buffer;
    // The index of the last string to take: 1 takes two strings.
    int lastIndex;
    int size; // as the caller passes it; kWhole for the buffer's own size
    std::vector<std::string> expected;
};

// Lets gtest name a failing case by its label instead of dumping its bytes.
void PrintTo(const MultiSzCase& c, std::ostream* os)
{
    *os << c.label;
}

class MultiSz : public testing::TestWithParam<MultiSzCase> {};

TEST_P(MultiSz, TakesOnlyCompleteStringsInsideTheBuffer)
{
    const auto& c = GetParam();
    // Exactly the bytes of the case, so the sanitizer catches any read past them.
    const std::vector<char> bytes(c.buffer.begin(), c.buffer.end());
    // Replaces the kWhole marker with the vector's length; every other size is passed as it
    // stands, even negative ones.
    const int size = c.size == kWhole ? static_cast<int>(bytes.size()) : c.size;
    EXPECT_EQ(MultiSzToStrings(bytes, c.lastIndex, size), c.expected);
}

using S = std::string;
// Only strings ending in a NUL inside both the given size and the buffer are taken: a size of 1000
// on three bytes still gives "A", a zero or negative size or index gives nothing, and empty
// strings between NULs count.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiSz,
    testing::Values(
        MultiSzCase{"three", S("\\A\0\\BB\0\\CCC\0", 12), 2, kWhole, {"\\A", "\\BB", "\\CCC"}},
        MultiSzCase{"count_limits", S("A\0B\0C\0", 6), 1, kWhole, {"A", "B"}},
        MultiSzCase{"count_too_high", S("A\0B\0", 4), 9, kWhole, {"A", "B"}},
        MultiSzCase{"unterminated_tail", S("A\0BC", 4), 5, kWhole, {"A"}},
        MultiSzCase{"no_terminator", S("ABCD", 4), 0, kWhole, {}},
        MultiSzCase{"size_shorter_than_buffer", S("A\0B\0C\0", 6), 5, 3, {"A"}},
        MultiSzCase{"size_beyond_buffer", S("A\0B", 3), 5, 1000, {"A"}},
        MultiSzCase{"empty_names_count", S("A\0\0B\0", 5), 5, kWhole, {"A", "", "B"}},
        MultiSzCase{"size_zero", S("A\0", 2), 3, 0, {}},
        MultiSzCase{"size_negative", S("A\0", 2), 3, -5, {}},
        MultiSzCase{"index_negative", S("A\0", 2), -1, kWhole, {}},
        MultiSzCase{"empty_buffer", S(), 3, 10, {}}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST(MultiSz, LargeReplyFilledToTheEnd)
{
    // A 24,025-byte reply of 8-character names, the last one cut off by the end of the reply.
    std::string buf;
    int names = 0;
    // Each name is "\SYS", four digits from 1000 to 9999 and a NUL, 9 bytes; 2669 names fill
    // 24,021 bytes, and the four bytes of "\CUT" make exactly 24,025.
    while (buf.size() + 9 <= 24025) {
        buf += "\\SYS" + std::to_string(1000 + names % 9000) + '\0';
        ++names;
    }
    buf += "\\CUT";
    const std::vector<char> bytes(buf.begin(), buf.end());
    // Asking for ten more names than exist still returns only the complete ones, dropping the
    // unterminated "\CUT".
    const auto list = MultiSzToStrings(bytes, names + 10, static_cast<int>(bytes.size()));
    ASSERT_EQ(static_cast<int>(list.size()), names);
    EXPECT_EQ(list.front(), "\\SYS1000");
}

TEST(IsNumericUserId, BothPartsWholeNumbersBelow256)
{
    // Each side is a whole number from 0 to 255, with a plus sign or leading zeros allowed; a
    // minus sign, even on zero, spaces, a missing side or a third part are refused.
    for (const char* t : {"255,255", "0,0", "8,1", "+1,+2", "007,010"})
        EXPECT_TRUE(IsNumericUserId(t)) << t;
    for (const char* t :
         {"256,1", "1,256", "12", "-1,5", "1,-0", ",1", "1,", "a,b", "1 ,2", "1,2,3", ""})
        EXPECT_FALSE(IsNumericUserId(t)) << t;
}

TEST(UpperCaseLeft, ClampsToTheTextLength)
{
    // Only the first n characters are upper-cased; n beyond the length covers the whole text, and
    // zero or negative changes nothing.
    EXPECT_EQ(UpperCaseLeft("super.user", 5), "SUPER.user");
    EXPECT_EQ(UpperCaseLeft("ab", 10), "AB");
    EXPECT_EQ(UpperCaseLeft("ab", 0), "ab");
    EXPECT_EQ(UpperCaseLeft("ab", -3), "ab");
}

} // namespace
