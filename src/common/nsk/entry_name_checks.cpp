// The name checks of the NonStop entry fields: the dispatcher by kind of name, group names, ID
// numbers.
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <array>

namespace vek::common {

namespace {

using Checker = bool (*)(std::string_view, tONameType);

// Indexed by NskNameKind - 1.
constexpr std::array<Checker, 10> kCheckers{
    [](std::string_view t, tONameType k) { return IsValidDollarName(t, k, false, 8); },
    IsValidSubvolName,
    IsValidFileName,
    [](std::string_view t, tONameType k) { return IsValidDollarName(t, k, false, 8); },
    [](std::string_view t, tONameType k) { return IsValidQualifiedDollarName(t, k, 8); },
    [](std::string_view t, tONameType k) { return IsValidDollarName(t, k, true, 6); },
    [](std::string_view t, tONameType k) { return IsValidQualifiedDollarName(t, k, 6); },
    IsValidTypedObjectName,
    [](std::string_view t, tONameType k) {
        // The admin object kind is passed on so the shared untyped check knows which of the two
        // kinds it is checking.
        return IsValidUntypedAdminName(NskNameKind::SecurityAdminObject, t, k);
    },
    [](std::string_view t, tONameType k) {
        return IsValidUntypedAdminName(NskNameKind::SysOperatorObject, t, k);
    },
};

constexpr long kIdNumberMax = 65535;

} // namespace

std::string UpperCaseName(std::string_view text)
{
    return platform::UpperCase(text);
}

// Group names follow exactly the alias rule.
bool IsValidGroupName(std::string_view text)
{
    return IsValidAliasName(text);
}

// Digits only, with no sign or blanks, and an empty text fails; the bound is tested after each
// digit, so a long digit string stops early without overflow. Leading zeros pass: "065535" is
// valid, "65536" is not.
bool IsValidIdNumber(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    long value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
        if (value > kIdNumberMax) {
            return false;
        }
    }
    return true;
}

// Kind 1 selects the first checker; kind 0 and any kind past the ten checkers return false.
bool IsValidNskName(NskNameKind nameKind, std::string_view text, tONameType kind)
{
    const int index = static_cast<int>(nameKind) - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= kCheckers.size()) {
        return false;
    }
    return kCheckers[static_cast<std::size_t>(index)](text, kind);
}

} // namespace vek::common
