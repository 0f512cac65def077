// Syntax checks of IPv4 addresses, process names and user names.
#include "comm/util/checks.h"

#include "platform/text/text.h"

#include <cstring>
#include <string_view>

namespace vek::comm {
namespace {

using platform::IsAlnum;
using platform::IsAlpha;
using platform::IsDigit;

// A name of 1 to maxLen letters or digits beginning with a letter, taken from the front of text.
bool TakeName(std::string_view& text, std::size_t maxLen)
{
    if (text.empty() || !IsAlpha(text.front()))
        return false;
    std::size_t n = 1;
    while (n < text.size() && IsAlnum(text[n]))
        ++n;
    if (n > maxLen)
        return false;
    text.remove_prefix(n);
    return true;
}

} // namespace

bool CheckIPAddr(const char* text)
{
    if (!text)
        return false;
    std::string_view s(text);
    // Leading spaces are part of the syntax, not a trim: a tab or other control character makes
    // the text no address.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (s.empty() || s.front() != '.')
                return false;
            s.remove_prefix(1);
        }
        std::size_t n = 0;
        int value = 0;
        while (n < s.size() && IsDigit(s[n])) {
            value = value * 10 + (s[n] - '0');
            ++n;
        }
        if (n < 1 || n > 3 || value > 255)
            return false;
        s.remove_prefix(n);
    }
    return s.empty();
}

bool CheckProcess(const char* text)
{
    if (!text || strnlen(text, 60) > 59)
        return false;
    std::string_view s(text);
    if (!s.empty() && s.front() == '\\') {
        s.remove_prefix(1);
        if (!TakeName(s, 7) || s.empty() || s.front() != '.')
            return false;
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() != '$')
        return false;
    s.remove_prefix(1);
    if (!TakeName(s, 5))
        return false;
    if (!s.empty() && s.front() == ':') {
        s.remove_prefix(1);
        if (s.empty())
            return false;
        while (!s.empty() && IsDigit(s.front()))
            s.remove_prefix(1);
    }
    return s.empty();
}

bool CheckUserName(const char* text)
{
    if (!text)
        return false;
    std::string_view s(text, strnlen(text, 29));
    if (!TakeName(s, 8) || s.empty() || s.front() != '.')
        return false;
    s.remove_prefix(1);
    return TakeName(s, 8) && s.empty();
}

} // namespace vek::comm
