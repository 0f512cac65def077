// Start-up pieces: the per-user folder and /cache=, the setup folder argument, the installer
// mutex name and lock file, the version texts and the about-box links.
#include "common/mail/mailto.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "xfr/app_path_engine.h"
#include "xfr/installer_mutex.h"
#include "xfr/links.h"
#include "xfr/program_version.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::xfr {
namespace {

namespace fs = std::filesystem;

TEST(AppPaths, DefaultAndRedirectedFolders)
{
    vek::test::TempHome home;
    vek::test::RecordingMessages messages;
    const fs::path local = home.dataHome();
    // With no arguments the folder is <local>/vek/"<name> <version>". AppLocalPathText appends a
    // '/', and the folder is created with owner-only permissions.
    const auto plain = ResolveAppPaths({}, local, "VekXfr", "1.2.3", messages);
    EXPECT_EQ(plain.appLocalPath, local / "vek" / "VekXfr 1.2.3");
    EXPECT_EQ(plain.AppLocalPathText(), (local / "vek" / "VekXfr 1.2.3").string() + "/");
    EXPECT_TRUE(plain.folderReady);
    EXPECT_TRUE(fs::is_directory(plain.appLocalPath));
    EXPECT_EQ(fs::status(plain.appLocalPath).permissions() & fs::perms::all, fs::perms::owner_all);

    const fs::path state = home.root() / "State";
    fs::create_directory(state);
    fs::permissions(state, fs::perms::owner_all);
    // A stray file shows that a folder already holding files is still accepted.
    std::ofstream(state / "chk.tmp") << "left over by someone";
    // The option name is matched without case, and spaces after '=' are dropped. "/setup" before
    // the option does not hide it, and the ".bin" of the program name does not reach the folder
    // name.
    for (const char* option : {"/cache=", "/CACHE=", "/Cache=  "}) {
        const auto moved = ResolveAppPaths({"/setup", std::string(option) + state.string()}, local,
                                           "VekXfr.bin", "1.2.3", messages);
        EXPECT_FALSE(moved.terminate) << option;
        EXPECT_EQ(moved.appLocalPath, state / "vek" / "VekXfr 1.2.3");
    }
    EXPECT_EQ(messages.shown(), std::vector<std::string>{});
}

TEST(AppPaths, BadCacheFoldersEndTheProgram)
{
    vek::test::TempHome home;
    const fs::path missing = home.root() / "missing";
    const fs::path shared = home.root() / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    const fs::path good = home.root() / "good";
    fs::create_directory(good);
    fs::permissions(good, fs::perms::owner_all);
    // Each call gets its own recorder, expects terminate, and checks that nothing was created
    // under the default data home before the program ends.
    const auto refused = [&](const std::vector<std::string>& args) {
        vek::test::RecordingMessages messages;
        const auto paths = ResolveAppPaths(args, home.dataHome(), "VekXfr", "1.2.3", messages);
        EXPECT_TRUE(paths.terminate);
        EXPECT_FALSE(fs::exists(home.dataHome() / "vek")) << "nothing made before the end";
        return messages.shown();
    };

    // A good folder given after a missing one does not save the run, and only the missing folder's
    // message is shown.
    EXPECT_EQ(refused({"/cache=" + missing.string(), "/cache=" + good.string()}),
              std::vector<std::string>{"Error: Directory " + missing.string() +
                                       " does not exist, cannot redirect application cache to "
                                       "non-existing location.\nApplication is terminating."});
    // A folder others may write to is refused for that, such as the system's temporary folder.
    std::vector<fs::path> open = {shared};
    // /tmp is tried only where this machine lets others write to it, so the test does not depend
    // on its mode.
    if ((fs::status("/tmp").permissions() & fs::perms::others_write) != fs::perms::none)
        open.emplace_back("/tmp");
    for (const fs::path& folder : open) {
        EXPECT_EQ(refused({"/cache=" + folder.string()}),
                  std::vector<std::string>{"Error: Cache location " + folder.string() +
                                           " can be written by other users, who could change "
                                           "what the program keeps there.\nApplication is "
                                           "terminating."});
    }
    // Root ignores permission bits, so a read-only folder would look writable; the case is skipped
    // then.
    if (::geteuid() != 0) {
        const fs::path readOnly = home.root() / "ro";
        fs::create_directory(readOnly);
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(refused({"/cache=" + readOnly.string()}),
                  std::vector<std::string>{"Error: Cache location " + readOnly.string() +
                                           " does not have read/write access.\nApplication is "
                                           "terminating."});
        fs::permissions(readOnly, fs::perms::owner_all);
    }
}

TEST(AppPaths, UncreatableFolderIsReportedAndTheRunGoesOn)
{
    vek::test::TempHome home;
    vek::test::RecordingMessages messages;
    // The data root is a regular file, so no folder can be made beneath it. The run still goes on,
    // with folderReady false and a single message.
    const fs::path blocked = home.root() / "file";
    std::ofstream(blocked) << "x";
    const auto paths = ResolveAppPaths({}, blocked, "VekXfr", "1.2.3", messages);
    EXPECT_FALSE(paths.terminate);
    EXPECT_FALSE(paths.folderReady);
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error: Can not create directory " +
                                                         paths.appLocalPath.string()});
}

TEST(SetupFolder, FirstArgumentThatIsNotAnOption)
{
    vek::test::TempHome home;
    const fs::path cwd = home.root();
    // The /cache= option is skipped and the next argument is the folder. With none, the working
    // folder is used unless one of two named subfolders exists, and once the second also exists it
    // wins over the first.
    EXPECT_EQ(SetupFolder({"/cache=/x", "/data/setup"}, cwd), "/data/setup");
    EXPECT_EQ(SetupFolder({"/cache=/x"}, cwd), cwd);
    fs::create_directory(cwd / "Tandem");
    EXPECT_EQ(SetupFolder({}, cwd), cwd / "Tandem");
    fs::create_directory(cwd / "NonStop");
    EXPECT_EQ(SetupFolder({}, cwd), cwd / "NonStop");
}

TEST(InstallerMutex, NameFromTheSiblingFoundLast)
{
    // Files missing from the map have no version, as the reader returns nullopt for them.
    const std::map<std::string, std::string> versions = {
        {"CORVESTRAND.EXE", "3.4.5.6"}, {"TARNOCK.EXE", "7.1.0.2"}, {"wendrake", "5.2.1.7"}};
    const FileVersionReader reader = [&](const std::string& f) -> std::optional<std::string> {
        const auto it = versions.find(f);
        return it == versions.end() ? std::nullopt : std::optional(it->second);
    };
    // Whatever order the folder lists them in.
    EXPECT_EQ(InstallerMutexName({"CORVESTRAND.EXE", "TARNOCK.EXE"}, reader), "TARNOCK.EXE7.1");
    EXPECT_EQ(InstallerMutexName({"TARNOCK.EXE", "CORVESTRAND.EXE"}, reader), "TARNOCK.EXE7.1");
    EXPECT_EQ(InstallerMutexName({"wendrake", "VekXfr"}, reader), "WENDRAKE.EXE5.2");
    EXPECT_EQ(InstallerMutexName({"HOLMGRAVE.EXE", "VekXfr"}, reader), "") << "no version";
    EXPECT_EQ(InstallerMutexName({}, reader), "");
    // Drops the last two dot-separated parts: "1.2.3" gives "1", and "5.2" leaves nothing.
    EXPECT_EQ(WithoutLastTwoParts("5.2"), "");
    EXPECT_EQ(WithoutLastTwoParts("1.2.3"), "1");
}

TEST(ProgramVersion, Texts)
{
    // VersionText joins the first three numbers and BuildText gives the fourth. The caption and
    // release label use all four, and a value-initialised ProgramVersion gives empty text.
    const ProgramVersion v{true, 1, 2, 3, 4};
    EXPECT_EQ(v.VersionText(), "1.2.3");
    EXPECT_EQ(v.BuildText(), "4");
    EXPECT_EQ(MainWindowCaption(v),
              "VEKXFR - PC to NonStop Server Setup File Transfer  Release v.1.2.3.4 (IPv4 and "
              "IPv6)");
    EXPECT_EQ(ReleaseLabel(v), "Release v.1.2.3.4");
    EXPECT_EQ(ProgramVersion{}.VersionText(), "");
}

TEST(Links, EncodedMailAndHttpsWeb)
{
    // Subject and body are percent-encoded: space becomes %20 and comma %2C. '&', '=', '?' and '#'
    // in the body are encoded, so they cannot split the query.
    EXPECT_EQ(common::BuildMailToLink("support@orvalent.example",
                                      SupportMailSubject("Release v.1.2.3.4").toStdString(),
                                      "a&b=c?#"),
              "mailto:support@orvalent.example?subject=To%20VEK%20Support%20team%2C%20Tarnock%20"
              "XP%20v.Release%20v.1.2.3.4&Body=a%26b%3Dc%3F%23");
    // A bare host gains https, and an http link is switched to https.
    EXPECT_EQ(WebLink("www.orvalent.example").toString().toStdString(),
              "https://www.orvalent.example");
    EXPECT_EQ(WebLink("http://www.orvalent.example").scheme().toStdString(), "https");
}

} // namespace
} // namespace vek::xfr
