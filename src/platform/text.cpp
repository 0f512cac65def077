// ASCII text basics; see text.h.
#include "platform/text.h"

#include <algorithm>

namespace vek::platform {

bool IsBlank(char c)
{
    // The cast to unsigned makes bytes from 0x80 up non-blank, while NUL, the control bytes and
    // space are blank.
    return static_cast<unsigned char>(c) <= ' ';
}

char UpperAscii(char c)
{
    // Only 'a' to 'z' change; every other byte, including each byte of UTF-8 sequences, is
    // returned unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string UpperCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
    return out;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Lengths are compared first, so "wal" and "WAL" match but "wal " does not.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperAscii(x) == UpperAscii(y);
           });
}

} // namespace vek::platform
