// The naming rule and the Guardian name checks; see setup_file_naming.h.
#include "xfr/setup_file_naming.h"

#include <cctype>
#include <limits>
#include <tuple>

namespace vek::xfr {
namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits only: a sign, blanks or a hexadecimal prefix never form a code.
int ReadCode(std::string_view ext)
{
    if (ext.empty())
        return 0;
    long long value = 0;
    for (const char c : ext) {
        if (!IsAsciiDigit(c))
            return 0;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

// A name part after its optional prefix character: a letter, then letters and digits, at most
// `limit` characters in all.
bool IsNamePart(std::string_view part, std::size_t limit)
{
    if (part.empty() || part.size() > limit || !IsAsciiLetter(part.front()))
        return false;
    for (const char c : part) {
        if (!IsAsciiLetter(c) && !IsAsciiDigit(c))
            return false;
    }
    return true;
}

} // namespace

SetupUpload ClassifySetupFile(std::string_view localName)
{
    SetupUpload up;
    up.localName = std::string(localName);
    const auto dot = localName.rfind('.');
    const std::string_view base =
        dot == std::string_view::npos ? localName : localName.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : localName.substr(dot + 1);
    up.code = localName.size() == 1 ? 0 : ReadCode(ext);
    up.guardianBase = std::string(base);
    up.ascii = up.code == kTextFileCode;
    up.guardianName = up.code == 0 ? up.guardianBase : up.guardianBase + "," + std::string(ext);
    up.nameValid = IsGuardianFilePart(up.guardianBase);
    return up;
}

bool IsGuardianFilePart(std::string_view part)
{
    return IsNamePart(part, 8);
}

bool IsGuardianSubvolume(std::string_view text)
{
    std::string_view rest = text;
    auto next = [&rest]() {
        const auto dot = rest.find('.');
        const std::string_view part = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        return std::pair{part, dot != std::string_view::npos};
    };
    auto [part, more] = next();
    if (!part.empty() && part.front() == '\\') {
        if (!more || !IsNamePart(part.substr(1), 7))
            return false;
        std::tie(part, more) = next();
    }
    if (!part.empty() && part.front() == '$') {
        if (!more || !IsNamePart(part.substr(1), 7))
            return false;
        std::tie(part, more) = next();
    }
    return !more && IsNamePart(part, 8);
}

bool HasControlCharacter(std::string_view text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

} // namespace vek::xfr
