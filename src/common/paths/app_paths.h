// The data folders of a program version: a private one in the user's data folder and a shared
// one in the all-users folder. The session in use chooses between them (private sessions keep
// their window state, histories and caches to the user).
#pragma once

#include "common/window/message_service.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vek::common {

// The user's data folder: $XDG_DATA_HOME, else ~/.local/share; empty when neither is known.
std::filesystem::path LocalAppDataFolder();
// The all-users data folder: $VEK_COMMON_DATA, else /var/lib/orvalent.
std::filesystem::path CommonAppDataFolder();

// An executable's file name without its folder and without the text from ".exe" on (found
// without regard to case): "/opt/vek/Korvane.EXE" gives "Korvane", "korvane" stays "korvane".
std::string ProgramNameOf(const std::filesystem::path& executable);

// Folder modes: private folders for the user alone; shared folders for the owner and the
// folder's group, which new entries inherit (set-group-id), never for everyone.
inline constexpr mode_t kUserFolderMode = 0700;
inline constexpr mode_t kCommonFolderMode = 02770;

// The folders the two data paths hang off: the user's and the all-users data folder unless a
// program redirects them (VekXfr's /cache= option names another user folder).
struct AppDataBases {
    std::filesystem::path user = LocalAppDataFolder();
    std::filesystem::path common = CommonAppDataFolder();
};

class TAppPathEngine {
public:
    // Computes both paths ("<base>/vek/<program> <version>/"); creates no folder. The version is
    // the text the program names its folders by (korvane's display version "2.30", VekXfr's
    // "1.2.3"). The folder name is refused (and both paths are empty) when the program name or
    // version holds a path separator, a control character or is "." or "..".
    TAppPathEngine(std::string_view programName, std::string_view versionText,
                   MessageService* messages = nullptr, const AppDataBases& bases = {});

    // The private path, after making sure its folder exists.
    const std::string& UserPath();
    // The shared path, after making sure its folder exists.
    const std::string& CommonPath();
    // Remembers the flag and makes the private (true) or shared (false) path current, creating
    // its folder now.
    void SetPerUser(bool perUser);
    bool PerUser() const { return perUser_; }
    // The folder every data file hangs off; empty until SetPerUser is first called.
    const std::string& CurrentPath() const { return current_; }

    // A file or folder named by outside text (a session or host name) directly inside the
    // current path; nothing when the name could leave it or there is no current path.
    std::optional<std::filesystem::path> ChildPath(std::string_view name) const;

    // Makes sure the folder of `path` (which ends in a separator) exists, creating missing
    // parents with `mode`. A failure shows "Can not create directory %s" and returns false;
    // an existing entry of that name, even a file, counts as done.
    bool EnsureDir(const std::string& path, mode_t mode);

private:
    std::string user_;
    std::string common_;
    std::string current_;
    bool perUser_ = false;
    MessageService* messages_;
};

} // namespace vek::common
