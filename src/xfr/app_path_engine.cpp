// The per-user folder and the /cache= option; see app_path_engine.h.
#include "xfr/app_path_engine.h"

#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::xfr {
namespace {

constexpr std::string_view kCachePrefix = "/CACHE=";

// The folder must take a new file. A probe with a fixed name would fail on a leftover file, so it
// is an unnamed temporary file that goes away on close. A base that other users may write to, or
// that belongs to someone else, is refused: they could plant links there that our writes follow.
bool IsUsableBase(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Each missing folder is made private to the user.
bool CreatePrivateFolders(const std::filesystem::path& path)
{
    std::filesystem::path built;
    for (const auto& part : path) {
        built /= part;
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return std::filesystem::is_directory(path);
}

} // namespace

bool IsCacheOption(const std::string& argument)
{
    return platform::UpperCase(argument.substr(0, kCachePrefix.size())) == kCachePrefix;
}

AppPaths ResolveAppPaths(const std::vector<std::string>& arguments,
                         const std::filesystem::path& localAppData, const std::string& programFile,
                         const std::string& versionText)
{
    AppPaths out;
    std::filesystem::path base = localAppData;
    for (const auto& arg : arguments) {
        if (!IsCacheOption(arg))
            continue;
        const std::string folder = platform::Trim(arg.substr(kCachePrefix.size()));
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            out.fatalMessage = "Directory " + folder +
                               " does not exist, cannot redirect application cache to "
                               "non-existing location.\nApplication is terminating.";
            return out;
        }
        if (!IsUsableBase(folder)) {
            out.fatalMessage = "Cache location " + folder +
                               " does not have read/write access.\nApplication is terminating.";
            return out;
        }
        base = folder;
    }
    const std::string stem = programFile.substr(0, programFile.find('.'));
    out.appLocalPath = base / "vek" / (stem + " " + versionText);
    if (!CreatePrivateFolders(out.appLocalPath))
        out.warning = "Can not create directory " + out.appLocalPathText();
    return out;
}

std::filesystem::path SetupFolder(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& currentFolder)
{
    for (const auto& arg : arguments) {
        if (!IsCacheOption(arg))
            return arg;
    }
    std::error_code ec;
    for (const char* sub : {"NonStop", "Tandem"}) {
        if (std::filesystem::is_directory(currentFolder / sub, ec))
            return currentFolder / sub;
    }
    return currentFolder;
}

} // namespace vek::xfr
