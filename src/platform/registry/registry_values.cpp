// Lenient value reads and number values; see registry_values.h.
#include "platform/registry/registry_values.h"

#include "platform/text/text.h"

#include <charconv>

namespace vek::platform {

bool IsKeyName(std::string_view name)
{
    // Only emptiness and backslashes are checked. A name that passes can still be refused by
    // ParseKeyPath for a NUL or for being over 255 bytes.
    return !name.empty() && name.find('\\') == std::string_view::npos;
}

std::optional<std::int32_t> ParseTextInteger(std::string_view text)
{
    const std::string t = Trim(text);
    std::string_view digits = t;
    // A leading '+' is removed here because from_chars does not accept it. "+-5" is refused, since
    // from_chars would otherwise read the remaining "-5".
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing text fails the end check ("12abc"), and so does a number outside 32 bits
    // ("2147483648" gives result_out_of_range). For example, " +42 " gives 42.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::optional<std::string> TextOf(const RegValue& value)
{
    if (value.type == kRegText)
        return std::string(value.data.begin(), value.data.end());
    // Goes through NumberOf, so a dword that is not 4 bytes long gives nothing. A 4-byte dword of
    // 7 gives "7".
    if (const auto n = NumberOf(value); n && value.type == kRegDword)
        return std::to_string(*n);
    return std::nullopt;
}

std::optional<std::int64_t> NumberOf(const RegValue& value)
{
    // A dword is unsigned, so 4294967295 stays positive in the 64-bit result.
    if (const auto n = DwordOf(value))
        return static_cast<std::int64_t>(*n);
    if (value.type == kRegText) {
        const std::string text(value.data.begin(), value.data.end());
        // A text is parsed as a signed 32-bit number, so "-1" gives -1 here.
        if (const auto n = ParseTextInteger(text))
            return *n;
    }
    return std::nullopt;
}

namespace {

// The value `name` below `parent`, or nothing when it, its key or the store cannot be read.
std::optional<RegValue> ValueBelow(const RegKey& parent, std::string_view subKey,
                                   std::string_view name)
{
    try {
        // An empty `subKey` reads `parent` itself. OpenSubKey does not create anything, so a read
        // never makes keys.
        const auto key = subKey.empty() ? std::optional(parent) : parent.OpenSubKey(subKey);
        return key ? key->Value(name) : std::nullopt;
    } catch (const RegistryError&) {
        return std::nullopt;
    }
}

// Runs `write` on the key below `parent`, created when missing. Silent by design: callers write
// values whose readers have a fallback, and a store that cannot take them must not stop them.
template <class Write>
void WriteBelow(const RegKey& parent, std::string_view subKey, const Write& write)
{
    try {
        // CreateSubKey makes any missing keys along the way before `write` runs.
        write(subKey.empty() ? parent : parent.CreateSubKey(subKey));
    } catch (const RegistryError&) {
    }
}

} // namespace

void RegWriteDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                   std::uint32_t value)
{
    WriteBelow(parent, subKey, [&](const RegKey& key) { key.WriteDword(name, value); });
}

std::uint32_t RegReadDWord(const RegKey& parent, std::string_view subKey, std::string_view name,
                           std::uint32_t fallback)
{
    const auto v = ValueBelow(parent, subKey, name);
    const auto n = v ? NumberOf(*v) : std::nullopt;
    // The number is cast to 32 bits. A text "-1" therefore reads as 4294967295, while a dword is
    // returned unchanged.
    return n ? static_cast<std::uint32_t>(*n) : fallback;
}

std::optional<std::string> RegReadText(const RegKey& parent, std::string_view subKey,
                                       std::string_view name)
{
    const auto v = ValueBelow(parent, subKey, name);
    // Unlike RegReadDWord, there is no conversion here: a dword value gives nothing.
    if (!v || v->type != kRegText)
        return std::nullopt;
    return std::string(v->data.begin(), v->data.end());
}

void RegWriteText(const RegKey& parent, std::string_view subKey, std::string_view name,
                  std::string_view value)
{
    WriteBelow(parent, subKey, [&](const RegKey& key) { key.WriteText(name, value); });
}

bool RegKeyExists(const RegKey& parent, std::string_view subKey)
{
    try {
        // A malformed `subKey` throws InvalidName, which this reports as false like any other
        // store error.
        return parent.OpenSubKey(subKey).has_value();
    } catch (const RegistryError&) {
        return false;
    }
}

} // namespace vek::platform
