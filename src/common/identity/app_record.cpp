// The application record and the texts derived from it; see app_record.h.
#include "common/identity/app_record.h"

#include <cstring>

namespace vek::common {

AppRecord EmptyAppRecord()
{
    AppRecord r;
    // Every byte is zeroed, so each text field starts NUL-terminated and KeyExists starts at 0.
    std::memset(&r, 0, sizeof r);
    return r;
}

std::string ApplicationKey(const AppRecord& record)
{
    const std::string name = FieldText(record.InternalName);
    // The first three characters are dropped, so a name of three characters or fewer gives an
    // empty key.
    return name.size() > 3 ? name.substr(3) : std::string();
}

std::string VersionKey(std::string_view productVersion)
{
    const auto dot = productVersion.rfind('.');
    return dot == std::string_view::npos ? std::string()
                                         : std::string(productVersion.substr(0, dot));
}

DisplayVersion MakeDisplayVersion(std::uint16_t major, std::uint16_t minor, std::uint16_t release,
                                  std::uint16_t build)
{
    // The release is joined to the minor's low byte unmasked and with no dot: 2, 3, 10 gives
    // "2.310". The build 0x0109 keeps its low byte and gives "9".
    return {std::to_string(major) + "." + std::to_string(minor & 0xFF) + std::to_string(release),
            std::to_string(build & 0xFF)};
}

} // namespace vek::common
