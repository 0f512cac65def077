// Program data folders: where they are, when they are made, with which modes, and names from
// outside text.
#include "common/paths/app_paths.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace vek::common;
namespace fs = std::filesystem;

// Checks where the program's data folders go under a temporary home, that each folder is created
// only when first asked for, the permission bits each folder gets, and that names from outside
// cannot reach past the data folder. ModeOf returns a path's permission bits including setuid,
// setgid and sticky, or 0 when stat fails, so a missing folder fails a mode check instead of
// stopping the test.
mode_t ModeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ProgramName, CutAtExeWithoutCase)
{
    // The cut at ".exe" ignores case and drops the directories; the third case shows the name ends
    // at the first ".exe", not only at a final suffix.
    EXPECT_EQ(ProgramNameOf("/opt/vek/Korvane.EXE"), "Korvane");
    EXPECT_EQ(ProgramNameOf("/usr/bin/korvane"), "korvane");
    EXPECT_EQ(ProgramNameOf("vekConfig.exe.bak"), "vekConfig");
    EXPECT_EQ(ProgramNameOf("/bin/x.Exe"), "x");
}

TEST(AppPathEngine, PathsAreMadeOnlyWhenAsked)
{
    vek::test::TempHome home;
    TAppPathEngine paths("korvane", "2.30");
    // Before any SetPerUser call there is no current path, and nothing has been made on disk.
    EXPECT_EQ(paths.CurrentPath(), "");
    const fs::path user = home.dataHome() / "vek" / "korvane 2.30";
    const fs::path common = home.commonData() / "vek" / "korvane 2.30";
    EXPECT_FALSE(fs::exists(user));
    EXPECT_FALSE(fs::exists(common));

    paths.SetPerUser(true);
    EXPECT_EQ(paths.CurrentPath(), user.string() + "/");
    EXPECT_TRUE(paths.PerUser());
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_FALSE(fs::exists(common));

    // Switching to the common folder creates it, and the user folder made earlier stays.
    paths.SetPerUser(false);
    EXPECT_EQ(paths.CurrentPath(), common.string() + "/");
    EXPECT_TRUE(fs::is_directory(user));
    EXPECT_TRUE(fs::is_directory(common));
}

TEST(AppPathEngine, PrivateFoldersForTheUserSharedOnesForTheGroup)
{
    vek::test::TempHome home;
    // With umask 0, any mode left to the default would come out wider than the expected ones. The
    // old mask is restored before the checks.
    const mode_t old = ::umask(0); // modes must not depend on the umask either way
    TAppPathEngine paths("korvane", "2.30");
    paths.UserPath();
    paths.CommonPath();
    ::umask(old);
    EXPECT_EQ(ModeOf(home.dataHome() / "vek"), 0700u);
    EXPECT_EQ(ModeOf(home.dataHome() / "vek" / "korvane 2.30"), 0700u);
    // 02770 sets the setgid bit, so files made inside take the folder's group, and it gives full
    // access to owner and group and none to others.
    EXPECT_EQ(ModeOf(home.commonData()), 02770u);
    EXPECT_EQ(ModeOf(home.commonData() / "vek" / "korvane 2.30"), 02770u);
}

TEST(AppPathEngine, HostileNamesStayInsideTheDataFolder)
{
    vek::test::TempHome home;
    // A parent step, a slash or a newline in the program name gives an empty path rather than a
    // folder somewhere else.
    for (const char* program : {"../../etc", "a/b", "x\ny"}) {
        TAppPathEngine paths(program, "2.30");
        EXPECT_EQ(paths.UserPath(), "") << program;
    }
    EXPECT_EQ(TAppPathEngine("korvane", "/..").UserPath(), "");

    TAppPathEngine paths("korvane", "2.30");
    EXPECT_FALSE(paths.ChildPath("Default.reg")); // no current path yet
    paths.SetPerUser(true);
    // Backslashes, a bare parent step and relative climbs are refused. A name with a space is
    // allowed and lands directly in the current folder.
    EXPECT_EQ(paths.ChildPath("PATH.\\PROD"), std::nullopt);
    EXPECT_EQ(paths.ChildPath(".."), std::nullopt);
    EXPECT_EQ(paths.ChildPath("../../.bashrc"), std::nullopt);
    const auto ok = paths.ChildPath("My Session.reg");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->parent_path().string() + "/", paths.CurrentPath());
}

TEST(AppPathEngine, FolderThatCannotBeMadeIsReportedAndUsedAnyway)
{
    vek::test::TempHome home;
    fs::create_directories(home.dataHome());
    // A file named vek takes the folder's place, so creating the user folder must fail.
    std::ofstream(home.dataHome() / "vek") << "a file where the folder should be";
    vek::test::RecordingMessages messages;
    TAppPathEngine paths("korvane", "2.30", &messages);
    paths.SetPerUser(true);
    const std::string expected = (home.dataHome() / "vek" / "korvane 2.30").string();
    // The path is still returned as if the folder existed, after a single error box with an OK
    // button that names it.
    EXPECT_EQ(paths.CurrentPath(), expected + "/");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Can not create directory " + expected);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
}

} // namespace
