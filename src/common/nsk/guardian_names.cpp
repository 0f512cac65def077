// Guardian file, subvolume and $ names: one small state machine driven by a table per name form.
#include "common/nsk/nsk_names.h"
#include "platform/text.h"

#include <array>

namespace vek::common {

namespace {

// Character classes of the tables' columns; End is the step made after the last character.
enum Cls : std::uint8_t {
    Backslash,
    Dollar,
    Dot,
    Star,
    Question,
    Letter,
    Digit,
    Blank,
    Other,
    End
};
constexpr std::size_t kClassCount = End + 1;

enum class Act : std::uint8_t {
    Fail,    // the text is invalid
    Count,   // one more character in the current part, within the part's limit
    Reset,   // a '.' between parts
    Skip,    // a blank before or after the name
    Accept,  // the text is valid
    System,  // Count, if the kind allows a system prefix
    All,     // Count, if the kind allows "\*"
    Named,   // Count, unless the kind refuses named systems
    Wild,    // Count, if the kind allows wildcards
    Keyword, // the rest of the text must be NAMED or UNNAMED, if keywords are allowed
};

struct Cell {
    std::uint8_t next;
    Act act;
};
using Row = std::array<Cell, kClassCount>;

constexpr Cell F{0, Act::Fail};
constexpr Cell count(std::uint8_t s)
{
    return {s, Act::Count};
}
constexpr Cell reset(std::uint8_t s)
{
    return {s, Act::Reset};
}
constexpr Cell skip(std::uint8_t s)
{
    return {s, Act::Skip};
}
constexpr Cell wild(std::uint8_t s)
{
    return {s, Act::Wild};
}
constexpr Cell A{0, Act::Accept};

// Which limit a state's characters count against: the volume or $ part may have its own.
enum class Part : std::uint8_t { Normal, DollarPart };

template <std::size_t S>
struct Table {
    std::array<Row, S> rows;
    std::array<Part, S> parts;
};

// Columns:  \  $  .  *  ?  letter  digit  blank  other  end
// States 0 to 4 lead every form: 0 start, 1 after '\', 2 system name, 3 after "\*", 4 after the
// system part; in file and subvolume names 5 after '$', 6 volume name, 7 after the volume part.
constexpr Row kStart{{{1, Act::System}, count(5), F, wild(8), wild(8), count(8), F, skip(0), F, F}};
constexpr Row kAfterBackslash{{F, F, F, {3, Act::All}, F, {2, Act::Named}, F, F, F, F}};
constexpr Row kSystemName{{F, F, reset(4), F, F, count(2), count(2), F, F, F}};
constexpr Row kAfterAllSystems{{F, F, reset(4), F, F, F, F, F, F, F}};
constexpr Row kAfterSystem{{F, count(5), F, wild(8), wild(8), count(8), F, F, F, F}};
constexpr Row kAfterDollar{{F, F, F, wild(6), wild(6), count(6), F, F, F, F}};
constexpr Row kVolumeName{{F, F, reset(7), wild(6), wild(6), count(6), count(6), F, F, F}};
constexpr Row kAfterVolume{{F, F, F, wild(8), wild(8), count(8), F, F, F, F}};

constexpr Part N = Part::Normal;
constexpr Part D = Part::DollarPart;

// The file and subvolume tables share their first eight rows.
constexpr std::size_t kLeadRows = 8;
template <std::size_t S>
constexpr std::array<Row, S> WithLeadRows(const std::array<Row, S - kLeadRows>& tail)
{
    const std::array<Row, kLeadRows> lead{kStart,           kAfterBackslash, kSystemName,
                                          kAfterAllSystems, kAfterSystem,    kAfterDollar,
                                          kVolumeName,      kAfterVolume};
    std::array<Row, S> rows{};
    for (std::size_t i = 0; i < S; ++i) {
        rows[i] = i < kLeadRows ? lead[i] : tail[i - kLeadRows];
    }
    return rows;
}

// 8 subvolume name, 9 after the subvolume part, 10 file name, 11 trailing blanks.
constexpr Table<12> kFileTable{
    WithLeadRows<12>({{
        {{F, F, reset(9), wild(8), wild(8), count(8), count(8), F, F, F}},
        {{F, F, F, wild(10), wild(10), count(10), F, F, F, F}},
        {{F, F, F, wild(10), wild(10), count(10), count(10), skip(11), F, A}},
        {{F, F, F, F, F, F, F, skip(11), F, A}},
    }}),
    {N, N, N, N, N, D, D, N, N, N, N, N},
};

// 8 subvolume name, 9 trailing blanks.
constexpr Table<10> kSubvolTable{
    WithLeadRows<10>({{
        {{F, F, F, wild(8), wild(8), count(8), count(8), skip(9), F, A}},
        {{F, F, F, F, F, F, F, skip(9), F, A}},
    }}),
    {N, N, N, N, N, D, D, N, N, N},
};

// 5 after '$', 6 the $ name, 7 trailing blanks. A letter where the '$' should be starts a
// keyword.
constexpr Cell kw{0, Act::Keyword};
constexpr Table<8> kDollarTable{
    {{
        {{{1, Act::System}, count(5), F, F, F, kw, F, skip(0), F, F}},
        kAfterBackslash,
        kSystemName,
        kAfterAllSystems,
        {{F, count(5), F, F, F, kw, F, F, F, F}},
        {{F, F, F, wild(6), wild(6), count(6), F, F, F, F}},
        {{F, F, F, wild(6), wild(6), count(6), count(6), skip(7), F, A}},
        {{F, F, F, F, F, F, F, skip(7), F, A}},
    }},
    {N, N, N, N, N, D, D, N},
};

constexpr int kPartLimit = 8;

Cls ClassOf(char c)
{
    switch (c) {
    case '\\':
        return Backslash;
    case '$':
        return Dollar;
    case '.':
        return Dot;
    case '*':
        return Star;
    case '?':
        return Question;
    case ' ':
        return Blank;
    default:
        return IsAlpha(c) ? Letter : IsDigit(c) ? Digit : Other;
    }
}

struct Options {
    tONameType kind;
    bool keywords = false;
    int dollarLimit = kPartLimit;
};

template <std::size_t S>
bool Run(const Table<S>& table, std::string_view text, const Options& opt)
{
    if (text.empty() || opt.kind > ONT_AnyNetworkSpecific) {
        return false;
    }
    const TNameKindRules rules = NameKindRules(opt.kind);
    std::size_t state = 0;
    int counter = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const Cls cls = i < text.size() ? ClassOf(text[i]) : End;
        const Cell cell = table.rows[state][cls];
        bool counts = false;
        switch (cell.act) {
        case Act::Fail:
            return false;
        case Act::Accept:
            return true;
        case Act::Keyword: {
            const auto rest = text.substr(i);
            return opt.keywords &&
                   (platform::SameText(rest, "NAMED") || platform::SameText(rest, "UNNAMED"));
        }
        case Act::Reset:
            counter = 0;
            break;
        case Act::Skip:
            break;
        case Act::Count:
            counts = true;
            break;
        case Act::System:
            counts = rules.systemPrefix;
            break;
        case Act::All:
            counts = rules.allSystems;
            break;
        case Act::Named:
            counts = !rules.namedSystemRefused;
            break;
        case Act::Wild:
            counts = rules.wildcards;
            break;
        }
        const bool isCounting = cell.act != Act::Reset && cell.act != Act::Skip;
        if (isCounting) {
            const int limit =
                table.parts[cell.next] == Part::DollarPart ? opt.dollarLimit : kPartLimit;
            if (!counts || ++counter > limit) {
                return false;
            }
        }
        state = cell.next;
    }
    return false; // every table ends in Accept or Fail on the End step
}

} // namespace

bool IsValidFileName(std::string_view text, tONameType kind)
{
    return Run(kFileTable, text, {kind});
}

bool IsValidSubvolName(std::string_view text, tONameType kind)
{
    return Run(kSubvolTable, text, {kind});
}

bool IsValidDollarName(std::string_view text, tONameType kind, bool allowKeywords, int limit)
{
    return Run(kDollarTable, text, {kind, allowKeywords, limit});
}

bool IsValidCollectorName(std::string_view text, tONameType kind)
{
    return IsValidDollarName(text, kind, false, 8);
}

bool IsValidDollarName8(std::string_view text, tONameType kind)
{
    return IsValidDollarName(text, kind, false, 8);
}

} // namespace vek::common
