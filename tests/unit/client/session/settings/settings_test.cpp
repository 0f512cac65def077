// Where sessions live, what a new one holds, which one is current, and the start-up of the
// program's settings object.
#include "client/session/settings/settings.h"
#include "common/identity/version_info.h"
#include "support/recording_messages.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::session;
using vek::test::kSessions;
using vek::test::Record;

// The version key is the parent of kSessions; CurrentSession and Window are stored there.
class SettingsFunctions : public vek::test::SettingsTest {
protected:
    static constexpr const char* kVersionKey = "Software\\Orvalent Inc.\\Korvane\\2.3.0";
};

TEST_F(SettingsFunctions, KeyPathsFollowTheRecord)
{
    EXPECT_EQ(SessionsKeyPath(Record("vekKorvane", "2.3.0.9")), kSessions);
    EXPECT_EQ(VersionKeyPath(Record("vekSessionConfig", "1.2.0.4")),
              "Software\\Orvalent Inc.\\SessionConfig\\1.2.0");
    EXPECT_FALSE(SessionsKeyPath(Record("vekKorvane", "23")));   // no version key
    EXPECT_FALSE(SessionsKeyPath(Record("vek", "2.3.0.9")));     // no application key
    EXPECT_FALSE(SessionsKeyPath(Record("vekA\\B", "2.3.0.9"))); // not one key name
}

// EnsureSessionDefaults trims "  Prod " to Prod, creates that key and writes each default there
// with the registry type of its kind.
TEST_F(SettingsFunctions, NewSessionGetsEveryDefaultInOrderWithItsType)
{
    TIni ini = OpenIni();
    ASSERT_TRUE(EnsureSessionDefaults(ini, "  Prod "));
    const auto prod = store.OpenKey(std::string(kSessions) + "\\Prod");
    ASSERT_TRUE(prod);
    const auto values = prod->Values();
    const auto defaults = NewSessionDefaults(IniFlavour::Korvane);
    // Values are compared by position, so this checks the order they were written in as well as
    // their contents.
    ASSERT_EQ(values.size(), defaults.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].name, defaults[i].name);
        if (defaults[i].kind == DefaultKind::Dword) {
            EXPECT_EQ(values[i].type, vek::platform::kRegDword) << values[i].name;
            EXPECT_EQ(*prod->ReadDword(values[i].name), defaults[i].dword);
        } else {
            EXPECT_EQ(values[i].type, vek::platform::kRegText) << values[i].name;
            EXPECT_EQ(*prod->ReadText(values[i].name), defaults[i].text);
        }
    }
    EXPECT_EQ(*prod->ReadDword("Timeout"), 1800000u); // milliseconds

    // The SessionConfig flavour writes "**NONE**" for User, where the Korvane flavour writes empty
    // text.
    TIni config = OpenIni(IniFlavour::SessionConfig);
    ASSERT_TRUE(EnsureSessionDefaults(config, "Fresh"));
    EXPECT_EQ(Stored(std::string(kSessions) + "\\Fresh", "User"), "**NONE**");
}

// A current session stored with a trailing backslash names the same key at every look-up: the
// list shows it once, its values are read and written there, and its ACL templates hang below it.
TEST_F(SettingsFunctions, TrailingBackslashNamesTheSameKeyEverywhere)
{
    TIni ini = OpenIni();
    ini.SetSessionName("Prod\\");
    // There is a single entry, because the current name loses its trailing backslash and then
    // names the same session as the key.
    EXPECT_EQ(ListSessions(ini), std::vector<std::string>{"Prod"});
    store.OpenKey(std::string(kSessions) + "\\Prod")->WriteText("PollInterval", "450");
    EXPECT_TRUE(ini.SectionExists("Prod\\"));
    // The text "450" written straight into the store is read back through the settings object as
    // the integer 450.
    EXPECT_EQ(ini.GetPollInterval(), 450);

    // Setters store numbers as text, so AutoLogoff is read back here as the string "12".
    ini.SetAutoLogoff(12);
    EXPECT_EQ(Stored(std::string(kSessions) + "\\Prod", "AutoLogoff"), "12");
    // Each "NAME=VALUE" entry becomes a text value NAME under the session's DefaultACLs subkey,
    // and GetDefaultACLs joins the pair again.
    ini.SetDefaultACLs({"OPS=AAAA"});
    EXPECT_EQ(Stored(std::string(kSessions) + "\\Prod\\DefaultACLs", "OPS"), "AAAA");
    EXPECT_EQ(ini.GetDefaultACLs(), std::vector<std::string>{"OPS=AAAA"});
    // The DefaultACLs subkey just written is still not listed as a session.
    EXPECT_EQ(ListSessions(ini), std::vector<std::string>{"Prod"});
}

// EnsureSessionDefaults refuses an existing session, matched without case after normalising, and
// leaves its single value alone. It also refuses names that are empty after trimming and dropping
// one backslash, reserved names, and names with an inner backslash. In none of these cases does it
// write anything under Sessions.
TEST_F(SettingsFunctions, ExistingPartialAndUnusableNamesWriteNothing)
{
    store.CreateKey(std::string(kSessions) + "\\Default").WriteText("Host_IP_Addr", "10.1.1.1");
    TIni ini = OpenIni();
    EXPECT_FALSE(EnsureSessionDefaults(ini, "default\\")); // same session, another case
    EXPECT_EQ(store.OpenKey(std::string(kSessions) + "\\Default")->Values().size(), 1u);
    for (const char* name : {"", "   ", "\\", "DefaultACLs", "defaultacls\\", "a\\b"})
        EXPECT_FALSE(EnsureSessionDefaults(ini, name)) << '"' << name << '"';
    EXPECT_TRUE(store.OpenKey(kSessions)->Values().empty());
    EXPECT_EQ(store.OpenKey(kSessions)->SubKeyNames(), std::vector<std::string>{"Default"});

    // A settings object whose key was never opened has nowhere to write, so it refuses too.
    TIni closed(store);
    EXPECT_FALSE(EnsureSessionDefaults(closed, "Prod"));
}

// The current session Prod is listed although no Prod key was created, while the DefaultACLs
// template key is left out.
TEST_F(SettingsFunctions, ListSessionsHasTheCurrentOneAndNeverTheTemplates)
{
    store.CreateKey(std::string(kSessions) + "\\Test");
    store.CreateKey(std::string(kSessions) + "\\DefaultACLs").WriteText("GUEST", "Deny-P");
    TIni ini = OpenIni();
    ini.SetSessionName("Prod");
    EXPECT_EQ(ListSessions(ini), (std::vector<std::string>{"Prod", "Test"}));
}

// GetCurrentSessionName gives "Default" when CurrentSession is missing or blank. It creates the
// application key on the way, but not the version key.
TEST_F(SettingsFunctions, CurrentSessionIsDefaultUntilSet)
{
    const auto record = Record("vekKorvane", "2.3.0.9");
    EXPECT_EQ(GetCurrentSessionName(store, record), "Default");
    EXPECT_TRUE(store.KeyExists("Software\\Orvalent Inc.\\Korvane")); // made on the way
    EXPECT_FALSE(store.KeyExists(kVersionKey));

    store.CreateKey(kVersionKey).WriteText("CurrentSession", "  ");
    EXPECT_EQ(GetCurrentSessionName(store, record), "Default");
    // SetCurrentSessionName stores the trimmed name. It returns false for reserved or blank names
    // and leaves the stored value unchanged.
    EXPECT_TRUE(SetCurrentSessionName(store, record, "  Prod  "));
    EXPECT_EQ(Stored(kVersionKey, "CurrentSession"), "Prod");
    EXPECT_EQ(GetCurrentSessionName(store, record), "Prod");
    EXPECT_FALSE(SetCurrentSessionName(store, record, "DefaultACLs"));
    EXPECT_FALSE(SetCurrentSessionName(store, record, " "));
    EXPECT_EQ(GetCurrentSessionName(store, record), "Prod");
}

// InitSettings opens the Sessions key and takes CurrentSession cut to 32 characters, so 40 x's
// become 32. Only the SessionConfig flavour writes Window\State "0"; with no stored session it
// falls back to Default.
TEST_F(SettingsFunctions, StartUpOpensTheSessionsKeyAndTakesTheCurrentSession)
{
    store.CreateKey(kVersionKey).WriteText("CurrentSession", std::string(40, 'x'));
    TIni ini(store);
    InitSettings(ini, Record("vekKorvane", "2.3.0.9"), nullptr);
    ASSERT_TRUE(ini.Key());
    EXPECT_EQ(ini.Key()->Path(), kSessions);
    EXPECT_EQ(ini.SessionName(), std::string(32, 'x'));
    EXPECT_FALSE(store.KeyExists(std::string(kVersionKey) + "\\Window"));

    TIni config(store, IniFlavour::SessionConfig);
    InitSettings(config, Record("vekSessionConfig", "1.2.0.4"), nullptr);
    EXPECT_EQ(Stored("Software\\Orvalent Inc.\\SessionConfig\\1.2.0\\Window", "State"), "0");
    EXPECT_EQ(config.SessionName(), "Default");
    EXPECT_TRUE(config.Key());
}

// An empty internal name or an empty product version leaves the object without a key or a session
// name and creates nothing under Software.
TEST_F(SettingsFunctions, ProgramWithoutVersionInformationTouchesNothing)
{
    for (const auto& record : {Record("", "2.3.0.9"), Record("vekKorvane", "")}) {
        TIni ini(store);
        InitSettings(ini, record, nullptr);
        EXPECT_FALSE(ini.Key());
        EXPECT_EQ(ini.SessionName(), "");
    }
    EXPECT_FALSE(store.KeyExists("Software"));
}

TEST_F(SettingsFunctions, OwnRecordComesFromTheProgramsVersionRecord)
{
    const AppRecord& own = OwnAppRecord();
    EXPECT_EQ(FieldText(own.InternalName), "vekKorvane");
    EXPECT_EQ(FieldText(own.ProductVersion), "2.3.0.9");
    EXPECT_EQ(FieldText(own.FileDescription), "Korvane password wizard");
    EXPECT_EQ(ApplicationKey(own), "Korvane");
    EXPECT_EQ(GetExeVersion().version, "2.30");
    EXPECT_EQ(GetExeVersion().build, "9");

    // The program-wide object, as start-up makes it.
    StartSettings(store, own, nullptr);
    // StartSettings builds the program-wide object behind Ini(), and StopSettings below ends it
    // when the checks are done.
    EXPECT_EQ(Ini().Key()->Path(), kSessions);
    EXPECT_EQ(Ini().GetCurrentSession(), "Default");
    SetCurrentSessionName(store, own, "Prod");
    EXPECT_EQ(Ini().GetCurrentSession(), "Prod"); // the stored value, not the object's
    // SessionName keeps the name taken at start-up, however the stored value changes later.
    EXPECT_EQ(Ini().SessionName(), "Default");
    StopSettings();
}

// FillVersionStrings cuts each string to its field, 20 digits to 15 and 200 characters to 127, and
// leaves fields it does not fill, such as SessionName, as they were.
TEST_F(SettingsFunctions, VersionStringsAreCutToTheirFields)
{
    vek::platform::VersionRecord version;
    version.internal_name = "vekKorvane";
    version.product_version = "12345678901234567890";
    version.file_description = std::string(200, 'd');
    AppRecord r = EmptyAppRecord();
    SetField(r.SessionName, "kept");
    FillVersionStrings(version, r);
    EXPECT_EQ(FieldText(r.ProductVersion), "123456789012345");
    EXPECT_EQ(FieldText(r.FileDescription), std::string(127, 'd'));
    EXPECT_EQ(FieldText(r.SessionName), "kept");

    AppRecord untouched = EmptyAppRecord();
    // A path with no program behind it leaves the record empty.
    GetVersionStrings(home.root() / "no such program", untouched);
    EXPECT_EQ(FieldText(untouched.InternalName), "");
}

} // namespace
