// Safe child paths; see safe_path.h.
#include "platform/files/safe_path.h"

namespace vek::platform {

namespace {

bool IsSafeNameCharacter(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    // C0 controls (NUL included), DEL and both separators are refused; bytes 0x80 and up pass, so
    // UTF-8 names survive unchanged.
    return c >= 0x20 && c != 0x7F && c != '/' && c != '\\';
}

} // namespace

bool IsSafeChildName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char ch : name)
        if (!IsSafeNameCharacter(ch))
            return false;
    return true;
}

std::string SafeChildNameOf(std::string_view name, std::string_view fallback)
{
    std::string out(name);
    for (char& c : out)
        if (!IsSafeNameCharacter(c))
            c = '_';
    // Replacement keeps the length, so only "", "." and ".." can still be refused here: "a/b"
    // becomes "a_b", while ".." yields fallback, returned as given.
    return IsSafeChildName(out) ? out : std::string(fallback);
}

std::optional<std::filesystem::path> SafeChildPath(const std::filesystem::path& folder,
                                                   std::string_view name)
{
    // A name holding '/' could make operator/ replace folder entirely, so the check must come
    // before the join.
    if (!IsSafeChildName(name))
        return std::nullopt;
    return folder / std::filesystem::path(std::string(name));
}

} // namespace vek::platform
