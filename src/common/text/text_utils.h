// Text and number helpers shared by the programs and the library: boolean switches, hexadecimal,
// fixed-width record fields, substring counts and the NUL-separated name lists of host replies.
#pragma once

#include "platform/text/text.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

using platform::SameText;
using platform::Trim;
using platform::UpperCase;

// The text cut to at most `maxBytes` bytes, never inside a UTF-8 sequence.
std::string CutText(std::string_view text, std::size_t maxBytes);

// A switch reads true for "YES", "Y", "ON", "TRUE" or "T" (trimmed, any case); anything else,
// a digit included, is false. Switches are written "TRUE" or "FALSE".
bool StrToBool(std::string_view text);
std::string BoolToStr(bool value);

// Hexadecimal digits in either case; any other character, or an empty text, gives 0. Digits past
// the width of the result are shifted out, as the value is accumulated left to right.
std::int64_t HexToInt(std::string_view text);

// `value` as exactly `digits` upper-case hexadecimal digits (1 to 12; the lowest digits are kept).
std::string IntToHexN(std::uint64_t value, int digits);

// Writes `lastIndex + 1` bytes into a fixed-width host record field: the text, cut to fit, then
// `pad`. Nothing is written when the field is smaller than that (a caller's sizing error).
void StrToFixed(std::string_view text, std::span<char> field, int lastIndex, char pad);

// Number of places where `part` occurs; overlapping finds count ("aaa" holds "aa" twice). An
// empty part occurs nowhere.
int CountOccurrences(std::string_view text, std::string_view part);

// The NUL-terminated strings that follow one another in a host reply's buffer (callers pass the
// reply's name count less one as `lastIndex`). At most `lastIndex + 1` strings are taken and only
// the first `bufferSize` bytes are read, never more than `buffer` holds. A string without its NUL
// inside those bytes ends the list and is not taken, so a cut-off name never comes back shortened.
std::vector<std::string> MultiSzToStrings(std::span<const char> buffer, int lastIndex,
                                          int bufferSize);

// "group,user" with both parts whole numbers 0..255 (an optional '+' sign; no '-').
bool IsNumericUserId(std::string_view text);

// The text with its first `n` characters upper-cased (n clamped to the text's length).
std::string UpperCaseLeft(std::string_view text, int n);

// Host message buffers are sized as the largest of this, the request record and the reply record.
constexpr int MinMsgBufferSize()
{
    return 1024;
}

} // namespace vek::common
