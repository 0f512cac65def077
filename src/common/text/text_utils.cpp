// Text and number helpers; see text_utils.h.
#include "common/text/text_utils.h"

#include "platform/text/utf8.h"

#include <algorithm>
#include <cstring>

namespace vek::common {

using platform::UpperAscii;

namespace {

// The value of one hex digit in either case, or -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whole number 0..255 with an optional '+'.
bool IsByteNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    // The loop stops as soon as the value passes 255, so long runs of digits cannot overflow;
    // leading zeros are allowed, e.g. "007" passes and "256" fails.
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        if (value > 255)
            return false;
    }
    return true;
}

} // namespace

std::string CutText(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, platform::Utf8CutPoint(text, maxBytes)));
}

bool StrToBool(std::string_view text)
{
    // The comparison ignores case and surrounding space; any other text, the empty one included,
    // is false.
    const std::string t = UpperCase(Trim(text));
    return t == "YES" || t == "Y" || t == "ON" || t == "TRUE" || t == "T";
}

std::string BoolToStr(bool value)
{
    return value ? "TRUE" : "FALSE";
}

// Any character that is not a hex digit, a sign or a "0x" prefix included, makes the whole result
// 0, and so does an empty text; e.g. "FF" gives 255. Beyond 16 digits, the high digits are shifted
// out.
std::int64_t HexToInt(std::string_view text)
{
    std::uint64_t value = 0;
    for (const char c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return 0;
        value = (value << 4) | static_cast<std::uint64_t>(d);
    }
    return static_cast<std::int64_t>(value);
}

std::string IntToHexN(std::uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The digit count is held to 1..12 and only the low 4 bits per digit are shown, e.g. 0x1234
    // with 2 digits gives "34".
    digits = std::clamp(digits, 1, 12);
    std::string out(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return out;
}

void StrToFixed(std::string_view text, std::span<char> field, int lastIndex, char pad)
{
    // Nothing is written unless lastIndex lies inside field.
    if (lastIndex < 0 || static_cast<std::size_t>(lastIndex) >= field.size())
        return;
    // Fills field[0..lastIndex] with text, cut to that width, and pads the rest with no
    // terminator, e.g. "ab" with lastIndex 3 and pad ' ' gives "ab  ".
    const auto width = static_cast<std::size_t>(lastIndex) + 1;
    const std::size_t n = std::min(width, text.size());
    std::memcpy(field.data(), text.data(), n);
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n),
              field.begin() + static_cast<std::ptrdiff_t>(width), pad);
}

int CountOccurrences(std::string_view text, std::string_view part)
{
    if (part.empty())
        return 0;
    int count = 0;
    // Searching again from pos + 1 counts overlapping matches, e.g. "aa" in "aaa" is counted
    // twice.
    for (auto pos = text.find(part); pos != std::string_view::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}

std::vector<std::string> MultiSzToStrings(std::span<const char> buffer, int lastIndex,
                                          int bufferSize)
{
    std::vector<std::string> out;
    // Reads NUL-terminated strings from the first bufferSize bytes, at most lastIndex + 1 of them.
    // Two NULs in a row give an empty entry, and a last string without its NUL is dropped.
    if (bufferSize <= 0 || lastIndex < 0)
        return out;
    const auto size = std::min(buffer.size(), static_cast<std::size_t>(bufferSize));
    const std::string_view data(buffer.data(), size);
    std::size_t pos = 0;
    for (int i = 0; i <= lastIndex && pos < size; ++i) {
        const auto end = data.find('\0', pos);
        if (end == std::string_view::npos)
            break;
        out.emplace_back(data.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

bool IsNumericUserId(std::string_view text)
{
    // The text is split at its first comma and each side must be 0..255, e.g. "12,+7" passes,
    // while "1,2,3" fails because its second part still holds a comma.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    return IsByteNumber(text.substr(0, comma)) && IsByteNumber(text.substr(comma + 1));
}

std::string UpperCaseLeft(std::string_view text, int n)
{
    std::string out(text);
    // Only the first n bytes go through UpperAscii: a negative n changes nothing, and an n past
    // the size covers the whole text.
    const auto count = std::min(out.size(), static_cast<std::size_t>(std::max(n, 0)));
    std::transform(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), out.begin(),
                   UpperAscii);
    return out;
}

} // namespace vek::common
