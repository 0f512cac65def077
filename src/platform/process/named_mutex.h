// A named mutex between processes: a lock file in the runtime folder ($XDG_RUNTIME_DIR), held
// with a shared flock for the life of the object. Holding it marks that a program runs; several
// copies may hold it at once, and another program asks with an exclusive try whether any does.
#pragma once

#include "platform/files/unique_fd.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vek::platform {

class NamedMutex {
public:
    // An empty name makes an unnamed mutex: nothing to see from outside, no file. Throws
    // std::system_error when the lock file cannot be opened or created.
    NamedMutex(std::string_view name, const std::filesystem::path& runtimeFolder);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    const std::string& Name() const { return name_; }
    const std::filesystem::path& Path() const { return path_; }

    // The lock file of a name: "vek-mutex-<name>.lock", every character of the name but
    // letters, digits, dot and dash turned into '_', so no name leaves the folder.
    static std::filesystem::path LockPath(std::string_view name,
                                          const std::filesystem::path& runtimeFolder);
    // Whether some process holds the mutex of that lock file.
    static bool IsHeld(const std::filesystem::path& lockPath);

private:
    std::string name_;
    std::filesystem::path path_;
    UniqueFd fd_;
};

} // namespace vek::platform
