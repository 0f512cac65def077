// Atomic whole-file replacement; see replace_file.h.
#include "platform/files/replace_file.h"

#include "platform/files/unique_fd.h"
#include "platform/secrets/secure_random.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::platform {
namespace {

[[noreturn]] void FailToReplace(const std::filesystem::path& path, std::string_view what, int error)
{
    throw ReplaceFileError(path.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

// A temporary file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::filesystem::path& target, mode_t mode)
    {
        // Created with O_EXCL under a random name (mkstemp's method, but with mode 0666 for a
        // shared file so the umask decides a new file's permissions, as for any other file the
        // user creates).
        for (int attempt = 0; attempt < 100 && fd_.Get() < 0; ++attempt) {
            std::uint64_t random = 0;
            if (!TryFillSecureRandom(std::as_writable_bytes(std::span(&random, 1))))
                FailToReplace(target, "cannot create a temporary file", errno);
            char suffix[17];
            std::snprintf(suffix, sizeof suffix, "%016llx",
                          static_cast<unsigned long long>(random));
            path_ = target;
            path_.replace_filename("." + target.filename().string() + "." + suffix);
            fd_.Reset(::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (fd_.Get() < 0 && errno != EEXIST)
                FailToReplace(target, "cannot create a temporary file", errno);
        }
        if (fd_.Get() < 0)
            FailToReplace(target, "cannot create a temporary file", EEXIST);
    }
    ~TemporaryFile()
    {
        if (!renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    UniqueFd& Fd() { return fd_; }
    const std::filesystem::path& Path() const { return path_; }
    void MarkRenamed() { renamed_ = true; }

private:
    std::filesystem::path path_;
    UniqueFd fd_;
    bool renamed_ = false;
};

enum class Permissions { KeepOrUmask, OwnerOnly };

void Replace(const std::filesystem::path& path, std::string_view text, Permissions permissions)
{
    const bool owner = permissions == Permissions::OwnerOnly;
    TemporaryFile temp(path, owner ? 0600 : 0666);
    struct stat st {};
    if (owner ? ::fchmod(temp.Fd().Get(), 0600) != 0
              : ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                    ::fchmod(temp.Fd().Get(), st.st_mode & 07777) != 0)
        FailToReplace(path, "cannot set the permissions of the new file", errno);

    std::string_view rest = text;
    while (!rest.empty()) {
        const auto n = ::write(temp.Fd().Get(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FailToReplace(path, "cannot write", errno);
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(temp.Fd().Get()) != 0)
        FailToReplace(path, "cannot write", errno);
    if (!temp.Fd().Close())
        FailToReplace(path, "cannot write", errno);
    if (::rename(temp.Path().c_str(), path.c_str()) != 0)
        FailToReplace(path, "cannot replace", errno);
    temp.MarkRenamed();

    // Make the rename itself durable. The new text is in place already, so a folder that cannot
    // be synced (some file systems refuse) is not an error.
    auto folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view text)
{
    Replace(path, text, Permissions::KeepOrUmask);
}

void ReplacePrivateFile(const std::filesystem::path& path, std::string_view text)
{
    Replace(path, text, Permissions::OwnerOnly);
}

} // namespace vek::platform
