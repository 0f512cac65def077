// Safeguard object names: an object type behind an optional system, checked by the shared name
// scan with the type looked up in the object-type table.
#include "common/nsk/name_scan.h"
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

namespace vek::common {

namespace {

using namespace detail;

// Columns:  \  $  .  *  ?  letter  digit  #  blank  other  end
// 0 start, 1 after '\', 2 system name, 3 after "\*", 4 after the system part; a letter where a
// type may start hands the rest of the text to the type lookup.
constexpr std::array<ScanRow, 5> kObjectTable{{
    {{system(1), F, F, F, F, R, F, F, skip(0), F, F}},
    kAfterBackslash,
    kSystemName,
    kAfterAllSystems,
    {{F, F, F, F, F, R, F, F, F, F, F}},
}};

// The type named by the rest of the text, looked up from at most `window` characters.
int TypeOfRest(std::string_view rest, std::size_t window)
{
    const std::string type = platform::Trim(rest);
    return ObjectTypeFromName(std::string_view(type).substr(0, window));
}

bool IsKnownType(std::string_view rest)
{
    return TypeOfRest(rest, 14) != 0;
}

bool IsNotAdminType(std::string_view rest)
{
    const int type = TypeOfRest(rest, 22);
    return type != 9 && type != 10; // SECURITYADMIN, SYSOPERATOR
}

} // namespace

bool IsValidTypedObjectName(std::string_view text, tONameType kind)
{
    return ScanName(kObjectTable, text, kind, kNamePartLimit, IsKnownType);
}

bool IsValidUntypedAdminName(NskNameKind nameKind, std::string_view text, tONameType kind)
{
    if (nameKind != NskNameKind::SecurityAdminObject &&
        nameKind != NskNameKind::SysOperatorObject) {
        return false;
    }
    return ScanName(kObjectTable, text, kind, kNamePartLimit, IsNotAdminType);
}

} // namespace vek::common
