// Key paths of a program; see key_paths.h.
#include "common/identity/key_paths.h"

#include "platform/registry_values.h"

namespace vek::common {

using platform::IsKeyName;

std::optional<std::string> ApplicationKeyPath(const AppRecord& record)
{
    const std::string app = ApplicationKey(record);
    if (!IsKeyName(app))
        return std::nullopt;
    return std::string(kMakerKey) + "\\" + app;
}

std::optional<std::string> VersionKeyPath(const AppRecord& record)
{
    const auto app = ApplicationKeyPath(record);
    const std::string version = VersionKey(FieldText(record.ProductVersion));
    if (!app || !IsKeyName(version))
        return std::nullopt;
    return *app + "\\" + version;
}

std::optional<std::string> SessionsKeyPath(const AppRecord& record)
{
    const auto version = VersionKeyPath(record);
    return version ? std::optional(*version + "\\Sessions") : std::nullopt;
}

} // namespace vek::common
