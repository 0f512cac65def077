// Private folders; see private_folder.h.
#include "platform/files/private_folder.h"

#include "platform/files/unique_fd.h"
#include "platform/files/xdg_folders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vek::platform {
namespace {

bool Fail(std::string* why, const std::filesystem::path& folder, const char* what)
{
    // `why` is optional. The result is always false, so callers can return it directly.
    if (why != nullptr)
        *why = folder.string() + ": " + what;
    return false;
}

// A folder of this user's that nobody else may enter or change.
bool IsPrivateFolder(int fd)
{
    struct stat st {};
    // Checks the open descriptor, not a path: a folder owned by the effective user with no group
    // or other permission bits.
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

bool MakeFolders(const std::filesystem::path& folder, mode_t mode, std::string* why)
{
    // The missing folders, deepest first; the first one that exists is where making starts.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path existing = folder;
    // Walks up until lstat finds something. An entry that exists, even a link, counts as existing.
    // For "a/b/c" with only "a" present, missing holds a/b/c then a/b, and making starts in "a".
    for (; !existing.empty() && existing != existing.root_path();
         existing = existing.parent_path()) {
        struct stat st {};
        if (::lstat(existing.c_str(), &st) == 0)
            break;
        missing.push_back(existing);
    }
    if (missing.empty())
        return true;
    // A relative path none of whose parts exist is made from the current folder.
    if (existing.empty())
        existing = ".";
    UniqueFd parent(::open(existing.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.Get() < 0)
        return Fail(why, existing, std::strerror(errno));
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const std::string name = it->filename().string();
        // Made for this user alone until its mode is set on the open folder.
        if (::mkdirat(parent.Get(), name.c_str(), 0700) != 0 && errno != EEXIST)
            return Fail(why, *it, std::strerror(errno));
        UniqueFd made(
            ::openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (made.Get() < 0)
            return Fail(why, *it, errno == ELOOP ? "is a link" : std::strerror(errno));
        struct stat st {};
        if (::fstat(made.Get(), &st) != 0 || st.st_uid != ::geteuid())
            return Fail(why, *it, "belongs to another user");
        if (::fchmod(made.Get(), mode) != 0)
            return Fail(why, *it, std::strerror(errno));
        // Holding the descriptor of the folder just checked, not its path, means a later rename or
        // link cannot redirect the next mkdirat.
        parent.Reset(made.Release()); // the next one is made inside this very folder
    }
    return true;
}

std::filesystem::path PrivateRuntimeFolder()
{
    if (auto runtime = XdgRuntimeDir(); !runtime.empty()) {
        const UniqueFd fd(::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() >= 0 && IsPrivateFolder(fd.Get()))
            return runtime;
    }
    const std::filesystem::path cache = XdgCacheHome();
    if (cache.empty())
        return {};
    const std::filesystem::path folder = cache / "vek-runtime";
    // An existing folder is taken by MakeFolders as it is, so its privacy is checked below.
    if (!MakeFolders(folder, 0700))
        return {};
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // O_NOFOLLOW refuses a link at the last part of the path, and IsPrivateFolder then checks the
    // owner and mode.
    return fd.Get() >= 0 && IsPrivateFolder(fd.Get()) ? folder : std::filesystem::path();
}

} // namespace vek::platform
