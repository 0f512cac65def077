// Lenient value reads and number values; see registry_values.h.
#include "platform/registry_values.h"

#include "platform/text.h"

#include <charconv>

namespace vek::platform {

bool IsKeyName(std::string_view name)
{
    // Only emptiness and backslashes are checked; NUL and length are left to the path parser.
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

std::optional<std::int32_t> ParseTextInteger(std::string_view text)
{
    const std::string t = Trim(text);
    std::string_view digits = t;
    // from_chars rejects a leading '+', so it is removed first. "+-5" is refused so a sign cannot
    // appear twice.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // For example, " +42 " gives 42, while "12abc" and "2147483648" give nothing.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> TextOf(const RegValue& value)
{
    if (value.type == kRegText)
        return std::string(value.data.begin(), value.data.end());
    // A dword of any length other than 4 gives nothing, because NumberOf gives nothing for it.
    if (const auto n = NumberOf(value); n && value.type == kRegDword)
        return std::to_string(*n);
    return std::nullopt;
}

std::optional<std::int64_t> NumberOf(const RegValue& value)
{
    if (const auto n = DwordOf(value))
        return static_cast<std::int64_t>(*n);
    if (value.type == kRegText) {
        const std::string text(value.data.begin(), value.data.end());
        // A text is parsed as a signed 32-bit number, so "-1" gives -1.
        if (const auto n = ParseTextInteger(text))
            return *n;
    }
    return std::nullopt;
}

void RegWriteDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                   std::uint32_t value)
{
    try {
        // An empty `subKey` writes to `parent` itself. Otherwise the key is created along with any
        // missing parents.
        const RegKey key = subKey.empty() ? parent : parent.createSubKey(subKey);
        key.writeDword(name, value);
    } catch (const RegistryError&) {
        // Silent by design: callers write defaults that the readers supply anyway.
    }
}

std::uint32_t RegReadDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                           std::uint32_t fallback)
{
    try {
        // openSubKey does not create keys, so a missing key returns the fallback without writing
        // anything.
        const auto key = subKey.empty() ? std::optional(parent) : parent.openSubKey(subKey);
        if (!key)
            return fallback;
        const auto v = key->value(name);
        if (const auto n = v ? NumberOf(*v) : std::nullopt)
            return static_cast<std::uint32_t>(*n);
    } catch (const RegistryError&) {
    }
    return fallback;
}

} // namespace vek::platform
