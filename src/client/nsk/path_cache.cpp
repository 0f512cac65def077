// Reading and writing the path cache files.
#include "client/nsk/path_cache.h"

#include "common/nsk/nsk_names.h"
#include "platform/files/replace_file.h"
#include "platform/files/safe_path.h"
#include "platform/files/unique_fd.h"
#include "platform/text/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::nsk {

namespace {

// Maps a system or volume node to a cache file under the cache folder, and reads or writes the
// names of its children there, one a line. Every name passes IsCacheableChildName both ways, so a
// line that is not a child name never becomes a node, and only system and volume names become file
// names. Reading refuses symbolic links and files over 1 MiB, and writing goes through
// ReplaceFile.
bool IsSystem(std::string_view name)
{
    return name.size() > 1 && common::IsValidSystemName(name, false) &&
           name.find(' ') == std::string_view::npos;
}

bool IsVolume(std::string_view qualified)
{
    return qualified.find(' ') == std::string_view::npos &&
           common::IsValidDollarName8(qualified, common::ONT_NetworkSpecific);
}

bool IsSubvolume(std::string_view qualified)
{
    return qualified.find(' ') == std::string_view::npos &&
           common::IsValidSubvolName(qualified, common::ONT_NetworkSpecific);
}

// A system has volumes below it, a volume subvolumes.
int PartsOf(std::string_view fullName)
{
    // The count is points plus one: "\SYS" is 1, "\SYS.$VOL" is 2 and "\SYS.$VOL.SUB" is 3.
    int parts = 1;
    for (const char c : fullName)
        parts += c == '.' ? 1 : 0;
    return parts;
}

// This is 1 << 20 = 1048576 bytes; a larger cache file is treated as unreadable.
constexpr std::size_t kLargestCacheFile = 1 << 20;

} // namespace

bool IsCacheableChildName(std::string_view parentFullName, std::string_view name)
{
    // The part before the first point must be a system name, whatever the depth.
    if (name.empty() || !IsSystem(parentFullName.substr(0, parentFullName.find('.'))))
        return false;
    const std::string qualified = std::string(parentFullName) + "." + std::string(name);
    // Only a volume below a system or a subvolume below a volume is cacheable; any deeper parent
    // gives false.
    switch (PartsOf(parentFullName)) {
    case 1:
        return IsVolume(qualified);
    case 2:
        return IsVolume(parentFullName) && IsSubvolume(qualified);
    default:
        return false;
    }
}

std::optional<std::filesystem::path> PathCacheFile(const std::string& cacheFolder,
                                                   std::string_view fullName)
{
    if (cacheFolder.empty())
        return std::nullopt;
    // For example, "\sys.$vol" gives the file "PATH.SYS.$VOL": the first character is dropped and
    // the rest is upper-cased.
    const int parts = PartsOf(fullName);
    const bool valid =
        (parts == 1 && IsSystem(fullName)) ||
        (parts == 2 && IsVolume(fullName) && IsSystem(fullName.substr(0, fullName.find('.'))));
    if (!valid)
        return std::nullopt;
    // Guardian names know no case, file names do: one spelling for every way of typing it.
    return platform::SafeChildPath(cacheFolder, "PATH." + platform::UpperCase(fullName.substr(1)));
}

std::optional<std::vector<std::string>> ReadPathCache(const std::filesystem::path& file,
                                                      std::string_view parentFullName)
{
    // O_NOFOLLOW makes a symbolic link fail to open, which is treated like a missing file.
    const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0)
        return std::nullopt;
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), chunk, sizeof chunk);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
        // Checked after each chunk, so up to one chunk past the limit is held before giving up.
        if (text.size() > kLargestCacheFile)
            return std::nullopt;
    }
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        // Lines are split on LF only. Each is trimmed and kept only when it is a child name of the
        // parent, so blank and foreign lines drop out.
        const std::string line = platform::Trim(std::string_view(text).substr(at, end - at));
        if (IsCacheableChildName(parentFullName, line))
            names.push_back(line);
        // For a last line without LF, end is the size and at moves past it, which ends the loop.
        at = end + 1;
    }
    // A file with no usable name counts as absent, so the host is asked instead.
    if (names.empty())
        return std::nullopt;
    return names;
}

bool WritePathCache(const std::filesystem::path& file, const std::vector<std::string>& names,
                    std::string_view parentFullName)
{
    std::string text;
    for (const std::string& name : names) {
        // Names that fail the check are left out silently. If all of them fail, an empty file is
        // written, which ReadPathCache later treats as absent.
        if (IsCacheableChildName(parentFullName, name))
            text += name + "\r\n";
    }
    // The nodes made the folder when the first of them was made; it may have gone since.
    ::mkdir(file.parent_path().c_str(), 0700);
    // The result of mkdir is ignored: a folder that already exists is fine, and other problems
    // show when the file is written.
    try {
        platform::ReplaceFile(file, text);
        return true;
    } catch (const platform::ReplaceFileError&) {
        return false;
    }
}

} // namespace vek::nsk
