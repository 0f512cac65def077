// The user's folders as the desktop's base-directory rules name them, resolved in one place for
// every program and the library: a variable counts only when it holds an absolute path, and
// without HOME the home folder comes from the password database.
#pragma once

#include <filesystem>
#include <vector>

namespace vek::platform {

// $HOME when absolute, else the user's entry in the password database; empty when neither.
std::filesystem::path HomeFolder();
// $XDG_DATA_HOME, else <home>/.local/share; empty without a home folder.
std::filesystem::path XdgDataHome();
// $XDG_CONFIG_HOME, else <home>/.config; empty without a home folder.
std::filesystem::path XdgConfigHome();
// $XDG_CACHE_HOME, else <home>/.cache; empty without a home folder.
std::filesystem::path XdgCacheHome();
// $XDG_RUNTIME_DIR; empty when it is not set to an absolute path.
std::filesystem::path XdgRuntimeDir();
// The folders of $XDG_DATA_DIRS in order (relative entries are ignored), else /usr/local/share
// and /usr/share.
std::vector<std::filesystem::path> XdgDataDirs();

} // namespace vek::platform
