// vekConfig's start-up: command lines to records and keys, the files beside it, and which level
// or dialog a command line opens against a seeded store.
#include "client/vekconfig/app_command_line.h"
#include "client/vekconfig/start_record.h"
#include "client/vekconfig/suite_discovery.h"
#include "support/korvane_session.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::vekconfig;
using vek::common::AppRecord;
using vek::common::FieldText;
using vek::platform::RegistryStore;
namespace fs = std::filesystem;

using vek::test::kMakerKey;

TEST(VekConfigCommandLine, ArgumentsFillTheRecordAndNameItsKey)
{
    // When record is false, the strings are left empty and never compared, because the loop skips
    // to the next case.
    struct Case {
        std::vector<std::string> args;
        bool record;
        std::string internalName, productVersion, session, key;
    };
    // The refused case appends one digit to this string (14 characters), so this is the longest
    // version the cases accept.
    const std::string v13 = "1.2.3.4.5.6.7"; // 13 characters: ".0" still fits
    // Further traces: " korvane " is trimmed before upper-casing; a session name ends the key at
    // Sessions, not at the session; a fourth argument is dropped; forty 'a' keep 28, so "vek" plus
    // the name makes 31 characters while the key takes the name without "vek".
    const Case cases[] = {
        {{}, false, "", "", "", ""},
        {{" korvane "}, true, "vekKORVANE", "", "", kMakerKey + "\\KORVANE"},
        {{"korvane", "2.3.0"}, true, "vekKORVANE", "2.3.0.0", "", kMakerKey + "\\KORVANE\\2.3.0"},
        {{"korvane", "2.3.0", "Default"},
         true,
         "vekKORVANE",
         "2.3.0.0",
         "Default",
         kMakerKey + "\\KORVANE\\2.3.0\\Sessions"},
        {{"korvane", "2.3.0", "Alpha", "ignored"},
         true,
         "vekKORVANE",
         "2.3.0.0",
         "Alpha",
         kMakerKey + "\\KORVANE\\2.3.0\\Sessions"},
        {{"korvane", v13}, true, "vekKORVANE", v13 + ".0", "", kMakerKey + "\\KORVANE\\" + v13},
        // A longer version would lose its key to the field's width: refused.
        {{"korvane", v13 + "8"}, false, "", "", "", ""},
        // Arguments that would reach other keys, or hold control characters.
        {{"korvane\\2.3.0"}, false, "", "", "", ""},
        {{"korvane", "2.3.0", "..\\x"}, false, "", "", "", ""},
        {{"kor\nvane"}, false, "", "", "", ""},
        {{"korvane", ""}, false, "", "", "", ""},
        // The template key is no session.
        {{"korvane", "2.3.0", "defaultacls"}, false, "", "", "", ""},
        // At most 31 characters of a name.
        {{std::string(40, 'a')},
         true,
         "vek" + std::string(28, 'A'),
         "",
         "",
         kMakerKey + "\\" + std::string(28, 'A')},
    };
    for (const Case& c : cases) {
        const auto record = RecordFromCommandLine(c.args);
        // ASSERT stops the test at the first case whose acceptance differs, and the first argument
        // labels it, so the field checks never read an absent record.
        ASSERT_EQ(record.has_value(), c.record) << (c.args.empty() ? "" : c.args[0]);
        if (!record)
            continue;
        EXPECT_EQ(FieldText(record->InternalName), c.internalName);
        EXPECT_EQ(FieldText(record->ProductVersion), c.productVersion);
        EXPECT_EQ(FieldText(record->SessionName), c.session);
        EXPECT_EQ(RecordKeyPath(*record), c.key);
        // RecordFromCommandLine sees only the arguments and no store, so it leaves KeyExists at 0.
        EXPECT_EQ(record->KeyExists, 0);
    }
    // An empty record maps to the maker key itself, with no trailing separator.
    EXPECT_EQ(RecordKeyPath(vek::common::EmptyAppRecord()), kMakerKey);
}

// WhatToOpen takes the most precise filled field, but only while KeyExists is set: clearing it
// sends even a full record back to the product level.
TEST(VekConfigCommandLine, TheMostPreciseExistingPartDecidesWhatOpens)
{
    AppRecord r = vek::common::EmptyAppRecord();
    EXPECT_EQ(WhatToOpen(r), StartView::ProductLevel);
    r.KeyExists = 1;
    // An existing key with no name filled still opens at the product level.
    EXPECT_EQ(WhatToOpen(r), StartView::ProductLevel);
    vek::common::SetField(r.InternalName, "vekKORVANE");
    EXPECT_EQ(WhatToOpen(r), StartView::ApplicationLevel);
    vek::common::SetField(r.ProductVersion, "2.3.0.0");
    EXPECT_EQ(WhatToOpen(r), StartView::VersionLevel);
    vek::common::SetField(r.SessionName, "Default");
    EXPECT_EQ(WhatToOpen(r), StartView::PropertiesAlone);
    r.KeyExists = 0;
    EXPECT_EQ(WhatToOpen(r), StartView::ProductLevel);
}

// A folder beside vekConfig: suite programs and a library with records, files without one,
// a folder named like a program and vekConfig itself.
class VekConfigFolder : public ::testing::Test {
protected:
    // Builds the folder that discovery scans: three stubs with version records (two programs and a
    // library), two stubs the scan should skip, vekConfig's own stub, a text file, a subfolder
    // named like a program, and a truncated binary.
    void SetUp() override
    {
        folder = home.root() / "bin";
        fs::create_directories(folder / "vekFolder");
        Copy(VEK_STUB_KORVANE, "korvane");
        Copy(VEK_STUB_TARNOCK, "Tarnock");
        Copy(VEK_STUB_TALLOWINE, "libtallowine.so");
        Copy(VEK_STUB_HELPER, "helper");
        Copy(VEK_STUB_PLAIN, "plain");
        Copy(VEK_STUB_SELF, "vekConfig");
        // The text file holds a program's internal name as text, yet it is not among the
        // discovered records.
        std::ofstream(folder / "notes.txt") << "vekKorvane\n";
        // A cut-off copy of a suite program: its header promises sections it does not hold.
        std::ifstream whole(VEK_STUB_KORVANE, std::ios::binary);
        // Only the first 256 bytes are copied; discovery still returns its three records, so this
        // file is skipped rather than ending the scan.
        std::string head(256, '\0');
        whole.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(folder / "cut", std::ios::binary) << head;
        // Passed to discovery as the file to leave out.
        own = folder / "vekConfig";
    }
    // Copies a stub path supplied by the build into the folder under the given name.
    void Copy(const char* from, const char* name) { fs::copy_file(from, folder / name); }
    // Flattens each record to "internal name version", so a whole discovery result compares as one
    // list.
    static std::vector<std::string> Names(const std::vector<AppRecord>& records)
    {
        std::vector<std::string> names;
        for (const AppRecord& r : records)
            names.push_back(FieldText(r.InternalName) + " " + FieldText(r.ProductVersion));
        return names;
    }

    // Declared before store, so it is built first: RegistryStore::OpenUser opens the store of the
    // newest TempHome, as the empty-store window test shows.
    vek::test::TempHome home;
    RegistryStore store = RegistryStore::OpenUser();
    vek::test::RecordingMessages messages;
    fs::path folder;
    fs::path own;
};

TEST_F(VekConfigFolder, DiscoveryTakesTheSuitesFilesInNameOrderAndSkipsTheRest)
{
    const auto found = FindSuitePrograms(folder, own);
    // The expected list follows case-insensitive order, whether the order comes from the file
    // names or from the internal names.
    EXPECT_EQ(Names(found), (std::vector<std::string>{"vekKorvane 2.3.0.9", "VEKTallowine 1.4.2.0",
                                                      "vekTarnock 3.1.0.5"}));
    // Discovered records carry the file description from the version record, but no session, and
    // they are not yet marked as existing in the store.
    EXPECT_EQ(FieldText(found[0].FileDescription), "Korvane password wizard");
    EXPECT_EQ(found[0].KeyExists, 0);
    EXPECT_EQ(FieldText(found[0].SessionName), "");

    // Its own file is known by what it is, not by its name.
    fs::create_hard_link(own, folder / "aaa-link-to-self");
    // The hard link is a second name for vekConfig's file, so it is skipped too and the count
    // stays 3. With own pointing at a path that does not exist, the next check counts both names:
    // 3 + 2 = 5.
    EXPECT_EQ(FindSuitePrograms(folder, own).size(), 3u);
    // Without its own file to skip, vekConfig's copy is one of the suite's files.
    EXPECT_EQ(FindSuitePrograms(folder, folder / "nothing").size(), 5u);
    // A folder that does not exist gives an empty result.
    EXPECT_TRUE(FindSuitePrograms(home.root() / "missing", own).empty());
}

TEST_F(VekConfigFolder, KeysAreMadeDownToTheVersionAndAnOlderVersionIsOfferedFirst)
{
    // An older Tarnock version with one session holding a value: the source of the copy that is
    // offered.
    store.CreateKey(kMakerKey + "\\TARNOCK\\3.0.9\\Sessions\\Prod").WriteText("Host_IP_Addr", "h");
    store.CreateKey(kMakerKey + "\\TARNOCK\\3.10.0\\Sessions\\Newer"); // newer: never taken over
    auto found = FindSuitePrograms(folder, own);
    // One Yes is queued, for the single question expected.
    messages.answers = {vek::common::MessageAnswer::Yes};
    CreateApplicationKeys(store, found, &messages);
    for (const AppRecord& r : found)
        EXPECT_EQ(r.KeyExists, 1) << FieldText(r.InternalName);
    // Korvane's key is named after its internal name without "vek", and after the first three
    // parts of 2.3.0.9. No Sessions key is made under it.
    EXPECT_TRUE(store.KeyExists(kMakerKey + "\\Korvane\\2.3.0"));
    EXPECT_FALSE(store.KeyExists(kMakerKey + "\\Korvane\\2.3.0\\Sessions"));
    EXPECT_TRUE(store.KeyExists(kMakerKey + "\\Tallowine\\1.4.2"));
    ASSERT_EQ(messages.boxes.size(), 1u); // only Tarnock has an older version
    EXPECT_NE(messages.boxes[0].text.find("Tarnock XP"), std::string::npos);
    // Answering Yes copied the older version's Prod session under the new version; the newer
    // 3.10.0 gave nothing.
    EXPECT_TRUE(store.KeyExists(kMakerKey + "\\Tarnock\\3.1.0\\Sessions\\Prod"));
    EXPECT_FALSE(store.KeyExists(kMakerKey + "\\Tarnock\\3.1.0\\Sessions\\Newer"));

    // A second start asks nothing: the keys are there.
    CreateApplicationKeys(store, found, &messages);
    // The box count stays 1, so the second call asks no question.
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(VekConfigFolder, TheUpgradeQuestionAnsweredNoCopiesNothing)
{
    store.CreateKey(kMakerKey + "\\TARNOCK\\3.0.9\\Sessions\\Prod");
    auto found = FindSuitePrograms(folder, own);
    // No answers the upgrade question.
    messages.otherwise = vek::common::MessageAnswer::No;
    CreateApplicationKeys(store, found, &messages);
    // The version key is made whatever the answer; only the session copy depends on it.
    EXPECT_TRUE(store.KeyExists(kMakerKey + "\\Tarnock\\3.1.0"));
    EXPECT_FALSE(store.KeyExists(kMakerKey + "\\Tarnock\\3.1.0\\Sessions\\Prod"));
}

TEST_F(VekConfigFolder, CommandLinesOpenTheirLevelOrFallBackToDiscovery)
{
    store.CreateKey(kMakerKey + "\\Korvane\\2.3.0\\Sessions\\Alpha");
    store.CreateKey(kMakerKey + "\\Korvane\\2.2.5\\Sessions");
    struct Case {
        std::vector<std::string> args;
        StartView view;
        std::string internalName, version, session;
    };
    // The stored keys are Korvane\2.3.0 with session Alpha and Korvane\2.2.5. Each refused or
    // unknown list falls back to the first discovered record, taken as found (with its own case
    // and four-part version). Because that record opens at VersionLevel, it has KeyExists set. The
    // template name is refused whatever its case: "defaultacls" in the parsing test, "DefaultACLs"
    // here.
    const Case cases[] = {
        {{"korvane"}, StartView::ApplicationLevel, "vekKORVANE", "", ""},
        {{"KORVANE", "2.2.5"}, StartView::VersionLevel, "vekKORVANE", "2.2.5.0", ""},
        {{"korvane", "2.3.0", "Alpha"},
         StartView::PropertiesAlone,
         "vekKORVANE",
         "2.3.0.0",
         "Alpha"},
        // The session's own key is not looked at.
        {{"korvane", "2.3.0", "Nosuch"},
         StartView::PropertiesAlone,
         "vekKORVANE",
         "2.3.0.0",
         "Nosuch"},
        // Keys that do not exist, and arguments refused: the first program found, at its version.
        {{"nosuch"}, StartView::VersionLevel, "vekKorvane", "2.3.0.9", ""},
        {{"korvane", "9.9.9"}, StartView::VersionLevel, "vekKorvane", "2.3.0.9", ""},
        {{"korvane", "2.3.0", "DefaultACLs"}, StartView::VersionLevel, "vekKorvane", "2.3.0.9", ""},
        {{"korvane\\2.3.0"}, StartView::VersionLevel, "vekKorvane", "2.3.0.9", ""},
        {{}, StartView::VersionLevel, "vekKorvane", "2.3.0.9", ""},
    };
    for (const Case& c : cases) {
        // Discovery runs in folder and skips own, the same pair the discovery test uses.
        const AppRecord r = ChooseStartRecord(store, c.args, {folder, own}, &messages);
        // Labels each failure with the first argument, or "(none)" for an empty list.
        const std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(WhatToOpen(r), c.view) << label;
        EXPECT_EQ(FieldText(r.InternalName), c.internalName) << label;
        EXPECT_EQ(FieldText(r.ProductVersion), c.version) << label;
        EXPECT_EQ(FieldText(r.SessionName), c.session) << label;
    }
}

TEST_F(VekConfigFolder, NothingBesideItAndNoCommandLineOpensTheProductLevel)
{
    const fs::path empty = home.root() / "empty";
    fs::create_directories(empty);
    // The only file in the folder is the own file passed next, so discovery finds nothing.
    fs::copy_file(own, empty / "vekConfig");
    const AppRecord r = ChooseStartRecord(store, {}, {empty, empty / "vekConfig"}, &messages);
    EXPECT_EQ(WhatToOpen(r), StartView::ProductLevel);
    EXPECT_EQ(FieldText(r.InternalName), "");
    // With nothing to register, start-up leaves the store without even the maker key.
    EXPECT_FALSE(store.KeyExists(kMakerKey));
}

} // namespace
