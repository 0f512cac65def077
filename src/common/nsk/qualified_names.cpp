// $ names with a # qualifier (subdevices, subprocesses) and the names of output files: two more
// tables for the shared name scan.
#include "common/nsk/name_scan.h"
#include "common/nsk/nsk_names.h"

namespace vek::common {

namespace {

using namespace detail;

// Columns:  \  $  .  *  ?  letter  digit  #  blank  other  end
// 0 start, 1 after '\', 2 system name, 3 after "\*", 4 after the system part, 5 after '$',
// 6 $ name, 7 after the $ part, 8 after '#', 9 qualifier name, 10 trailing blanks. The $ after a
// blank start counts against 8, the one after a system part against the caller's limit. A name
// ending in the dot after the $ part is refused: the dot promises a qualifier.
constexpr std::array<ScanRow, 11> kQualifiedTable{{
    {{system(1), count(5), F, F, F, F, F, F, skip(0), F, F}},
    kAfterBackslash,
    kSystemName,
    kAfterAllSystems,
    {{F, limitCount(5), F, F, F, F, F, F, F, F, F}},
    kAfterDollarLimit,
    {{F, F, reset(7), wildLimit(6), wildLimit(6), limitCount(6), limitCount(6), F, F, F, A}},
    {{F, F, F, F, F, F, F, count(8), F, F, F}},
    {{F, F, F, wild(9), wild(9), count(9), F, F, F, F, A}},
    {{F, F, F, wild(9), wild(9), count(9), count(9), F, skip(10), F, A}},
    {{F, F, F, F, F, F, F, F, skip(10), F, A}},
}};

// 0 start, 1 after '\', 2 system name, 3 after the system part, 4 after '$', 5 $ name, 6 after
// the $ name and its dot, 7 name part, 8 after a further '.', 9 last part, 10 trailing blanks,
// 11 after '#'. A # qualifier is a name part like any other: a letter first, then letters and
// digits, an optional further part, trailing blanks.
constexpr std::array<ScanRow, 12> kOutFileTable{{
    {{count(1), count(4), F, F, F, count(7), F, F, skip(0), F, F}},
    {{F, F, F, F, F, count(2), F, F, F, F, F}},
    {{F, F, reset(3), F, F, count(2), count(2), F, F, F, F}},
    {{F, count(4), F, F, F, count(7), F, F, F, F, F}},
    {{F, F, F, F, F, count(5), F, F, F, F, F}},
    {{F, F, reset(6), F, F, count(5), count(5), F, F, F, A}},
    {{F, F, F, F, F, count(7), F, count(11), F, F, F}},
    {{F, F, reset(8), F, F, count(7), count(7), F, skip(10), F, A}},
    {{F, F, F, F, F, count(9), F, F, F, F, F}},
    {{F, F, F, F, F, count(9), count(9), F, skip(10), F, A}},
    {{F, F, F, F, F, F, F, F, skip(10), F, A}},
    {{F, F, F, F, F, count(7), F, F, F, F, F}},
}};

} // namespace

bool IsValidQualifiedDollarName(std::string_view text, tONameType kind, int limit)
{
    return ScanName(kQualifiedTable, text, kind, limit);
}

bool IsValidOutFileName(std::string_view text)
{
    // The table has no kind-dependent steps; any kind's permissions serve.
    return ScanName(kOutFileTable, text, ScanOptions{NameKindRules(ONT_AnyNetwork)});
}

} // namespace vek::common
