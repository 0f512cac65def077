// bin/vekConfig run as its user runs it: a copy in a folder with some of the suite's files, a
// file without a version record and a folder named like a program, over a private store. Each
// command line is judged by what it leaves in the store while the program's window is open.
#include "platform/registry/registry_store.h"
#include "support/child_program.h"
#include "support/temp_home.h"

#include <QProcess>
#include <QStringList>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace vek::test {
namespace {

namespace fs = std::filesystem;
constexpr int kWaitMs = 30000; // sanitizer builds start slowly
const std::string kMaker = "Software\\Orvalent Inc.";

class VekConfigProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = home.root() / "bin";
        fs::create_directories(folder / "vekFolder");
        for (const auto& [from, name] : std::initializer_list<std::pair<fs::path, const char*>>{
                 {BuiltProgram("vekConfig"), "vekConfig"},
                 {VEK_IMAGE_BUNDLE, "vekimg.rcc"},
                 {VEK_STUB_KORVANE, "korvane"},
                 {VEK_STUB_TARNOCK, "tarnock"},
                 {VEK_STUB_TALLOWINE, "libtallowine.so"},
                 {VEK_STUB_PLAIN, "plain"}})
            fs::copy_file(from, folder / name);
        std::ofstream(folder / "notes.txt") << "vekKorvane\n";
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(kWaitMs))
                program.kill();
            program.waitForFinished(kWaitMs);
        }
    }

    void Start(const QStringList& args)
    {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QString::fromStdString((folder / "vekConfig").string()), args);
        ASSERT_TRUE(program.waitForStarted(kWaitMs));
    }
    // Waits until `done` holds of the store, while the program runs.
    bool WaitFor(const std::function<bool(const platform::RegistryStore&)>& done)
    {
        for (int waited = 0; waited < kWaitMs; waited += 100) {
            if (program.state() != QProcess::Running)
                return false;
            if (done(store))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    bool Exists(const std::string& key) const { return store.KeyExists(kMaker + "\\" + key); }
    // What the start-up writes last before its window opens.
    bool Started(const platform::RegistryStore& s) const
    {
        const auto window = s.OpenKey(kMaker + "\\SessionConfig\\1.0.0\\Window");
        return window && window->ReadText("State") == "0";
    }

    TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
    fs::path folder;
    QProcess program;
};

TEST_F(VekConfigProgram, WithoutArgumentsTheSuitesFilesGetTheirKeys)
{
    Start({});
    EXPECT_TRUE(WaitFor([](const platform::RegistryStore& s) {
        return s.KeyExists(kMaker + "\\Korvane\\2.3.0") &&
               s.KeyExists(kMaker + "\\Tallowine\\1.4.2") &&
               s.KeyExists(kMaker + "\\Tarnock\\3.1.0");
    }));
    EXPECT_TRUE(Started(store));
    EXPECT_FALSE(Exists("vekFolder"));
    EXPECT_EQ(program.state(), QProcess::Running); // its window is open
}

TEST_F(VekConfigProgram, ASessionOnTheCommandLineOpensItsPropertiesAlone)
{
    store.CreateKey(kMaker + "\\KORVANE\\2.3.0\\Sessions\\Alpha");
    Start({"korvane", "2.3.0", "Nosuch"});
    // The dialog makes the session it opens, and nothing is discovered.
    EXPECT_TRUE(WaitFor([](const platform::RegistryStore& s) {
        return s.KeyExists(kMaker + "\\Korvane\\2.3.0\\Sessions\\Nosuch");
    }));
    EXPECT_EQ(store.OpenKey(kMaker + "\\Korvane\\2.3.0\\Sessions\\Nosuch")->ReadText("User"),
              "**NONE**");
    EXPECT_FALSE(Exists("Tallowine"));
}

TEST_F(VekConfigProgram, CommandLinesWithoutTheirKeyFallBackToDiscovery)
{
    for (const QStringList& args :
         {QStringList{"korvane", "9.9.9"}, QStringList{"korvane", "2.3.0", "DefaultACLs"},
          QStringList{"korvane\\2.3.0"}}) {
        TempHome fresh;
        store = platform::RegistryStore::OpenUser();
        store.CreateKey(kMaker + "\\KORVANE\\2.3.0\\Sessions");
        Start(args);
        EXPECT_TRUE(WaitFor([this](const platform::RegistryStore& s) {
            return s.KeyExists(kMaker + "\\Tallowine\\1.4.2") && Started(s);
        })) << args.join(' ').toStdString();
        EXPECT_FALSE(Exists("KORVANE\\2.3.0\\Sessions\\DefaultACLs"));
        EXPECT_FALSE(Exists("KORVANE\\9.9.9"));
        program.terminate();
        program.waitForFinished(kWaitMs);
    }
}

} // namespace
} // namespace vek::test
