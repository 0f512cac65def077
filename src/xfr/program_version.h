// The program's version as its texts show it: "major.minor.release" and the build number.
#pragma once

#include <cstdint>
#include <string>

namespace vek::xfr {

struct ProgramVersion {
    bool present = false; // false when the program carries no version record
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;

    // Both empty without a version record.
    std::string VersionText() const;
    std::string BuildText() const;
};

inline constexpr const char* kApplicationTitle = "VEK PC to NonStop Server Setup File Transfer";

// "VEKXFR - PC to NonStop Server Setup File Transfer  Release v.1.2.3.4 (IPv4 and IPv6)".
std::string MainWindowCaption(const ProgramVersion& version);
// "Release v.1.2.3.4", the about box's version label.
std::string ReleaseLabel(const ProgramVersion& version);

} // namespace vek::xfr
