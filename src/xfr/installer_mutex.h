// The installer mutex: a name that exists exactly while VekXfr runs, so the setup programs of the
// sibling products can see it. It is a lock file in the runtime folder, held with a shared lock
// for the whole run (several copies may run); a setup program tests it with an exclusive lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek::xfr {

// The sibling products, in the order their names are tried.
inline constexpr const char* kMutexSiblings[] = {"TARNOCK.EXE", "WENDRAKE.EXE", "HOLMGRAVE.EXE",
                                                 "CORVESTRAND.EXE"};

// The FileVersion text of a file beside the program, nothing when it has no readable version.
using FileVersionReader = std::function<std::optional<std::string>(const std::string& fileName)>;

// The sibling's name followed by its file version without the last two parts (WENDRAKE.EXE5.2
// for 5.2.1.7); the last match over the files (sorted without case, so the result does not depend
// on the order the folder lists them) and the sibling names wins; empty without a match. A file
// matches by its upper-cased name, with or without the .EXE.
std::string InstallerMutexName(std::vector<std::string> fileNames,
                               const FileVersionReader& versionOf);

// The version text without its last two dot-separated parts.
std::string WithoutLastTwoParts(const std::string& version);

class InstallerMutex {
public:
    // An empty name makes an unnamed mutex: nothing to see from outside, no file. Throws
    // std::system_error when the lock file cannot be made.
    InstallerMutex(const std::string& name, const std::filesystem::path& runtimeFolder);
    ~InstallerMutex();
    InstallerMutex(const InstallerMutex&) = delete;
    InstallerMutex& operator=(const InstallerMutex&) = delete;

    const std::string& name() const { return name_; }
    const std::filesystem::path& path() const { return path_; }

    // The lock file of a name (only letters, digits, dot and dash of it are used).
    static std::filesystem::path LockPath(const std::string& name,
                                          const std::filesystem::path& runtimeFolder);
    // What a setup program asks: is some copy holding the name?
    static bool IsHeld(const std::filesystem::path& lockPath);

private:
    std::string name_;
    std::filesystem::path path_;
    int fd_ = -1;
};

} // namespace vek::xfr
