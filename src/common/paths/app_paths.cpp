// Program data folders; see app_paths.h.
#include "common/paths/app_paths.h"

#include "common/text/text_utils.h"
#include "platform/files/private_folder.h"
#include "platform/files/safe_path.h"
#include "platform/files/xdg_folders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace vek::common {

namespace {

constexpr const char* kMakerFolder = "vek";
constexpr const char* kDefaultCommonFolder = "/var/lib/orvalent";

std::string WithSeparator(const std::filesystem::path& p)
{
    std::string s = p.string();
    // The separator is appended only once, and an empty path stays empty, so "no path" survives.
    if (!s.empty() && s.back() != '/')
        s.push_back('/');
    return s;
}

// "<base>/vek/<program> <version>/", or empty when the base is unknown or the name refused.
std::string DataPath(const std::filesystem::path& base, std::string_view program,
                     std::string_view version)
{
    if (base.empty())
        return {};
    // For example, base "/home/u/.local/share", program "Korvane" and version "2.30" give
    // "/home/u/.local/share/vek/Korvane 2.30/".
    const auto path = platform::SafeChildPath(base / kMakerFolder,
                                              std::string(program) + " " + std::string(version));
    return path ? WithSeparator(*path) : std::string();
}

} // namespace

std::filesystem::path LocalAppDataFolder()
{
    return platform::XdgDataHome();
}

std::filesystem::path CommonAppDataFolder()
{
    // Only an absolute value is taken. An unset, empty or relative value falls back to the
    // default.
    if (const char* common = std::getenv("VEK_COMMON_DATA"); common && *common == '/')
        return common;
    return kDefaultCommonFolder;
}

std::string ProgramNameOf(const std::filesystem::path& executable)
{
    const std::string name = executable.filename().string();
    // The upper-cased copy is used only to find the position; the cut is made on the original
    // name, so its case is kept. Everything from the first ".exe" on is dropped, so "a.exe.bak"
    // gives "a".
    const auto at = UpperCase(name).find(".EXE");
    return at == std::string::npos ? name : name.substr(0, at);
}

TAppPathEngine::TAppPathEngine(std::string_view programName, std::string_view versionText,
                               MessageService* messages, const AppDataBases& bases)
    : user_(DataPath(bases.user, programName, versionText)),
      common_(DataPath(bases.common, programName, versionText)), messages_(messages)
{}

const std::string& TAppPathEngine::UserPath()
{
    // The path is returned even when creating its folder failed; a refused name returns empty.
    EnsureDir(user_, kUserFolderMode);
    return user_;
}

const std::string& TAppPathEngine::CommonPath()
{
    EnsureDir(common_, kCommonFolderMode);
    return common_;
}

void TAppPathEngine::SetPerUser(bool perUser)
{
    perUser_ = perUser;
    // current_ becomes empty when the chosen path was refused, and ChildPath then returns nothing.
    current_ = perUser ? UserPath() : CommonPath();
}

std::optional<std::filesystem::path> TAppPathEngine::ChildPath(std::string_view name) const
{
    if (current_.empty())
        return std::nullopt;
    return platform::SafeChildPath(current_, name);
}

bool TAppPathEngine::EnsureDir(const std::string& path, mode_t mode)
{
    if (path.empty())
        return false;
    // The trailing separator is removed before the folder is made.
    const std::string folder = path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    if (platform::MakeFolders(folder, mode))
        return true;
    // Without a message service a failure is silent and only the return value shows it.
    if (messages_)
        ShowMessage(*messages_, MessageIcon::Error, "Can not create directory " + folder);
    return false;
}

} // namespace vek::common
