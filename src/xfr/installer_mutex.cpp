// The installer mutex; see installer_mutex.h.
#include "xfr/installer_mutex.h"

#include "platform/text/text.h"

#include <algorithm>

namespace vek::xfr {

std::string WithoutLastTwoParts(const std::string& version)
{
    std::string out = version;
    for (int i = 0; i < 2; ++i) {
        const auto dot = out.rfind('.');
        out = dot == std::string::npos ? std::string() : out.substr(0, dot);
    }
    return out;
}

std::string InstallerMutexName(std::vector<std::string> fileNames,
                               const FileVersionReader& versionOf)
{
    // Sorting by upper-cased name fixes which match comes last, whatever order the folder listed
    // the files in.
    std::sort(fileNames.begin(), fileNames.end(), [](const std::string& a, const std::string& b) {
        return platform::UpperCase(a) < platform::UpperCase(b);
    });
    std::string name;
    for (const auto& file : fileNames) {
        const std::string upper = platform::UpperCase(file);
        for (const std::string sibling : kMutexSiblings) {
            // The .EXE suffix is 4 characters, so bare is the name without it, and WENDRAKE
            // matches as well as WENDRAKE.EXE.
            const std::string bare = sibling.substr(0, sibling.size() - 4);
            if (upper != sibling && upper != bare)
                continue;
            // A match without a readable version leaves name unchanged, so an earlier match keeps
            // it.
            if (const auto version = versionOf(file))
                name = sibling + WithoutLastTwoParts(*version);
        }
    }
    return name;
}

} // namespace vek::xfr
