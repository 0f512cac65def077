// Windows-1252 and UTF-8; see windows_1252.h.
#include "client/session/export/windows_1252.h"

#include <array>

namespace vek::session {
namespace {

// The characters of 0x80 to 0x9F, the only bytes whose character is not their own number.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char32_t Cp1252Character(unsigned char byte)
{
    // Bytes 0x80 to 0x9F index the table from 0, so 0x85 takes entry 5. Every other byte is
    // returned as its own code point, so 0x41 gives U+0041.
    return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> Cp1252Byte(char32_t code)
{
    // Below 0x80 and from 0xA0 to 0xFF the byte is the code point itself. Any other code is
    // searched in the table, whose index plus 0x80 is the byte. A code found nowhere gives
    // nothing.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<unsigned char>(code);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == code)
            return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

} // namespace

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Step step = NextUtf8(utf8, at);
        // An invalid UTF-8 step and a character without a byte both end the whole conversion with
        // nothing, so no partial text is returned.
        const auto byte = step.valid ? Cp1252Byte(step.code) : std::nullopt;
        if (!byte)
            return std::nullopt;
        out += static_cast<char>(*byte);
        // Advances by the step's length, so a multi-byte sequence yields one output byte.
        at += step.length;
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // Each input byte becomes exactly one character, appended as its UTF-8 sequence.
    for (const char c : bytes)
        platform::AppendUtf8(out, Cp1252Character(static_cast<unsigned char>(c)));
    return out;
}

} // namespace vek::session
