// Safe child paths; see safe_path.h.
#include "platform/safe_path.h"

namespace vek::platform {

bool IsSafeChildName(std::string_view name)
{
    // "." and ".." would name the folder itself or its parent, not a child.
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes, DEL and both separators are refused. Bytes of 0x80 and above pass, so
        // UTF-8 names are kept.
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return false;
    }
    return true;
}

std::optional<std::filesystem::path> SafeChildPath(const std::filesystem::path& folder,
                                                   std::string_view name)
{
    if (!IsSafeChildName(name))
        return std::nullopt;
    // Since the name passed the check, it stays a single component directly inside `folder`.
    return folder / std::filesystem::path(std::string(name));
}

} // namespace vek::platform
