// Key paths of a program; see key_paths.h.
#include "common/identity/key_paths.h"

#include "platform/registry/registry_values.h"

namespace vek::common {

using platform::IsKeyName;

std::string MakerKeyPath(std::string_view relative)
{
    // relative is joined as given, with no check; an empty one leaves a trailing backslash.
    return std::string(kMakerKey) + "\\" + std::string(relative);
}

std::optional<std::string> VersionKeyPathOf(std::string_view app, std::string_view version)
{
    // Both parts are checked before anything is joined, so failing either one gives nothing rather
    // than a partial path.
    if (!IsKeyName(app) || !IsKeyName(version))
        return std::nullopt;
    return MakerKeyPath(std::string(app) + "\\" + std::string(version));
}

std::string SessionsKeyPathBelow(std::string_view versionKeyPath)
{
    return std::string(versionKeyPath) + "\\" + std::string(kSessionsKey);
}

std::string SessionKeyPathBelow(std::string_view versionKeyPath, std::string_view session)
{
    // The session name is appended unchecked, unlike the parts checked by VersionKeyPathOf.
    return SessionsKeyPathBelow(versionKeyPath) + "\\" + std::string(session);
}

std::optional<std::string> ApplicationKeyPath(const AppRecord& record)
{
    const std::string app = ApplicationKey(record);
    // An empty key, from an InternalName of three characters or fewer, is rejected here too.
    if (!IsKeyName(app))
        return std::nullopt;
    return MakerKeyPath(app);
}

std::optional<std::string> VersionKeyPath(const AppRecord& record)
{
    return VersionKeyPathOf(ApplicationKey(record), VersionKey(FieldText(record.ProductVersion)));
}

std::optional<std::string> SessionsKeyPath(const AppRecord& record)
{
    const auto version = VersionKeyPath(record);
    // Nothing whenever the version key path is nothing.
    return version ? std::optional(SessionsKeyPathBelow(*version)) : std::nullopt;
}

} // namespace vek::common
