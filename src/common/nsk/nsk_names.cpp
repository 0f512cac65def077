// Character classes, name kinds, object-type names, system names, aliases.
#include "common/nsk/nsk_names.h"

#include "platform/text/text.h"

#include <algorithm>
#include <array>

namespace vek::common {

namespace {

// Indexed by tONameType.
constexpr std::array<TNameKindRules, 8> kKindRules{{
    {false, true, false, false},  // ONT_Local
    {false, false, false, false}, // ONT_SpecificLocal
    {true, true, false, false},   // ONT_Network
    {true, false, false, false},  // ONT_NetworkSpecific
    {true, true, true, true},     // ONT_AllNetwork
    {true, false, true, true},    // ONT_AllNetworkSpecific
    {true, true, true, false},    // ONT_AnyNetwork
    {true, false, true, false},   // ONT_AnyNetworkSpecific
}};
static_assert(kKindRules.size() == ONT_AnyNetworkSpecific + 1);

// Indexed by the Safeguard object type; each name fits the 15 characters of the trace field.
constexpr std::array<std::string_view, 14> kObjectTypes{
    "UNKNOWN",    "VOLUME",     "SUBVOLUME",     "DISKFILE",    "DEVICE", "SUBDEVICE", "PROCESS",
    "SUBPROCESS", "OBJECTTYPE", "SECURITYADMIN", "SYSOPERATOR", "USER",   "ALIAS",     "GROUP"};

constexpr std::size_t kSystemNameMax = 8; // counting the backslash
constexpr std::size_t kAliasMax = 32;

} // namespace

TNameKindRules NameKindRules(tONameType kind)
{
    if (kind >= kKindRules.size()) {
        return {false, false, false, false};
    }
    return kKindRules[kind];
}

std::string_view ObjectTypeToStr(int index)
{
    if (index == -1) {
        return "ALL";
    }
    if (index < 0 || static_cast<std::size_t>(index) >= kObjectTypes.size()) {
        return {};
    }
    return kObjectTypes[static_cast<std::size_t>(index)];
}

int ObjectTypeFromName(std::string_view name)
{
    const std::string upper = platform::UpperCase(name);
    if (upper == "DISCFILE") {
        return 3;
    }
    if (upper == "ALL") {
        return -1;
    }
    // A beginning of two or more table names is ambiguous; an exact name still wins.
    int found = 0;
    int beginnings = 0;
    for (std::size_t i = 0; i < kObjectTypes.size(); ++i) {
        const std::string_view type = kObjectTypes[i];
        if (upper == type) {
            return static_cast<int>(i);
        }
        if (!upper.empty() && type.starts_with(upper)) {
            found = static_cast<int>(i);
            ++beginnings;
        }
    }
    return beginnings == 1 ? found : 0;
}

bool IsValidSystemName(std::string_view text, bool allowStar)
{
    // Spaces pad a name field and are part of the syntax checked here, not trimmed: any other
    // control character makes the name invalid.
    std::size_t i = 0;
    const auto onlyBlanksFrom = [&](std::size_t from) {
        return text.find_first_not_of(' ', from) == std::string_view::npos;
    };
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != '\\') {
        return false;
    }
    ++i;
    if (i == text.size()) {
        return true;
    }
    if (allowStar && text[i] == '*') {
        return onlyBlanksFrom(i + 1);
    }
    if (!IsAlpha(text[i])) {
        return false;
    }
    std::size_t length = 2; // the backslash and the first letter
    for (++i; i < text.size(); ++i) {
        if (text[i] == ' ') {
            return onlyBlanksFrom(i);
        }
        if (!IsAlnum(text[i]) || ++length > kSystemNameMax) {
            return false;
        }
    }
    return true;
}

std::string ExtractSystemName(std::string_view name)
{
    std::string upper = platform::UpperCase(platform::TrimView(name));
    upper.erase(std::min(upper.find('.'), upper.size()));
    return IsValidSystemName(upper, false) ? upper : std::string();
}

bool IsValidAliasName(std::string_view text)
{
    const auto name = platform::TrimView(text);
    if (name.empty() || name.size() > kAliasMax) {
        return false;
    }
    for (const char c : name) {
        if (!IsAlnum(c) && c != '.' && c != '-' && c != '_' && c != '*' && c != '?') {
            return false;
        }
    }
    return true;
}

} // namespace vek::common
