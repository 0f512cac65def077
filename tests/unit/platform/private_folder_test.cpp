// Folders made for this user alone, and the private runtime folder with its fallback.
#include "platform/files/private_folder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using vek::platform::MakeFolders;
using vek::platform::PrivateRuntimeFolder;
namespace fs = std::filesystem;

// Gives the permission bits of the path itself, including the setuid, setgid and sticky bits,
// without following a final link. It gives 0 when lstat fails, so a missing path never matches an
// expected mode.
mode_t ModeOf(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Each test gets a fresh folder under the system temp folder. The three environment variables the
// runtime folder depends on, and the umask, are saved and put back afterwards.
class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable buffer and the
        // chosen name is read back from tmpl.
        std::string tmpl = (fs::temp_directory_path() / "vek-folder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // A variable that was unset is kept as nullopt, so TearDown unsets it again instead of
            // setting it to an empty string.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        ::umask(oldMask);
        // The error_code overload keeps cleanup from throwing inside TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    // Runs at construction, before SetUp, so umask hands back the process mask to restore later
    // and each test starts from 022.
    mode_t oldMask = ::umask(022);
};

TEST_F(PrivateFolder, EveryMissingFolderGetsItsModeWhateverTheUmask)
{
    // One mask that hides nothing and one that hides all group and other bits, so the requested
    // mode must come out exactly, neither widened nor stripped by the umask.
    for (const mode_t mask : {mode_t{0}, mode_t{077}}) {
        ::umask(mask);
        // With mask 077 this is root/m63/a/b: three levels that do not exist yet.
        const fs::path leaf = root / ("m" + std::to_string(mask)) / "a" / "b";
        std::string why;
        ASSERT_TRUE(MakeFolders(leaf, 0700, &why)) << why;
        for (fs::path p = leaf; p != root; p = p.parent_path())
            EXPECT_EQ(ModeOf(p), 0700u) << p;
        // 0770 has group bits that a 077 umask would strip from a plain mkdir, so the mode must be
        // set after creation.
        ASSERT_TRUE(MakeFolders(root / ("s" + std::to_string(mask)), 0770, &why)) << why;
        EXPECT_EQ(ModeOf(root / ("s" + std::to_string(mask))), 0770u);
    }
    // What exists is taken as it stands, a link to a folder too.
    fs::create_directory(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    // The link is followed, so the new folder lands inside the real folder it points to.
    ASSERT_TRUE(MakeFolders(root / "link" / "c", 0700));
    EXPECT_TRUE(fs::is_directory(root / "real" / "c"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(MakeFolders(root / "real", 0700));
}

TEST_F(PrivateFolder, AFileInTheWayIsRefusedWithItsReason)
{
    // The temporary stream writes and closes at the end of the statement, leaving a regular file
    // where a folder is needed.
    std::ofstream(root / "file") << "x";
    std::string why;
    EXPECT_FALSE(MakeFolders(root / "file" / "sub", 0700, &why));
    // The reason must name the path that blocked the creation, not the leaf that was asked for.
    EXPECT_NE(why.find((root / "file").string()), std::string::npos) << why;
}

TEST_F(PrivateFolder, TheRuntimeFolderFallsBackToAPrivateOneOfTheUsers)
{
    const fs::path run = root / "run";
    fs::create_directory(run);
    // owner_all is 0700, so only this user may enter, and the folder is taken as it stands.
    fs::permissions(run, fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    EXPECT_EQ(PrivateRuntimeFolder(), run);

    // Others may enter it, or there is none: the user's own folder in the cache folder.
    fs::permissions(run, fs::perms::all);
    // Once the folder is 0777 it is refused, and a vek-runtime folder is made under XDG_CACHE_HOME
    // instead.
    EXPECT_EQ(PrivateRuntimeFolder(), root / "cache" / "vek-runtime");
    EXPECT_EQ(ModeOf(root / "cache" / "vek-runtime"), 0700u);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(PrivateRuntimeFolder(), root / "cache" / "vek-runtime");
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("HOME", root.c_str(), 1);
    // With no XDG_CACHE_HOME either, the fallback sits in .cache under HOME.
    EXPECT_EQ(PrivateRuntimeFolder(), root / ".cache" / "vek-runtime");

    // One that others can enter is never used, made by whoever.
    fs::permissions(root / ".cache" / "vek-runtime", fs::perms::all);
    // An empty path is the answer when even the fallback is open to others.
    EXPECT_TRUE(PrivateRuntimeFolder().empty());
}

} // namespace
