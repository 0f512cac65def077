// Lenient value reads and number values; see registry_values.h.
#include "registry_values.h"

#include "session_values.h"

namespace vek::common {

// Text values give their bytes as they stand and DWORD values give their decimal digits; any other
// type gives nothing.
std::optional<std::string> TextOf(const platform::RegValue& value)
{
    if (value.type == platform::kRegText)
        return std::string(value.data.begin(), value.data.end());
    // Only a DWORD value is turned into text here, e.g. 42 becomes "42".
    if (const auto n = NumberOf(value); n && value.type == platform::kRegDword)
        return std::to_string(*n);
    return std::nullopt;
}

std::optional<std::int64_t> NumberOf(const platform::RegValue& value)
{
    // A value that DwordOf reads comes first; otherwise text is parsed as an integer, e.g. the
    // text "17" gives 17.
    if (const auto n = platform::DwordOf(value))
        return static_cast<std::int64_t>(*n);
    if (value.type == platform::kRegText) {
        const std::string text(value.data.begin(), value.data.end());
        if (const auto n = ParseTextInteger(text))
            return *n;
    }
    return std::nullopt;
}

void RegWriteDWord(const platform::RegKey& parent, std::string_view subKey, std::string_view name,
                   std::uint32_t value)
{
    try {
        // An empty subKey writes to parent itself; otherwise the subkey is created when it is
        // missing.
        const platform::RegKey key = subKey.empty() ? parent : parent.createSubKey(subKey);
        key.writeDword(name, value);
    } catch (const platform::RegistryError&) {
        // Silent by design: callers write defaults that the readers supply anyway.
    }
}

std::uint32_t RegReadDWord(const platform::RegKey& parent, std::string_view subKey,
                           std::string_view name, std::uint32_t fallback)
{
    try {
        // An empty subKey reads parent itself; a missing subkey or value, an unreadable value or a
        // registry error gives fallback.
        const auto key = subKey.empty() ? std::optional(parent) : parent.openSubKey(subKey);
        if (!key)
            return fallback;
        const auto v = key->value(name);
        // The cast keeps only the low 32 bits of the number.
        if (const auto n = v ? NumberOf(*v) : std::nullopt)
            return static_cast<std::uint32_t>(*n);
    } catch (const platform::RegistryError&) {
    }
    return fallback;
}

} // namespace vek::common
