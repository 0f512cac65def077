// ASCII text basics; see text.h.
#include "platform/text/text.h"

#include <algorithm>

namespace vek::platform {

bool IsBlank(char c)
{
    // The cast makes bytes 0x80 and above, which UTF-8 text uses for every character beyond ASCII,
    // count as not blank even where char is signed; read as signed they would be negative and pass
    // the test.
    return static_cast<unsigned char>(c) <= ' ';
}

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAlpha(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimView(std::string_view text, std::string_view blanks)
{
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    // When every character is a blank, find_first_not_of gives npos and the result is empty;
    // otherwise find_last_not_of finds at least that same character. For "  ab " with blanks " ":
    // first 2, last 3, so substr(2, 2) is "ab".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string Trim(std::string_view text)
{
    return std::string(TrimView(text));
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    // The sizes are compared first, so the one-range form of std::equal never reads past the end
    // of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperAscii(x) == UpperAscii(y);
           });
}

} // namespace vek::platform
