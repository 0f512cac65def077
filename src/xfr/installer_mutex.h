// The name of the installer mutex, which VekXfr holds (platform::NamedMutex) for its whole run
// so that the setup programs of the sibling products can see that it runs.
#pragma once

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

} // namespace vek::xfr
