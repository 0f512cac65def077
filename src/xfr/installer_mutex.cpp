// The installer mutex; see installer_mutex.h.
#include "xfr/installer_mutex.h"

#include "platform/text.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace vek::xfr {

std::string WithoutLastTwoParts(const std::string& version)
{
    std::string out = version;
    for (int i = 0; i < 2; ++i) {
        const auto dot = out.rfind('.');
        out = dot == std::string::npos ? std::string() : out.substr(0, dot);
    }
    return out;
}

std::string InstallerMutexName(std::vector<std::string> fileNames,
                               const FileVersionReader& versionOf)
{
    std::sort(fileNames.begin(), fileNames.end(), [](const std::string& a, const std::string& b) {
        return platform::UpperCase(a) < platform::UpperCase(b);
    });
    std::string name;
    for (const auto& file : fileNames) {
        const std::string upper = platform::UpperCase(file);
        for (const std::string sibling : kMutexSiblings) {
            const std::string bare = sibling.substr(0, sibling.size() - 4);
            if (upper != sibling && upper != bare)
                continue;
            if (const auto version = versionOf(file))
                name = sibling + WithoutLastTwoParts(*version);
        }
    }
    return name;
}

std::filesystem::path InstallerMutex::LockPath(const std::string& name,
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

InstallerMutex::InstallerMutex(const std::string& name, const std::filesystem::path& runtimeFolder)
    : name_(name)
{
    if (name.empty())
        return;
    path_ = LockPath(name, runtimeFolder);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), path_.string());
    // A setup program holding it exclusively does not stop us: like a named mutex, the name
    // simply exists for both.
    ::flock(fd_, LOCK_SH | LOCK_NB);
}

InstallerMutex::~InstallerMutex()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InstallerMutex::IsHeld(const std::filesystem::path& lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

} // namespace vek::xfr
