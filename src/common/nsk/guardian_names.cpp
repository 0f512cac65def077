// Guardian file, subvolume and $ names: one table each for the shared name scan.
#include "common/nsk/name_scan.h"
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

namespace vek::common {

namespace {

using namespace detail;

// States 0 to 7 of the file and subvolume forms: 0 start, 1 after '\', 2 system name, 3 after
// "\*", 4 after the system part, 5 after '$', 6 volume name, 7 after the volume part.
// Columns:  \  $  .  *  ?  letter  digit  #  blank  other  end
constexpr std::array<ScanRow, 8> kVolumeLead{{
    {{system(1), count(5), F, wild(8), wild(8), count(8), F, F, skip(0), F, F}},
    kAfterBackslash,
    kSystemName,
    kAfterAllSystems,
    {{F, count(5), F, wild(8), wild(8), count(8), F, F, F, F, F}},
    {{F, F, F, wild(6), wild(6), count(6), F, F, F, F, F}},
    {{F, F, reset(7), wild(6), wild(6), count(6), count(6), F, F, F, F}},
    {{F, F, F, wild(8), wild(8), count(8), F, F, F, F, F}},
}};

// 8 subvolume name, 9 after the subvolume part, 10 file name, 11 trailing blanks.
constexpr auto kFileTable = JoinRows(
    kVolumeLead, std::array<ScanRow, 4>{{
                     {{F, F, reset(9), wild(8), wild(8), count(8), count(8), F, F, F, F}},
                     {{F, F, F, wild(10), wild(10), count(10), F, F, F, F, F}},
                     {{F, F, F, wild(10), wild(10), count(10), count(10), F, skip(11), F, A}},
                     {{F, F, F, F, F, F, F, F, skip(11), F, A}},
                 }});

// 8 subvolume name, 9 trailing blanks.
constexpr auto kSubvolTable =
    JoinRows(kVolumeLead, std::array<ScanRow, 2>{{
                              {{F, F, F, wild(8), wild(8), count(8), count(8), F, skip(9), F, A}},
                              {{F, F, F, F, F, F, F, F, skip(9), F, A}},
                          }});

// 5 after '$', 6 the $ name, 7 trailing blanks; the whole $ part counts against the caller's
// limit. A letter where the '$' should be starts a keyword.
constexpr std::array<ScanRow, 8> kDollarTable{{
    {{system(1), limitCount(5), F, F, F, R, F, F, skip(0), F, F}},
    kAfterBackslash,
    kSystemName,
    kAfterAllSystems,
    {{F, limitCount(5), F, F, F, R, F, F, F, F, F}},
    kAfterDollarLimit,
    {{F, F, F, wildLimit(6), wildLimit(6), limitCount(6), limitCount(6), F, skip(7), F, A}},
    {{F, F, F, F, F, F, F, F, skip(7), F, A}},
}};

bool IsKeyword(std::string_view rest)
{
    return platform::SameText(rest, "NAMED") || platform::SameText(rest, "UNNAMED");
}

} // namespace

bool IsValidFileName(std::string_view text, tONameType kind)
{
    return ScanName(kFileTable, text, kind);
}

bool IsValidSubvolName(std::string_view text, tONameType kind)
{
    return ScanName(kSubvolTable, text, kind);
}

bool IsValidDollarName(std::string_view text, tONameType kind, bool allowKeywords, int limit)
{
    return ScanName(kDollarTable, text, kind, limit, allowKeywords ? IsKeyword : nullptr);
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
