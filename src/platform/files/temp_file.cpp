// Private temporary files; see temp_file.h.
#include "platform/files/temp_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::platform {

namespace {

std::string TempFolder()
{
    const char* env = std::getenv("TMPDIR");
    std::string folder = (env && *env) ? env : "/tmp";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return folder;
}

} // namespace

std::string MakeTempFileName(bool raiseOnError)
{
    std::string folder = TempFolder();
    if (folder.empty()) {
        if (raiseOnError)
            throw TempFileError(kNoTempFolderText);
        return {};
    }
    std::string name = (std::filesystem::path(folder) / "vekXXXXXX").string();
    // mkstemp makes the file 0600 and fails rather than follow or reuse an existing name.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (raiseOnError)
            throw TempFileError(kNoTempFileText);
        return folder;
    }
    ::close(fd);
    return name;
}

} // namespace vek::platform
