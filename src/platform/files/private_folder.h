// Making folders so that nobody else can slip a link or a folder of their own in: each missing
// folder is created, then opened without following links, checked to belong to this user, and
// given its mode on the open folder, never by path. And the user's private runtime folder.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace vek::platform {

// mkdir -p: every missing folder of `folder` is created with `mode` (the umask neither narrows
// nor widens it), each inside the one made before it. Folders that exist are taken as they are.
// False, with the reason in `why`, when a folder cannot be made, is a link or another user's.
bool MakeFolders(const std::filesystem::path& folder, mode_t mode, std::string* why = nullptr);

// The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path to a folder of this
// user's that only this user can enter; else the private "vek-runtime" folder (0700) in the
// user's cache folder ($XDG_CACHE_HOME, else ~/.cache), made when missing. Empty when neither
// can be had.
std::filesystem::path PrivateRuntimeFolder();

} // namespace vek::platform
