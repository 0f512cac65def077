// Version texts; see program_version.h.
#include "xfr/program_version.h"

namespace vek::xfr {

// Without a version record this and BuildText both give empty text, so ReleaseLabel then reads
// "Release v..".
std::string ProgramVersion::VersionText() const
{
    if (!present)
        return {};
    // For major 1, minor 2, release 3 this gives "1.2.3"; the build number is kept apart in
    // BuildText.
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release);
}

std::string ProgramVersion::BuildText() const
{
    return present ? std::to_string(build) : std::string();
}

std::string MainWindowCaption(const ProgramVersion& version)
{
    return "VEKXFR - PC to NonStop Server Setup File Transfer  " + ReleaseLabel(version) +
           " (IPv4 and IPv6)";
}

// The build is joined on with one more dot, so 1.2.3 with build 4 reads "Release v.1.2.3.4".
std::string ReleaseLabel(const ProgramVersion& version)
{
    return "Release v." + version.VersionText() + "." + version.BuildText();
}

} // namespace vek::xfr
