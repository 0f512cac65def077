// Replacing a whole file so that readers see the old or the new text and never a part, and a
// crash never leaves half a file.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace vek::platform {

// A file that could not be replaced; the message names the file and the reason.
class ReplaceFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes `text` to a new file in the same folder, flushes it to disk, then renames it over
// `path`. An existing file keeps its permission bits; a new one gets them from the umask. The
// folder must exist. Throws ReplaceFileError on failure; the old file is then unchanged.
void ReplaceFile(const std::filesystem::path& path, std::string_view text);

// The same for a file that is its owner's alone (an export, a report): the new file is mode
// 0600 from its creation on, whatever the old file's bits or the umask were. A symbolic link at
// `path` is replaced by the file, never followed.
void ReplacePrivateFile(const std::filesystem::path& path, std::string_view text);

} // namespace vek::platform
