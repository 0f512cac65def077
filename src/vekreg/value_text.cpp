// Values as vekreg shows and takes them; see value_text.h.
#include "vekreg/value_text.h"

#include <charconv>

namespace vek::vekreg {
namespace {

// Every hex digit shown is lower case; ParseHexBytes takes either case, as from_chars does.
constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexByte(std::string& out, std::uint8_t byte)
{
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ':';
}

// The output always has eight hex digits, from the high byte down: 255 gives "255 (0x000000ff)".
std::string DwordText(std::uint32_t number)
{
    std::string hex;
    for (int shift = 24; shift >= 0; shift -= 8)
        AppendHexByte(hex, static_cast<std::uint8_t>(number >> shift));
    return std::to_string(number) + " (0x" + hex + ")";
}

// A text as it is or escaped; a dword as its number; other data as at most `maxBytes` hex bytes.
std::string Render(const platform::RegValue& value, bool escape, std::size_t maxBytes)
{
    if (value.type == platform::kRegText) {
        const std::string_view text(reinterpret_cast<const char*>(value.data.data()),
                                    value.data.size());
        return escape ? Printable(text) : std::string(text);
    }
    // A value for which DwordOf gives no number is shown as hex bytes, like any other type.
    if (const auto number = platform::DwordOf(value))
        return DwordText(*number);
    if (value.data.size() <= maxBytes)
        return HexBytes(value.data);
    // 20 bytes with maxBytes 16 show the first 16 pairs, then " ... (20 bytes)".
    return HexBytes(std::span(value.data).first(maxBytes)) + " ... (" +
           std::to_string(value.data.size()) + " bytes)";
}

} // namespace

std::string TypeName(std::uint32_t type)
{
    switch (type) {
    case platform::kRegText:
        return "text";
    case platform::kRegBinary:
        return "binary";
    case platform::kRegDword:
        return "dword";
    default:
        return "type " + std::to_string(type);
    }
}

std::string HexBytes(std::span<const std::uint8_t> bytes)
{
    std::string out;
    for (const std::uint8_t b : bytes) {
        if (!out.empty())
            out += ' ';
        AppendHexByte(out, b);
    }
    return out;
}

std::string DataText(const platform::RegValue& value)
{
    // Here maxBytes is the full size, so get never cuts binary data, and it shows text without
    // escapes.
    return Render(value, false, value.data.size());
}

std::string DataLine(const platform::RegValue& value, std::size_t maxBytes)
{
    return Render(value, true, maxBytes);
}

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass through, so UTF-8 names stay readable. Only control bytes
        // below 0x20 and DEL are escaped; 0x1B, for example, gives \x1b.
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            AppendHexByte(out, u);
        }
    }
    return out;
}

std::optional<std::uint32_t> ParseDword(std::string_view text)
{
    int base = 10;
    // Only a 0x or 0X prefix switches to base 16; "0x" alone leaves an empty text, which
    // from_chars does not take.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // from_chars takes neither blanks nor a sign for an unsigned number, and no "0x" itself.
    std::uint32_t number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // Both checks are needed. from_chars stops at the first character that is not a digit, so
    // without the end test "12ab" would give 12. An error code comes back for values over
    // 4294967295.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    std::size_t i = 0;
    while (i < text.size()) {
        // Separators may stand anywhere and repeat: "01 a0", "01,a0" and "01::a0" each give two
        // bytes.
        if (IsSeparator(text[i])) {
            ++i;
            continue;
        }
        // Exactly two digits: from_chars takes neither a sign nor blanks for an unsigned number.
        const std::string_view pair = text.substr(i, 2);
        std::uint8_t byte = 0;
        const auto [end, ec] = std::from_chars(pair.data(), pair.data() + pair.size(), byte, 16);
        // Digits must come in pairs with nothing between them. In "1 2" the pair "1 " reads one
        // digit and fails the end test, and a lone digit at the end fails the size test.
        if (pair.size() != 2 || ec != std::errc() || end != pair.data() + 2)
            return std::nullopt;
        bytes.push_back(byte);
        i += 2;
    }
    return bytes;
}

} // namespace vek::vekreg
