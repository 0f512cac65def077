// Joining a folder and a file name that came from outside text (a session name, a host name):
// the name must stay one plain entry inside the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vek::platform {

// True when `name` can be used as one folder entry: not empty, not "." or "..", and free of
// '/', '\\', NUL and control characters (below 0x20 and 0x7F).
bool IsSafeChildName(std::string_view name);

// `name` made usable as one folder entry: every character IsSafeChildName refuses becomes '_',
// and a name that is still not usable ("", ".", "..") becomes `fallback`.
std::string SafeChildNameOf(std::string_view name, std::string_view fallback);

// `folder / name` when the name is safe, otherwise nothing.
std::optional<std::filesystem::path> SafeChildPath(const std::filesystem::path& folder,
                                                   std::string_view name);

} // namespace vek::platform
