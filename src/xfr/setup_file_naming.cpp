// The naming rule and the Guardian name checks; see setup_file_naming.h.
#include "xfr/setup_file_naming.h"

#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vek::xfr {
namespace {

constexpr std::size_t kGuardianPartLength = 8;

// Decimal digits only: a sign, blanks or a hexadecimal prefix never form a code.
int ReadCode(std::string_view ext)
{
    // No dot, or a name ending in a dot, leaves an empty extension and so code 0.
    if (ext.empty())
        return 0;
    long long value = 0;
    for (const char c : ext) {
        if (!common::IsDigit(c))
            return 0;
        value = value * 10 + (c - '0');
        // Checked after every digit, so the long long never exceeds INT_MAX*10+9 before the test.
        // "2147483648" gives 0, not a wrapped value.
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(value);
}

// A name part after its optional prefix character: a letter, then letters and digits, at most
// `limit` characters in all.
bool IsNamePart(std::string_view part, std::size_t limit)
{
    // The first character is tested here; the loop below then rechecks it together with the rest.
    if (part.empty() || part.size() > limit || !common::IsAlpha(part.front()))
        return false;
    for (const char c : part) {
        if (!common::IsAlpha(c) && !common::IsDigit(c))
            return false;
    }
    return true;
}

} // namespace

SetupUpload ClassifySetupFile(std::string_view localName)
{
    SetupUpload up;
    up.localName = std::string(localName);
    // Splits at the last dot only. "SETUP.TAR.101" gives base "SETUP.TAR" and code 101, and its
    // base then fails nameValid because of the dot.
    const auto dot = localName.rfind('.');
    const std::string_view base =
        dot == std::string_view::npos ? localName : localName.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : localName.substr(dot + 1);
    up.code = localName.size() == 1 ? 0 : ReadCode(ext);
    up.guardianBase = std::string(base);
    up.ascii = up.code == kTextFileCode;
    // "CONFIG.0101" gives code 101, ascii true and "CONFIG,0101". "DATA.txt" and "DATA.0" both
    // give code 0 and the name "DATA". A non-zero code means the extension is all digits.
    up.guardianName = up.code == 0 ? up.guardianBase : up.guardianBase + "," + std::string(ext);
    // Only the base is checked; the extension text reaches the name only as digits.
    up.nameValid = IsGuardianFilePart(up.guardianBase);
    return up;
}

bool IsGuardianFilePart(std::string_view part)
{
    return IsNamePart(part, kGuardianPartLength);
}

std::string GuardianFilePartProblem(std::string_view part)
{
    // Follows IsNamePart's checks in order and names the first that fails. The last return is left
    // for a later character that is neither letter nor digit.
    if (IsGuardianFilePart(part))
        return {};
    if (part.empty())
        return "it has no name before the extension";
    if (part.size() > kGuardianPartLength)
        return "its name is longer than 8 characters";
    if (!common::IsAlpha(part.front()))
        return "its name does not begin with a letter from A to Z";
    return "its name holds a character other than A to Z and 0 to 9";
}

bool IsGuardianSubvolume(std::string_view text)
{
    // The shared check lets blanks lead and trail; a CWD line must not carry them.
    return !text.empty() && !platform::IsBlank(text.front()) && !platform::IsBlank(text.back()) &&
           common::IsValidSubvolName(text, common::ONT_NetworkSpecific);
}

std::string GuardianSubvolumeProblem(std::string_view text)
{
    if (IsGuardianSubvolume(text))
        return {};
    if (text.empty())
        return "no subvolume is given";
    // Control characters and blanks are reported before the text is split, so they are named ahead
    // of any part problem.
    if (HasControlCharacter(text))
        return "it holds a control character";
    if (std::any_of(text.begin(), text.end(), platform::IsBlank))
        return "it holds a blank";
    std::vector<std::string_view> parts;
    // Splits at every dot and keeps empty pieces: "A..B" gives "A", "" and "B". With no dot, the
    // whole text is one part.
    for (std::size_t from = 0;;) {
        const std::size_t dot = text.find('.', from);
        parts.push_back(text.substr(from, dot == std::string_view::npos ? dot : dot - from));
        if (dot == std::string_view::npos)
            break;
        from = dot + 1;
    }
    if (parts.size() > 3)
        return "it has more parts than \\SYSTEM.$VOLUME.SUBVOL";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        const char lead = part.empty() ? '\0' : part.front();
        const char* kind = lead == '\\'  ? "system name"
                           : lead == '$' ? "volume name"
                                         : "subvolume name";
        const bool prefixed = lead == '\\' || lead == '$';
        const std::string_view name = prefixed ? part.substr(1) : part;
        const std::string named = std::string(kind) + " " + std::string(part);
        // An empty part or a lone prefix stops here; "$.SUB" gives "the volume name is empty".
        if (name.empty())
            return std::string("the ") + kind + " is empty";
        if (!common::IsAlpha(name.front()))
            return "the " + named + " does not begin with a letter from A to Z";
        if (!std::all_of(name.begin(), name.end(),
                         [](char c) { return common::IsAlpha(c) || common::IsDigit(c); }))
            return "the " + named + " holds a character other than A to Z and 0 to 9";
        // The length counts the prefix, so "$VOLUME12" (9 characters) is too long "counting its
        // $".
        if (part.size() > kGuardianPartLength)
            return "the " + named + " is longer than 8 characters" +
                   (prefixed ? std::string(" counting its ") + lead : std::string());
        // Position rules: a system part only first, a volume never last, a plain name only last.
        // "$VOL" alone fails as a volume with no subvolume.
        if (lead == '\\' && i != 0)
            return "the system name " + std::string(part) + " is not its first part";
        if (lead == '$' && last)
            return "the volume " + std::string(part) + " has no subvolume after it";
        if (!prefixed && !last)
            return "the subvolume name " + std::string(part) + " is not its last part";
    }
    // Reached when every part passes these checks yet IsGuardianSubvolume still rejected the text.
    return "it is not of the form \\SYSTEM.$VOLUME.SUBVOL, with the system and the volume "
           "optional";
}

namespace {
bool IsControl(char ch)
{
    // Cast to unsigned so bytes above 0x7F, negative as char, are not taken for control
    // characters.
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7F;
}
} // namespace

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), IsControl);
}

std::string PrintableText(std::string_view text)
{
    std::string out(text);
    // Each control character becomes one '?', so the length is unchanged.
    std::replace_if(out.begin(), out.end(), IsControl, '?');
    return out;
}

} // namespace vek::xfr
