// The settings object: every accessor's default, each boolean form, what the setters store, the
// zone record, ACL templates in both flavours, and names that are not sessions.
#include "client/session/settings/ini.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::session;
namespace platform = vek::platform;
using vek::test::kSessions;

class IniTest : public vek::test::SettingsTest {
protected:
    // Open sets the session name to "Prod", so every accessor works on the key at kSessions\Prod.
    TIni Open(IniFlavour flavour = IniFlavour::Korvane)
    {
        TIni ini = OpenIni(flavour);
        ini.SetSessionName("Prod");
        return ini;
    }
    // Session() writes raw values into that key, bypassing TIni, so the tests can check how each
    // getter reads them.
    platform::RegKey Session() const { return store.CreateKey(std::string(kSessions) + "\\Prod"); }
    std::string StoredOption(std::string_view name) const
    {
        return Stored(std::string(kSessions) + "\\Prod", name);
    }
};

TEST_F(IniTest, DefaultsOfEveryAccessorOnAMissingSession)
{
    // Both flavours have the same defaults, except SubVolOwner, checked below: empty for Korvane,
    // "newgroup,newmember" for SessionConfig.
    for (const auto flavour : {IniFlavour::Korvane, IniFlavour::SessionConfig}) {
        const TIni ini = Open(flavour);
        EXPECT_FALSE(ini.GetDisableUserDeletes());
        EXPECT_FALSE(ini.GetDisableObjectDeletes());
        EXPECT_EQ(ini.GetPollInterval(), 200);
        EXPECT_EQ(ini.GetTimeBase(), "LCT");
        // Every confirm operation from 0 up to kConfirmOperations - 1 defaults to true.
        for (int op = 0; op < kConfirmOperations; ++op)
            EXPECT_TRUE(ini.GetConfirm(op)) << op;
        EXPECT_EQ(ini.GetAutoLogoff(), 30);
        EXPECT_FALSE(ini.GetCompleteDelete());
        EXPECT_TRUE(ini.GetConfirmMulti());
        EXPECT_EQ(ini.GetMenuOptions(), "SMPMCJQRHG");
        EXPECT_EQ(ini.GetMultiAcl(), 0);
        EXPECT_EQ(ini.GetMultiCommand(), 2);
        EXPECT_FALSE(ini.GetBroadcastSelect());
        EXPECT_EQ(ini.GetPasswordMask(), "CVCVCN");
        EXPECT_EQ(ini.GetJobAttachment(), ".TXT");
        EXPECT_TRUE(ini.GetDefaultACLs().empty());
        EXPECT_EQ(ini.GetSessionTZI(), TTimeZoneInformation{});
        EXPECT_EQ(ini.GetHolmgraveLoc(), "");
        EXPECT_FALSE(ini.GetGenerateAcl());
        EXPECT_EQ(ini.GetPolicyName(), "");
    }
    EXPECT_EQ(Open(IniFlavour::Korvane).GetSubVolOwner(), "");
    EXPECT_EQ(Open(IniFlavour::SessionConfig).GetSubVolOwner(), "newgroup,newmember");
    // Reading created nothing.
    EXPECT_FALSE(store.KeyExists(std::string(kSessions) + "\\Prod"));
}

// One stored text is read by three rules. The switch takes only the yes-words, case-insensitive
// and trimmed. The text boolean is true for any non-zero integer, " 1 " and "-2" included. A
// confirm is false only for "0", while "OFF", junk and empty text keep its default of true.
struct BoolForm {
    const char* stored;
    bool asSwitch;      // DisableUserDeletes: YES, Y, ON, TRUE, T
    bool asTextBoolean; // CompleteDelete (default false): any non-zero number
    bool asConfirm;     // CONFIRM_DELETE (default true)
};

TEST_F(IniTest, EachBooleanFormReadsAsItsOwnRule)
{
    const BoolForm forms[] = {
        {"ON", true, false, true},    {"on", true, false, true},   {" YES ", true, false, true},
        {"t", true, false, true},     {"TRUE", true, false, true}, {"1", false, true, true},
        {"0", false, false, false},   {"-2", false, true, true},   {"OFF", false, false, true},
        {"junk", false, false, true}, {"", false, false, true},    {" 1 ", false, true, true},
    };
    // A single TIni is read after every write, so the getters follow the stored values rather than
    // values read once.
    TIni ini = Open();
    for (const auto& f : forms) {
        Session().WriteText("DisableUserDeletes", f.stored);
        Session().WriteText("CompleteDelete", f.stored);
        Session().WriteText("CONFIRM_DELETE", f.stored);
        EXPECT_EQ(ini.GetDisableUserDeletes(), f.asSwitch) << '"' << f.stored << '"';
        EXPECT_EQ(ini.GetCompleteDelete(), f.asTextBoolean) << '"' << f.stored << '"';
        // Operation index 3 is the one stored as CONFIRM_DELETE.
        EXPECT_EQ(ini.GetConfirm(3), f.asConfirm) << '"' << f.stored << '"';
    }
    // A number value (as a pasted session may carry) reads as its number.
    Session().WriteDword("CompleteDelete", 1);
    EXPECT_TRUE(ini.GetCompleteDelete());
}

// value holds the option name that StoredOption reads back after set runs.
struct SetterCase {
    const char* value;
    std::function<void(TIni&)> set;
    const char* stored;
};

TEST_F(IniTest, SettersStoreTheTextOfTheirForm)
{
    // The stored forms differ by option. The two Disable switches store TRUE/FALSE and the other
    // booleans 1/0. Multi_ACL index 1 is stored as "REPL" and Multi_Command index 1 as "ALTER".
    // Confirm indexes 10 and 11 map to CONFIRM_ADD/ALTER and CONFIRM_RESTORE.
    const SetterCase cases[] = {
        {"DisableUserDeletes", [](TIni& i) { i.SetDisableUserDeletes(true); }, "TRUE"},
        {"DisableObjectDeletes", [](TIni& i) { i.SetDisableObjectDeletes(false); }, "FALSE"},
        {"CONFIRM_ADD/ALTER", [](TIni& i) { i.SetConfirm(10, false); }, "0"},
        {"CONFIRM_RESTORE", [](TIni& i) { i.SetConfirm(11, true); }, "1"},
        {"AutoLogoff", [](TIni& i) { i.SetAutoLogoff(45); }, "45"},
        {"CompleteDelete", [](TIni& i) { i.SetCompleteDelete(true); }, "1"},
        {"CONFIRM_MULTI", [](TIni& i) { i.SetConfirmMulti(false); }, "0"},
        {"MenuOptions", [](TIni& i) { i.SetMenuOptions("SMPM"); }, "SMPM"},
        {"Multi_ACL", [](TIni& i) { i.SetMultiAcl(1); }, "REPL"},
        {"Multi_Command", [](TIni& i) { i.SetMultiCommand(1); }, "ALTER"},
        {"SubVolOwner", [](TIni& i) { i.SetSubVolOwner("super.super"); }, "super.super"},
        {"Broadcast_Select", [](TIni& i) { i.SetBroadcastSelect(true); }, "1"},
        {"PasswordMask", [](TIni& i) { i.SetPasswordMask("CVCVNN"); }, "CVCVNN"},
        {"JobAttachment", [](TIni& i) { i.SetJobAttachment(".HTM"); }, ".HTM"},
        {"HolmgraveLoc", [](TIni& i) { i.SetHolmgraveLoc("/opt/holmgrave"); }, "/opt/holmgrave"},
        {"GenerateAcl", [](TIni& i) { i.SetGenerateAcl(true); }, "1"},
        {"PolicyName", [](TIni& i) { i.SetPolicyName("STRICT"); }, "STRICT"},
    };
    TIni ini = Open();
    for (const auto& c : cases) {
        c.set(ini);
        EXPECT_EQ(StoredOption(c.value), c.stored) << c.value;
    }
    // Out-of-range choices and operations write nothing.
    ini.SetMultiCommand(3);
    ini.SetMultiAcl(-1);
    ini.SetConfirm(12, false);
    EXPECT_EQ(StoredOption("Multi_Command"), "ALTER");
    EXPECT_EQ(StoredOption("Multi_ACL"), "REPL");
    EXPECT_EQ(ini.GetMultiCommand(), 1);
    EXPECT_EQ(ini.GetAutoLogoff(), 45);
    EXPECT_TRUE(ini.GetDisableUserDeletes());
}

TEST_F(IniTest, ChoiceTextsAndCutTexts)
{
    TIni ini = Open();
    // " alter " is trimmed and matched regardless of case, giving index 1, and the unknown "junk"
    // for Multi_ACL falls back to 0.
    Session().WriteText("Multi_Command", " alter ");
    Session().WriteText("Multi_ACL", "junk");
    EXPECT_EQ(ini.GetMultiCommand(), 1);
    EXPECT_EQ(ini.GetMultiAcl(), 0);
    // Plain digits are read as the index itself. The junk after it gives 2 because 2 is the
    // default, not because the last value was kept.
    Session().WriteText("Multi_Command", "2"); // an index, not a choice text
    EXPECT_EQ(ini.GetMultiCommand(), 2);
    Session().WriteText("Multi_Command", "junk");
    EXPECT_EQ(ini.GetMultiCommand(), 2);
    // Stored texts are cut when read: 30 characters of SubVolOwner and 40 of PolicyName both come
    // back as 27.
    Session().WriteText("SubVolOwner", std::string(30, 'g'));
    EXPECT_EQ(ini.GetSubVolOwner(), std::string(27, 'g'));
    Session().WriteText("PolicyName", std::string(40, 'p'));
    EXPECT_EQ(ini.GetPolicyName(), std::string(27, 'p'));
    Session().WriteText("PollInterval", "junk");
    EXPECT_EQ(ini.GetPollInterval(), 200);
    Session().WriteText("PollInterval", "500");
    EXPECT_EQ(ini.GetPollInterval(), 500);
}

TEST_F(IniTest, ZoneRecordRoundTripsAndBadValuesFallBackToThePcZone)
{
    TIni ini = Open();
    TTimeZoneInformation pc;
    pc.Bias = -60;
    pc.DaylightBias = -60;
    pc.StandardName[0] = u'W';
    // The PC zone source is what GetSessionTZI returns when no usable zone is stored.
    ini.SetPcZoneSource([pc] { return pc; });
    EXPECT_EQ(ini.GetSessionTZI(), pc); // none stored

    TTimeZoneInformation sydney;
    sydney.Bias = -600;
    sydney.DaylightBias = -60;
    sydney.DaylightDate = {0, 10, 0, 1, 2, 0, 0, 0};
    sydney.StandardDate = {0, 4, 0, 1, 3, 0, 0, 0};
    ini.SetSessionTZI(sydney);
    const auto v = Session().Value("TZI");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, platform::kRegBinary);
    // The zone is stored as one 172-byte binary value, and reading it gives back an equal record.
    EXPECT_EQ(v->data.size(), 172u);
    EXPECT_EQ(ini.GetSessionTZI(), sydney);

    const auto bytes = SerializeTimeZoneInformation(sydney);
    // Any other length, 171, 173 or empty, is refused and the PC zone is used instead; so is a
    // text value.
    for (const std::size_t size : {171u, 173u, 0u}) {
        std::vector<std::uint8_t> wrong(bytes.begin(), bytes.end());
        wrong.resize(size);
        Session().WriteBinary("TZI", wrong);
        EXPECT_EQ(ini.GetSessionTZI(), pc) << size;
    }
    Session().WriteText("TZI", "not a zone");
    EXPECT_EQ(ini.GetSessionTZI(), pc);
    // With no source set, the result is a default-constructed record.
    ini.SetPcZoneSource(nullptr); // the PC reports no zone
    EXPECT_EQ(ini.GetSessionTZI(), TTimeZoneInformation{});
}

TEST_F(IniTest, GmtOffsetIsMinusThePcBias)
{
    TIni ini = Open();
    TTimeZoneInformation pc;
    pc.Bias = -60;
    ini.SetPcZoneSource([pc] { return pc; });
    // The offset is the negated bias in minutes: Bias -60 is stored as "60".
    ini.WriteGMTOffset();
    EXPECT_EQ(StoredOption("GMTOffset"), "60");
}

TEST_F(IniTest, AclTemplatesBelowTheSessionOrBesideTheSessions)
{
    // Reading back keeps only the first two lines. "guest" repeats "GUEST" regardless of case, and
    // a line with no '=' or with an empty name is dropped.
    const std::vector<std::string> lines{"\\PROD.SUPER.SUPER=Grant-R,W,E", "GUEST=Deny-P",
                                         "guest=Grant-R", "no equals sign", "=empty name"};
    const std::vector<std::string> expected{"\\PROD.SUPER.SUPER=Grant-R,W,E", "GUEST=Deny-P"};

    TIni korvane = Open(IniFlavour::Korvane);
    // The second SetDefaultACLs replaces the first set instead of adding to it, so "OLD" is gone.
    korvane.SetDefaultACLs({"OLD=Grant-R"});
    korvane.SetDefaultACLs(lines);
    EXPECT_EQ(korvane.GetDefaultACLs(), expected);
    EXPECT_TRUE(store.KeyExists(std::string(kSessions) + "\\Prod\\DefaultACLs"));

    // The SessionConfig flavour keeps its templates at kSessions\DefaultACLs, beside the sessions.
    // ReadSections and SectionExists skip that key, so it is never listed as a session.
    TIni config = Open(IniFlavour::SessionConfig);
    EXPECT_TRUE(config.GetDefaultACLs().empty());
    config.SetDefaultACLs(lines);
    EXPECT_EQ(config.GetDefaultACLs(), expected);
    EXPECT_TRUE(store.KeyExists(std::string(kSessions) + "\\DefaultACLs"));
    // The templates beside the sessions are not a session.
    EXPECT_EQ(config.ReadSections(), std::vector<std::string>{"Prod"});
    EXPECT_FALSE(config.SectionExists("DefaultACLs"));
}

TEST_F(IniTest, NamesThatAreNotSessionsReadDefaultsAndRefuseWrites)
{
    TIni ini = Open();
    // An empty name, DefaultACLs in any case, and a name holding a backslash all read defaults.
    // Writing under any of them throws SettingsError, and its text starts "Failed to create key ".
    for (const char* name : {"", "DefaultACLs", "defaultacls", "a\\b"}) {
        ini.SetSessionName(name);
        EXPECT_EQ(ini.GetPasswordMask(), "CVCVCN") << name;
        try {
            ini.SetPasswordMask("NNNN");
            ADD_FAILURE() << "wrote into \"" << name << '"';
        } catch (const SettingsError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Failed to create key ", 0), 0u) << e.what();
        }
    }
    // Nothing landed in the Sessions key itself or below it.
    EXPECT_TRUE(store.OpenKey(kSessions)->Values().empty());
    EXPECT_TRUE(store.OpenKey(kSessions)->SubKeyNames().empty());

    // Session names are cut to 32 characters.
    ini.SetSessionName(std::string(40, 's'));
    EXPECT_EQ(ini.SessionName(), std::string(32, 's'));
}

} // namespace
