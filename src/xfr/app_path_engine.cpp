// The per-user folder and the /cache= option; see app_path_engine.h.
#include "xfr/app_path_engine.h"

#include "common/paths/app_paths.h"
#include "platform/text/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::xfr {
namespace {

constexpr std::string_view kCachePrefix = "/CACHE=";

// Why `folder` cannot hold the program's state, as the end of "Cache location <folder> ...";
// empty when it can. A base that other users may write to, or that belongs to someone else, is
// refused: they could plant links there that our writes follow. The folder must also take a new
// file; a probe with a fixed name would fail on a leftover file, so it is an unnamed temporary
// file that goes away on close.
std::string BaseProblem(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return "does not have read/write access.";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "can be written by other users, who could change what the program keeps there.";
    if (st.st_uid != ::geteuid())
        return "belongs to another user, who could change what the program keeps there.";
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return "does not have read/write access.";
    ::close(fd);
    return {};
}

} // namespace

bool IsCacheOption(const std::string& argument)
{
    return platform::UpperCase(argument.substr(0, kCachePrefix.size())) == kCachePrefix;
}

AppPaths ResolveAppPaths(const std::vector<std::string>& arguments,
                         const std::filesystem::path& localAppData, const std::string& programFile,
                         const std::string& versionText, common::MessageService& messages)
{
    AppPaths out;
    const auto refuse = [&](const std::string& text) {
        common::ShowMessage(messages, common::MessageIcon::Error, text);
        out.terminate = true;
        return out;
    };
    std::filesystem::path base = localAppData;
    for (const auto& arg : arguments) {
        if (!IsCacheOption(arg))
            continue;
        const std::string folder = platform::Trim(arg.substr(kCachePrefix.size()));
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec))
            return refuse("Directory " + folder +
                          " does not exist, cannot redirect application cache to "
                          "non-existing location.\nApplication is terminating.");
        if (std::string problem = BaseProblem(folder); !problem.empty())
            return refuse("Cache location " + folder + " " +
                          problem.append("\nApplication is terminating."));
        base = folder;
    }
    const std::string stem = programFile.substr(0, programFile.find('.'));
    common::TAppPathEngine engine(stem, versionText, &messages, {.user = base});
    const std::string& path = engine.UserPath();
    out.appLocalPath = std::filesystem::path(path).parent_path();
    std::error_code ec;
    out.folderReady = !path.empty() && std::filesystem::is_directory(path, ec);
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
