// Parsing of a user given by name ([\system.]group.user) or by number (group,user), with '*' parts.
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <array>
#include <cstdio>

namespace vek::common {

namespace {

enum class In : std::uint8_t { Backslash, Star, Dot, Comma, Letter, Digit, End, Other };

enum class St : std::uint8_t {
    Start,         // nothing read yet
    System,        // inside \system
    GroupStart,    // after "\system."
    AfterGroupAll, // after a group '*'
    UserAll,       // after "*." or "*,": only a user '*' may follow
    GroupName,     // inside the group name
    UserName,      // inside the user name
    GroupNumber,   // inside the group number
    UserNumber,    // inside the user number
    Done,          // complete; only the end may follow
};

enum class When : std::uint8_t { Always, First, NotFirst }; // against the part's length so far

enum class Do : std::uint8_t {
    None,
    SystemStart,    // system := "\"
    GroupAll,       // group := "*"
    GroupFirst,     // group := the letter
    Append,         // one more character of the system, group or user name
    NumberFirst,    // numeric; the group number starts
    NumberDigit,    // one more digit of the current number
    GroupNumberEnd, // the ',' after the group number
    Numeric,        // numeric := true
    UserAll,        // user := "*"
    UserNumberEnd,  // the end of a user number
    StartUserName,  // the '.' after the group name
    StarNumber,     // the ',' after a group '*' in a logon name: a user number or '*' follows
    Refuse,         // not a name of this kind
};

struct Step {
    St state;
    In input;
    When when;
    Do action;
    St next;
};

// The end mark is recognised before any length check, and it is never stored in a name.
constexpr std::array kSteps{
    Step{St::Start, In::Backslash, When::Always, Do::SystemStart, St::System},
    Step{St::Start, In::Star, When::Always, Do::GroupAll, St::AfterGroupAll},
    Step{St::Start, In::Letter, When::Always, Do::GroupFirst, St::GroupName},
    Step{St::Start, In::Digit, When::Always, Do::NumberFirst, St::GroupNumber},
    Step{St::System, In::Dot, When::Always, Do::None, St::GroupStart},
    Step{St::System, In::End, When::Always, Do::None, St::Done},
    // Every other character belongs to the system name (the row order matters here).
    Step{St::System, In::Other, When::Always, Do::Append, St::System},
    Step{St::GroupStart, In::Star, When::Always, Do::GroupAll, St::AfterGroupAll},
    Step{St::GroupStart, In::Letter, When::Always, Do::GroupFirst, St::GroupName},
    Step{St::GroupStart, In::Digit, When::Always, Do::NumberFirst, St::GroupNumber},
    Step{St::AfterGroupAll, In::Comma, When::Always, Do::Numeric, St::UserAll},
    Step{St::AfterGroupAll, In::Dot, When::Always, Do::None, St::UserAll},
    Step{St::UserAll, In::Star, When::Always, Do::UserAll, St::Done},
    Step{St::GroupName, In::Dot, When::Always, Do::StartUserName, St::UserName},
    Step{St::GroupName, In::Letter, When::Always, Do::Append, St::GroupName},
    Step{St::GroupName, In::Digit, When::Always, Do::Append, St::GroupName},
    Step{St::UserName, In::End, When::NotFirst, Do::None, St::Done},
    Step{St::UserName, In::Star, When::First, Do::UserAll, St::Done},
    Step{St::UserName, In::Letter, When::Always, Do::Append, St::UserName},
    Step{St::UserName, In::Digit, When::NotFirst, Do::Append, St::UserName},
    Step{St::GroupNumber, In::Comma, When::Always, Do::GroupNumberEnd, St::UserNumber},
    Step{St::GroupNumber, In::Digit, When::Always, Do::NumberDigit, St::GroupNumber},
    Step{St::UserNumber, In::End, When::NotFirst, Do::UserNumberEnd, St::Done},
    Step{St::UserNumber, In::Star, When::First, Do::UserAll, St::Done},
    Step{St::UserNumber, In::Digit, When::Always, Do::NumberDigit, St::UserNumber},
    Step{St::Done, In::End, When::Always, Do::None, St::Done},
};

// A logon name takes a named or numbered user after a group '*' ("*.USER", "*,20"), where
// other user names take only a user '*'; and a node alone (\SYS, or a backslash alone) names no
// user to log on as. These rows come before the common ones.
constexpr std::array kLogonNameSteps{
    Step{St::AfterGroupAll, In::Comma, When::Always, Do::StarNumber, St::UserNumber},
    Step{St::AfterGroupAll, In::Dot, When::Always, Do::StartUserName, St::UserName},
    Step{St::System, In::End, When::Always, Do::Refuse, St::System},
};

// The characters of a logon name that are looked at.
constexpr std::size_t kLogonNameMax = 30;

constexpr int kPartMax = 8;      // characters of a name part (the system's counting its '\')
constexpr unsigned kIdMax = 255; // largest group or user number

In InputOf(char c)
{
    switch (c) {
    case '\\':
        return In::Backslash;
    case '*':
        return In::Star;
    case '.':
        return In::Dot;
    case ',':
        return In::Comma;
    default:
        return IsAlpha(c) ? In::Letter : IsDigit(c) ? In::Digit : In::Other;
    }
}

const Step* FindStep(St state, In input, int k, bool logonName)
{
    if (logonName) {
        for (const Step& s : kLogonNameSteps) {
            if (s.state == state && s.input == input) {
                return &s;
            }
        }
    }
    for (const Step& s : kSteps) {
        if (s.state != state) {
            continue;
        }
        const bool inputFits = s.input == input || (s.state == St::System && s.input == In::Other &&
                                                    input != In::End && input != In::Dot);
        const bool whenFits = s.when == When::Always || (s.when == When::First) == (k == 0);
        if (inputFits && whenFits) {
            return &s;
        }
    }
    return nullptr;
}

// The name that the characters read in `state` belong to.
std::string* NameOf(St state, TParsedUserName& out)
{
    switch (state) {
    case St::System:
        return &out.system;
    case St::GroupName:
        return &out.group;
    default:
        return &out.user;
    }
}

std::string Digits(unsigned n, int width)
{
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%0*u", width, n);
    return buf.data();
}

// The scan of both forms; `logonName` selects the rules of a logon name.
std::optional<TParsedUserName> Parse(std::string_view text, bool logonName)
{
    std::string_view s = platform::TrimView(text);
    if (logonName) {
        s = s.substr(0, kLogonNameMax);
    }
    if (s.find('\0') != std::string_view::npos) {
        return std::nullopt; // a NUL inside would end the name early: not a name
    }
    TParsedUserName out;
    St state = St::Start;
    int k = 0;      // length of the current part
    unsigned n = 0; // value of the current number
    for (std::size_t i = 0; i <= s.size(); ++i) {
        const char c = i < s.size() ? s[i] : '\0';
        const char upper = platform::UpperAscii(c);
        const In input = i < s.size() ? InputOf(c) : In::End;
        const Step* step = FindStep(state, input, k, logonName);
        if (step == nullptr) {
            return std::nullopt;
        }
        switch (step->action) {
        case Do::Refuse:
            return std::nullopt;
        case Do::None:
            break;
        case Do::SystemStart:
            out.system = "\\";
            k = 1;
            break;
        case Do::Append:
            if (k == kPartMax) {
                return std::nullopt;
            }
            *NameOf(state, out) += upper;
            ++k;
            break;
        case Do::GroupAll:
            out.group = "*";
            break;
        case Do::GroupFirst:
            out.group = std::string(1, upper);
            k = 1;
            break;
        case Do::StartUserName:
            k = 0;
            break;
        case Do::UserAll:
            out.user = "*";
            break;
        case Do::NumberFirst:
            out.numeric = true;
            n = static_cast<unsigned>(c - '0');
            k = 1;
            break;
        case Do::NumberDigit:
            if (k == kPartMax) {
                return std::nullopt;
            }
            n = n * 10 + static_cast<unsigned>(c - '0');
            ++k;
            break;
        case Do::GroupNumberEnd:
            // A group above 255 only stands before a user '*' (every user of a wide group);
            // a logon name never has one.
            if (n > kIdMax && (logonName || i + 1 >= s.size() || s[i + 1] != '*')) {
                return std::nullopt;
            }
            out.group = Digits(n, n > kIdMax ? 5 : 3);
            k = 0;
            n = 0;
            break;
        case Do::UserNumberEnd:
            if (n > kIdMax) {
                return std::nullopt;
            }
            out.user = Digits(n, 3);
            break;
        case Do::Numeric:
            out.numeric = true;
            break;
        case Do::StarNumber:
            out.numeric = true;
            k = 0;
            n = 0;
            break;
        }
        state = step->next;
        if (input == In::End) {
            return out;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TParsedUserName> ParseUserName(std::string_view text)
{
    return Parse(text, false);
}

bool ParseUserSpec(std::string_view text, std::string& node, std::string& group, bool& numeric,
                   std::string& user)
{
    const auto parsed = Parse(text, true);
    if (!parsed) {
        return false;
    }
    node = parsed->system;
    group = parsed->group;
    numeric = parsed->numeric;
    user = parsed->user;
    return true;
}

int UserSpecKind(std::string_view text)
{
    const auto parsed = Parse(text, true);
    if (!parsed || parsed->numeric) {
        return kUserSpecOther;
    }
    return parsed->system.empty() ? kUserSpecLocal : kUserSpecNetwork;
}

} // namespace vek::common
