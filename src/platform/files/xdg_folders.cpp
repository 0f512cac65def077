/*
 * Resolves the user's home and base-directory folders from the environment, counting a variable
 * only when its value starts with '/'. AbsoluteEnv is the single filter every lookup passes
 * through. EnvOrBelowHome falls back to HomeFolder joined with a fixed relative part, so the data,
 * config and cache folders are empty only when both their variable and the home folder are
 * unusable. XdgRuntimeDir has no fallback.
 */
#include "platform/files/xdg_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace vek::platform {
namespace {

std::filesystem::path AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path EnvOrBelowHome(const char* name, const char* belowHome)
{
    if (auto set = AbsoluteEnv(name); !set.empty())
        return set;
    const std::filesystem::path home = HomeFolder();
    return home.empty() ? home : home / belowHome;
}

} // namespace

std::filesystem::path HomeFolder()
{
    if (auto home = AbsoluteEnv("HOME"); !home.empty())
        return home;
    // If the entry does not fit in 16 KiB, getpwuid_r fails and the result is empty.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir == '/')
        return found->pw_dir;
    return {};
}

std::filesystem::path XdgDataHome()
{
    return EnvOrBelowHome("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path XdgConfigHome()
{
    return EnvOrBelowHome("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgCacheHome()
{
    return EnvOrBelowHome("XDG_CACHE_HOME", ".cache");
}

std::filesystem::path XdgRuntimeDir()
{
    return AbsoluteEnv("XDG_RUNTIME_DIR");
}

std::vector<std::filesystem::path> XdgDataDirs()
{
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS counts as unset, but a set list whose entries are all relative yields
    // an empty vector, not the defaults.
    const std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::vector<std::filesystem::path> folders;
    std::size_t start = 0;
    // The <= test also visits the part after the last colon: "/a::/b" yields /a and /b, the empty
    // middle entry skipped.
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        const std::string_view dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            folders.emplace_back(dir);
        start = end + 1;
    }
    return folders;
}

} // namespace vek::platform
