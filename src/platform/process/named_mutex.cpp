// Named mutexes as lock files; see named_mutex.h.
#include "platform/process/named_mutex.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>

namespace vek::platform {

std::filesystem::path NamedMutex::LockPath(std::string_view name,
                                           const std::filesystem::path& runtimeFolder)
{
    std::string safe;
    for (const char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '-';
        safe += keep ? c : '_';
    }
    return runtimeFolder / ("vek-mutex-" + safe + ".lock");
}

NamedMutex::NamedMutex(std::string_view name, const std::filesystem::path& runtimeFolder)
    : name_(name)
{
    if (name.empty())
        return;
    path_ = LockPath(name, runtimeFolder);
    fd_.Reset(::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd_.Get() < 0)
        throw std::system_error(errno, std::generic_category(), path_.string());
    // A program holding it exclusively does not stop us: like a named mutex, the name simply
    // exists for both.
    ::flock(fd_.Get(), LOCK_SH | LOCK_NB);
}

bool NamedMutex::IsHeld(const std::filesystem::path& lockPath)
{
    const UniqueFd fd(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    return fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0;
}

} // namespace vek::platform
