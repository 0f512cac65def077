// The library's own settings object: what it reads at load, what it writes back at unload, and
// that a program without a version record leaves the store alone.
#include "client/session/settings/settings.h"
#include "comm/settings/lib_settings.h"
#include "common/identity/app_record.h"
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vek::comm::TLibDisplayOptions;
using vek::comm::TLibIni;
using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;

// The key that holds the display options for the program record built below.
constexpr const char* kWindowPath = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Window";

// The Window path above carries the first three parts of this record's version.
vek::common::AppRecord Korvane()
{
    auto record = vek::common::EmptyAppRecord();
    vek::common::SetField(record.InternalName, "vekKorvane");
    vek::common::SetField(record.ProductVersion, "2.3.0.9");
    return record;
}

// Opens the store read-only and returns separate markers for a missing key and a missing value, so
// a failed comparison shows which one was absent.
std::string WindowText(const std::filesystem::path& file, const char* name)
{
    const auto store = RegistryStore::Open(file, RegistryAccess::ReadOnly);
    const auto key = store.OpenKey(kWindowPath);
    if (!key)
        return "<no key>";
    const auto text = key->ReadText(name);
    return text ? *text : "<no value>";
}

// Each test gets its own temporary home, so the store file starts out absent.
class LibSettings : public testing::Test {
protected:
    vek::test::TempHome home;
    std::filesystem::path file = home.registryFile();
};

TEST_F(LibSettings, FirstLoadReadsDefaultsCreatesNothingAndUnloadWritesThem)
{
    {
        const TLibIni ini(file, Korvane());
        EXPECT_TRUE(ini.HasProgram());
        EXPECT_EQ(ini.Options(), TLibDisplayOptions{});
        EXPECT_EQ(ini.SessionName(), "Default");
        EXPECT_FALSE(std::filesystem::exists(file)) << "loading must create nothing";
    }
    EXPECT_EQ(WindowText(file, "StripLine"), "1");
    EXPECT_EQ(WindowText(file, "GridLine"), "1");
    // 16777215 is 0xFFFFFF, and 15066597 is 0xE5E5E5, the StripColorEven default checked in the
    // next test.
    EXPECT_EQ(WindowText(file, "StripColorOdd"), "16777215");
    EXPECT_EQ(WindowText(file, "StripColorEven"), "15066597");
    EXPECT_EQ(WindowText(file, "ConfirmOnExit"), "1");
    const auto store = RegistryStore::Open(file, RegistryAccess::ReadOnly);
    EXPECT_FALSE(store.KeyExists("Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions"))
        << "creating Sessions is the program's own settings object's job";
}

TEST_F(LibSettings, ReadsWhatTheSettingsCodeWroteInAnotherProcessAndKeepsIt)
{
    // The store is written in a child process, so the library must read what another process left
    // in the file.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int rc = 1;
        try {
            const auto store = RegistryStore::Open(file, RegistryAccess::ReadWrite);
            // Longer than 32 characters, so reading it back shows the session name is cut to its
            // first 32.
            const std::string name = "A session name longer than thirty-two characters";
            if (vek::session::SetCurrentSessionName(store, Korvane(), name)) {
                const auto window = store.CreateKey(kWindowPath);
                window.WriteText("StripLine", "0");
                window.WriteText("GridLine", "7");
                // Written as a number value rather than text, so the reader must accept both
                // forms.
                window.WriteDword("StripColorOdd", 255);
                window.WriteText("StripColorEven", "not a number");
                window.WriteText("ConfirmOnExit", "0");
                rc = 0;
            }
        } catch (...) {
        }
        // _exit ends the child without running the parent's test teardown; any failure or
        // exception leaves rc at 1.
        _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The checks below mean nothing unless the child wrote everything and exited with 0.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    {
        const TLibIni ini(file, Korvane());
        EXPECT_FALSE(ini.Options().StripLine);
        EXPECT_TRUE(ini.Options().GridLine) << "any non-zero number is true";
        EXPECT_EQ(ini.Options().StripColorOdd, 255) << "a number value is read as its number";
        EXPECT_EQ(ini.Options().StripColorEven, 0xE5E5E5) << "unreadable text keeps the default";
        EXPECT_FALSE(ini.Options().ConfirmOnExit);
        EXPECT_EQ(ini.SessionName(),
                  std::string("A session name longer than thirty-two characters").substr(0, 32));
    }
    EXPECT_EQ(WindowText(file, "StripLine"), "0");
    // Unload writes back the value as read, so "7" becomes "1", the number 255 becomes the text
    // "255", and the unreadable text becomes the default.
    EXPECT_EQ(WindowText(file, "GridLine"), "1");
    EXPECT_EQ(WindowText(file, "StripColorOdd"), "255");
    EXPECT_EQ(WindowText(file, "StripColorEven"), "15066597");
}

// A record with no internal name counts as no program, whether or not it has a version, and
// neither loading nor unloading creates the store.
TEST_F(LibSettings, ProgramWithoutVersionRecordTouchesNothing)
{
    for (const char* version : {"", "2.3.0.9"}) {
        auto record = vek::common::EmptyAppRecord();
        vek::common::SetField(record.ProductVersion, version);
        {
            const TLibIni ini(file, record);
            EXPECT_FALSE(ini.HasProgram());
        }
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// A file that is not a settings store leaves every value at its default, and building the object
// does not throw.
TEST_F(LibSettings, UnreadableStoreLeavesDefaultsAndLoadingGoesOn)
{
    std::filesystem::create_directories(file.parent_path());
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("this is not a settings store", f);
        std::fclose(f);
    }
    const TLibIni ini(file, Korvane());
    EXPECT_EQ(ini.Options(), TLibDisplayOptions{});
    EXPECT_EQ(ini.SessionName(), "Default");
}

} // namespace
