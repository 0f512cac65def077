// The number and hexadecimal-byte parsers at their bounds, and the readable forms of each type.
#include "vekreg/value_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::vekreg;
using vek::platform::RegValue;
using Bytes = std::vector<std::uint8_t>;

// Suites carry the program's name as it is spelled, so that `ctest -R vekreg` picks them.

TEST(vekregParseDword, TakesWholeNumbersUpTo32BitsAndNothingElse)
{
    // Each row pairs an input with its expected result, and nullopt means the text is refused.
    // "4294967296" is one past the 32-bit maximum, and "0x00000000ff" shows that leading zeros
    // after the prefix do not count against the width. Signs, spaces, exponents and bare hex
    // digits such as "ff" are all refused.
    const struct {
        const char* text;
        std::optional<std::uint32_t> number;
    } cases[] = {
        {"0", 0u},
        {"21", 21u},
        {"00021", 21u},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0x0", 0u},
        {"0X1f", 31u},
        {"0xFFFFFFFF", 0xFFFFFFFFu},
        {"0x00000000ff", 255u},
        {"0x100000000", std::nullopt},
        {"0x", std::nullopt},
        {"0x-1", std::nullopt},
        {"0x0x1", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"ff", std::nullopt},
        {"12abc", std::nullopt},
    };
    // The quoted text in the message names the failing row, since every row fails on this same
    // line.
    for (const auto& c : cases)
        EXPECT_EQ(ParseDword(c.text), c.number) << '"' << c.text << '"';
}

TEST(vekregParseHexBytes, TakesPairsWithOptionalSeparatorsBetweenThem)
{
    // Blank input yields an empty vector rather than nullopt. A separator may sit between pairs
    // but never inside one ("0 1"). Space, tab, colon and comma are accepted as separators, while
    // "-" and a newline are not, and the "0x" prefix is refused.
    const struct {
        const char* text;
        std::optional<Bytes> bytes;
    } cases[] = {
        {"", Bytes{}},
        {"  ", Bytes{}},
        {"00", Bytes{0x00}},
        {"0102ff", Bytes{0x01, 0x02, 0xFF}},
        {"01 02 FF", Bytes{0x01, 0x02, 0xFF}},
        {"01:02,03\t04", Bytes{1, 2, 3, 4}},
        {" aB ", Bytes{0xAB}},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"01 0", std::nullopt},
        {"0 1", std::nullopt},
        {"0g", std::nullopt},
        {"g0", std::nullopt},
        {"0x01", std::nullopt},
        {"01-02", std::nullopt},
        {"01\n02", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexBytes(c.text), c.bytes) << '"' << c.text << '"';
}

TEST(vekregDataText, ShowsEachTypeReadably)
{
    // Type 1 shows as text and type 4 as a number when it has exactly four little-endian bytes, so
    // {0x15, 0, 0, 0} gives 21 (0x00000015). Other types and sizes show as hex bytes. The listing
    // form escapes control characters, and with a limit of 4 it keeps four bytes of a five-byte
    // value and adds the total count.
    const struct {
        RegValue value;
        const char* data; // as `get` shows it
        const char* line; // as a listing shows it, binary cut after 4 bytes
    } cases[] = {
        {{"t", 1, {'a', '\n', 'b', 0x1B}}, "a\nb\x1b", "a\\nb\\x1b"},
        {{"t", 1, {}}, "", ""},
        {{"d", 4, {0x15, 0, 0, 0}}, "21 (0x00000015)", "21 (0x00000015)"},
        {{"d", 4, {0xFF, 0xFF, 0xFF, 0xFF}}, "4294967295 (0xffffffff)", "4294967295 (0xffffffff)"},
        {{"d", 4, {0x01, 0x02, 0x03}}, "01 02 03", "01 02 03"}, // not a number: its bytes
        {{"d", 4, {1, 2, 3, 4, 5}}, "01 02 03 04 05", "01 02 03 04 ... (5 bytes)"},
        {{"b", 3, {0x00, 0xA0, 0xFF}}, "00 a0 ff", "00 a0 ff"},
        {{"b", 3, {}}, "", ""},
        {{"b", 3, {1, 2, 3, 4}}, "01 02 03 04", "01 02 03 04"},
        {{"b", 3, {1, 2, 3, 4, 5}}, "01 02 03 04 05", "01 02 03 04 ... (5 bytes)"},
        {{"o", 7, {'x', 0}}, "78 00", "78 00"},
    };
    for (const auto& c : cases) {
        // Each message adds the other expected form, so a failing row can be told from its
        // neighbours.
        EXPECT_EQ(DataText(c.value), c.data) << TypeName(c.value.type) << ' ' << c.line;
        EXPECT_EQ(DataLine(c.value, 4), c.line) << TypeName(c.value.type) << ' ' << c.data;
    }
    EXPECT_EQ(TypeName(1), "text");
    EXPECT_EQ(TypeName(3), "binary");
    EXPECT_EQ(TypeName(4), "dword");
    // Unnamed types fall back to "type" followed by the decimal number, across the full 32-bit
    // range.
    EXPECT_EQ(TypeName(0), "type 0");
    EXPECT_EQ(TypeName(0xFFFFFFFF), "type 4294967295");
}

} // namespace
