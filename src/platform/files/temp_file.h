// Private temporary files: a new, empty file of the user's own (mode 0600) with an unpredictable
// name, in the system's temporary folder.
#pragma once

#include <stdexcept>
#include <string>

namespace vek::platform {

class TempFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kNoTempFolderText = "Cannot establish temporary directory path.";
inline constexpr const char* kNoTempFileText =
    "Cannot create temporary file in temporary directory path.";

// Creates a new empty file named "vek" and six random characters in $TMPDIR (else /tmp) and
// returns its full name; the caller removes it. On failure, with `raiseOnError` it throws
// TempFileError with one of the texts above; without it, it returns the folder name when only
// the file could not be made, or an empty text when there is no usable folder.
std::string MakeTempFileName(bool raiseOnError);

} // namespace vek::platform
