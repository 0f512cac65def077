// Private temporary files and the texts of their failures.
#include "platform/files/temp_file.h"
#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace vek;
namespace fs = std::filesystem;

// The text of the error platform::MakeTempFileName raises, or "" when it raises none.
std::string RaisedText()
{
    // Passing true makes MakeTempFileName raise on failure instead of returning a fallback.
    try {
        platform::MakeTempFileName(true);
    } catch (const platform::TempFileError& e) {
        return e.what();
    }
    return "";
}

class TempFile : public testing::Test {
protected:
    // UseTmpDir overwrites TMPDIR, and TearDown puts back the value saved_ took, or unsets it.
    void UseTmpDir(const std::string& dir) { ::setenv("TMPDIR", dir.c_str(), 1); }
    void TearDown() override
    {
        if (saved_)
            ::setenv("TMPDIR", saved_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    vek::test::TempHome home;
    // saved_ is captured when the fixture is built, before any test changes TMPDIR.
    std::optional<std::string> saved_ =
        std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt;
};

TEST_F(TempFile, NewPrivateEmptyFileEachTime)
{
    UseTmpDir(home.root().string());
    // Two calls give two distinct names. Each is an existing, empty, regular file in TMPDIR whose
    // name starts with "vek".
    const std::string a = platform::MakeTempFileName(true);
    const std::string b = platform::MakeTempFileName(true);
    EXPECT_NE(a, b);
    for (const auto& name : {a, b}) {
        const fs::path p(name);
        EXPECT_EQ(p.parent_path(), home.root());
        EXPECT_EQ(p.filename().string().rfind("vek", 0), 0u) << name;
        struct stat st {};
        ASSERT_EQ(::stat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The 07777 mask also keeps the setuid, setgid and sticky bits, so any extra bit fails the
        // check against 0600.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_size, 0);
    }
}

TEST_F(TempFile, NoFolderGivesItsTextOrNothing)
{
    const fs::path notAFolder = home.root() / "plain-file";
    std::ofstream(notAFolder) << "x";
    UseTmpDir(notAFolder.string());
    EXPECT_EQ(platform::MakeTempFileName(false), "");
    EXPECT_EQ(RaisedText(), "Cannot establish temporary directory path.");
}

TEST_F(TempFile, FolderWithoutRoomGivesTheFolderOrItsText)
{
    // Nobody, root included, can create a file in /proc.
    UseTmpDir("/proc");
    // The folder exists, but no file can be made in it. Without raising, the folder path itself is
    // returned.
    EXPECT_EQ(platform::MakeTempFileName(false), "/proc");
    EXPECT_EQ(RaisedText(), "Cannot create temporary file in temporary directory path.");
}

} // namespace
