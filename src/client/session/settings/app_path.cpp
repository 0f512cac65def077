// App Paths entries of the machine's settings; see app_path.h.
#include "client/session/settings/app_path.h"

#include "platform/registry/registry_values.h"

#include <filesystem>

namespace vek::session {

namespace {
constexpr std::string_view kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
}

std::string GetAppPath(const platform::RegistryStore& machine, std::string_view fileName)
{
    // Only the name counts: a path in the argument never leads to another key.
    const std::string name = std::filesystem::path(std::string(fileName)).filename().string();
    if (!platform::IsKeyName(name))
        return {};
    try {
        const auto key = machine.OpenKey(std::string(kAppPaths) + name);
        return key ? key->ReadText("").value_or("") : std::string();
    } catch (const platform::RegistryError&) {
        return {};
    }
}

std::string GetAppPath(std::string_view fileName)
{
    try {
        return GetAppPath(platform::RegistryStore::OpenMachine(), fileName);
    } catch (const platform::RegistryError&) {
        return {};
    }
}

} // namespace vek::session
