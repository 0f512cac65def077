// Key paths and names of the settings store; see registry_path.h.
#include "platform/registry/registry_path.h"

#include "platform/text/case_fold.h"

namespace vek::platform::detail {
namespace {

// The limits of the registry the settings code was written against.
constexpr std::size_t kMaxDepth = 512;
// Key names longer than this are refused by ParseKeyPath. The path depth limit above is checked
// both there and in AppendKeyPath, where two checked parts can add up to more than the limit.
constexpr std::size_t kMaxKeyName = 255;
// Only CheckValueName uses this limit. Value names are not split on backslashes.
constexpr std::size_t kMaxValueName = 16383;

// IsWithin compares path components only through this, so containment uses the same name
// comparison as the rest of the store.
bool SameName(std::string_view a, std::string_view b)
{
    return SameFoldedText(a, b);
}

// Marked noreturn, so the checks below can call it without an else branch. Every message names the
// whole path.
[[noreturn]] void BadName(const std::string& message)
{
    throw RegistryError(RegistryErrc::InvalidName, message);
}

} // namespace

// The result is the list of components, with the root as an empty list. For example, "\A\B" gives
// {"A","B"}, while "" and "\" both give {}. "A\\B" is refused for its empty name, and "A\" is
// refused for its trailing backslash.
KeyPath ParseKeyPath(std::string_view path)
{
    KeyPath out;
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '\\')
        rest.remove_prefix(1);
    while (!rest.empty()) {
        const auto cut = rest.find('\\');
        const auto name = rest.substr(0, cut);
        if (name.empty())
            BadName("key path \"" + std::string(path) + "\" has an empty name in it");
        if (name.size() > kMaxKeyName)
            BadName("key name in \"" + std::string(path) + "\" is longer than 255 bytes");
        if (name.find('\0') != std::string_view::npos)
            BadName("key path \"" + std::string(path) + "\" holds a NUL character");
        out.emplace_back(name);
        if (cut == std::string_view::npos)
            break;
        rest.remove_prefix(cut + 1);
        // A trailing backslash would otherwise end the loop quietly on an empty rest, so it is
        // caught here.
        if (rest.empty())
            BadName("key path \"" + std::string(path) + "\" ends with a backslash");
    }
    if (out.size() > kMaxDepth)
        BadName("key path \"" + std::string(path) + "\" is nested more than 512 levels deep");
    return out;
}

// Writes no leading backslash, and the root gives "". Either way, ParseKeyPath reads the result
// back to the same components.
std::string JoinKeyPath(const KeyPath& path)
{
    std::string out;
    for (const auto& name : path) {
        if (!out.empty())
            out += '\\';
        out += name;
    }
    return out;
}

KeyPath AppendKeyPath(const KeyPath& base, std::string_view relative)
{
    if (!relative.empty() && relative.front() == '\\')
        return ParseKeyPath(relative);
    KeyPath out = base;
    for (auto& name : ParseKeyPath(relative))
        out.push_back(std::move(name));
    // Each part passed the depth limit alone, but together they may not. For example, 300 base
    // components plus 300 relative ones is refused here.
    if (out.size() > kMaxDepth)
        BadName("key path \"" + JoinKeyPath(out) + "\" is nested more than 512 levels deep");
    return out;
}

// An empty value name passes, since only the length and NUL are checked.
void CheckValueName(std::string_view name)
{
    if (name.size() > kMaxValueName)
        BadName("value name is longer than 16383 bytes");
    if (name.find('\0') != std::string_view::npos)
        BadName("value name holds a NUL character");
}

// With an empty `outer` (the root), this holds for every path. Two paths of equal length that
// match name for name are the same key.
bool IsWithin(const KeyPath& inner, const KeyPath& outer)
{
    if (inner.size() < outer.size())
        return false;
    for (std::size_t i = 0; i < outer.size(); ++i)
        if (!SameName(inner[i], outer[i]))
            return false;
    return true;
}

} // namespace vek::platform::detail
