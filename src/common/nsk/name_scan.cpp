// The table-driven name scan; see name_scan.h.
#include "common/nsk/name_scan.h"

namespace vek::common::detail {

// Maps a character to its table column: the seven punctuation marks are checked first, then ASCII
// letters and digits. Anything else, control characters and bytes above 127 included, is Other.
// End never comes from here; ScanName supplies it for the step after the last character.
NameClass ClassOfNameChar(char c)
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
    case '#':
        return Hash;
    case ' ':
        return Blank;
    default:
        return IsAlpha(c) ? Letter : IsDigit(c) ? Digit : Other;
    }
}

bool ScanName(std::span<const ScanRow> rows, std::string_view text, const ScanOptions& options)
{
    // With an empty table there is no row 0 to start from, so both empty cases are refused before
    // any lookup.
    if (text.empty() || rows.empty()) {
        return false;
    }
    const TNameKindRules& rules = options.rules;
    std::size_t state = 0;
    int counter = 0;
    // The loop makes one step more than the text has characters, so the End column is always
    // consulted: "AB" takes three steps, the last reading rows[state][End].
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const NameClass cls = i < text.size() ? ClassOfNameChar(text[i]) : End;
        const ScanCell cell = rows[state][cls];
        bool counts = false;
        switch (cell.act) {
        case ScanAct::Fail:
            return false;
        case ScanAct::Accept:
            return true;
        case ScanAct::Rest:
            return options.rest != nullptr && options.rest(text.substr(i));
        case ScanAct::Reset:
            counter = 0;
            break;
        case ScanAct::Skip:
            break;
        case ScanAct::Count:
            counts = true;
            break;
        case ScanAct::System:
            counts = rules.systemPrefix;
            break;
        case ScanAct::All:
            counts = rules.allSystems;
            break;
        case ScanAct::Named:
            counts = !rules.namedSystemRefused;
            break;
        case ScanAct::Wild:
            counts = rules.wildcards;
            break;
        }
        // Every action that carries on, other than Reset and Skip, is a counted character. It
        // fails when its permission is off or when it is one past the limit: with the part limit
        // of 8, the ninth character since the last Reset fails.
        if (cell.act != ScanAct::Reset && cell.act != ScanAct::Skip) {
            const int limit =
                cell.limit == ScanLimit::Caller ? options.callerLimit : kNamePartLimit;
            if (!counts || ++counter > limit) {
                return false;
            }
        }
        // Row 0 exists because rows is not empty, and each later state is checked here before it
        // is used, so every rows[state] read stays in range.
        if (cell.next >= rows.size()) {
            return false; // a table that names a missing state refuses rather than reads past
        }
        state = cell.next;
    }
    return false; // every table ends in Accept or Fail on the End step
}

bool ScanName(std::span<const ScanRow> rows, std::string_view text, tONameType kind,
              int callerLimit, bool (*rest)(std::string_view))
{
    // A kind above the last enumerator is refused here, before NameKindRules would give it no
    // permissions.
    if (kind > ONT_AnyNetworkSpecific) {
        return false;
    }
    return ScanName(rows, text, ScanOptions{NameKindRules(kind), callerLimit, rest});
}

} // namespace vek::common::detail
