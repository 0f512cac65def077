// The path cache: the names of a system's volumes or a volume's subvolumes kept in small text
// files ("PATH." and the node's full name without its backslash, one name a CR LF line), so a
// node opened once is served without asking the host until it is refreshed. Host names become
// file names and lines become node names only when they are Guardian names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::nsk {

// Whether `name` may stand as a child of `parentFullName` (a volume below "\SYS", a subvolume
// below "\SYS.$VOL") in the cache and in the tree's requests.
bool IsCacheableChildName(std::string_view parentFullName, std::string_view name);

// The cache file of a system ("\SYS") or volume ("\SYS.$VOL") in `cacheFolder`, its name
// upper-cased; nothing for a name that is not a Guardian system or volume name, or no folder.
std::optional<std::filesystem::path> PathCacheFile(const std::string& cacheFolder,
                                                   std::string_view fullName);

// The names of the file, in order, leaving out blank lines and lines that are not names of
// children of `parentFullName`. Nothing when the file is missing, unreadable, a symbolic link or
// holds no name: the host is asked then.
std::optional<std::vector<std::string>> ReadPathCache(const std::filesystem::path& file,
                                                      std::string_view parentFullName);

// Replaces the file with the names (each of them a name ReadPathCache would take), written
// aside and renamed, so no reader sees a part. False when it could not be written.
bool WritePathCache(const std::filesystem::path& file, const std::vector<std::string>& names,
                    std::string_view parentFullName);

} // namespace vek::nsk
