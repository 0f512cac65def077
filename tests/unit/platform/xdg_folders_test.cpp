// The user's folders from the environment: absolute variables win, relative ones are ignored,
// and without HOME the home folder comes from the password database rather than "/".
#include "platform/files/xdg_folders.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vek::platform;

fs::path PasswordDatabaseHome()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? fs::path(entry->pw_dir) : fs::path();
}

TEST(XdgFolders, AbsoluteVariablesWinAndRelativeOnesFallBackBelowHome)
{
    vek::test::TempHome home;
    home.set("HOME", home.root().string());
    home.set("XDG_DATA_HOME", "/srv/data");
    home.set("XDG_CONFIG_HOME", "relative/config");
    home.set("XDG_CACHE_HOME", "");
    home.set("XDG_RUNTIME_DIR", "run");
    EXPECT_EQ(XdgDataHome(), "/srv/data");
    EXPECT_EQ(XdgConfigHome(), home.root() / ".config");
    EXPECT_EQ(XdgCacheHome(), home.root() / ".cache");
    EXPECT_EQ(XdgRuntimeDir(), fs::path());
}

TEST(XdgFolders, WithoutHomeTheHomeFolderIsThePasswordDatabases)
{
    vek::test::TempHome home;
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    const fs::path own = PasswordDatabaseHome();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(HomeFolder(), own);
    EXPECT_EQ(XdgDataHome(), own / ".local/share");
    // A relative HOME is no home either.
    home.set("HOME", "somewhere");
    EXPECT_EQ(HomeFolder(), own);
}

TEST(XdgFolders, DataDirsKeepTheirOrderAndSkipRelativeEntries)
{
    vek::test::TempHome home;
    ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(XdgDataDirs(), (std::vector<fs::path>{"/usr/local/share", "/usr/share"}));
    home.set("XDG_DATA_DIRS", "/opt/share::rel/share:/usr/share");
    EXPECT_EQ(XdgDataDirs(), (std::vector<fs::path>{"/opt/share", "/usr/share"}));
}

} // namespace
