// Named mutexes: the lock file exists and is held exactly while some holder lives, several
// holders share it, and no name leaves the runtime folder.
#include "platform/process/named_mutex.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>

namespace vek::platform {
namespace {

TEST(NamedMutex, HeldForTheLifeOfItsHolders)
{
    test::TempHome home;
    const auto path = NamedMutex::LockPath("TARNOCK.EXE7/../1", home.runtimeDir());
    EXPECT_EQ(path.parent_path(), home.runtimeDir());
    EXPECT_EQ(path.filename(), "vek-mutex-TARNOCK.EXE7_.._1.lock");
    EXPECT_FALSE(NamedMutex::IsHeld(path));
    {
        NamedMutex mutex("TARNOCK.EXE7/../1", home.runtimeDir());
        EXPECT_EQ(mutex.Path(), path);
        EXPECT_TRUE(NamedMutex::IsHeld(path));
        NamedMutex second("TARNOCK.EXE7/../1", home.runtimeDir());
        EXPECT_TRUE(NamedMutex::IsHeld(path)) << "a second copy runs too";
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(NamedMutex::IsHeld(path));
}

TEST(NamedMutex, UnnamedHasNoFileAndAMissingFolderThrows)
{
    test::TempHome home;
    NamedMutex unnamed("", home.runtimeDir());
    EXPECT_TRUE(unnamed.Path().empty());
    EXPECT_THROW(NamedMutex("X", home.root() / "missing"), std::system_error);
}

} // namespace
} // namespace vek::platform
