// The program's per-user folder, <base>/vek/<program> <version>/, where Component.ctx lives.
// The base is the local application-data folder unless a /cache=<folder> option names another.
#pragma once

#include "common/window/message_service.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek::xfr {

struct AppPaths {
    std::filesystem::path appLocalPath; // without trailing separator
    bool terminate = false;   // a /cache= folder was refused (and reported): end the program
    bool folderReady = false; // false: the folder could not be made (reported); state is not saved

    // The folder as the program shows and joins it: with a trailing separator.
    std::string AppLocalPathText() const { return appLocalPath.string() + "/"; }
};

// True for an argument that is a /cache= option (the prefix in any case).
bool IsCacheOption(const std::string& argument);

// `programFile` is the executable's file name; its part up to the first dot names the folder.
// A refused /cache= folder and a folder that cannot be made are shown as errors.
AppPaths ResolveAppPaths(const std::vector<std::string>& arguments,
                         const std::filesystem::path& localAppData, const std::string& programFile,
                         const std::string& versionText, common::MessageService& messages);

// The setup folder: the first argument that is not a /cache= option; otherwise NonStop or Tandem
// in the current folder when one exists, else the current folder.
std::filesystem::path SetupFolder(const std::vector<std::string>& arguments,
                                  const std::filesystem::path& currentFolder);

} // namespace vek::xfr
