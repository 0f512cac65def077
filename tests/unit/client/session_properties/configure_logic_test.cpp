// The session properties dialog's logic: loading a session, the tab table, OK's checks in order
// with their texts, the owner check, and the program-wide settings object given back.
#include "client/session_properties/configure_logic.h"
#include "support/fake_secret_store.h"
#include "support/recording_messages.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::session_properties;
using vek::test::kSessions;
using vek::test::Record;
namespace platform = vek::platform;
namespace session = vek::session;

// Each test builds its TConfigureLogic from Services(), which wires in the fixture's recording
// messages, fake secret store and program-wide settings object, so a test can read back afterwards
// what was saved and what was shown.
class ConfigureLogicTest : public vek::test::SettingsTest {
protected:
    vek::common::AppRecord SessionRecord(std::string_view internalName, std::string_view session)
    {
        vek::common::AppRecord r = Record(internalName, "2.3.0.9");
        vek::common::SetField(r.SessionName, session);
        return r;
    }
    // Returns a fresh set on each call. The mail-program setter records every id it is handed and
    // returns setDefaultWorks as it stands at call time, so a test can clear the flag before OK to
    // make that step fail.
    ConfigureServices Services()
    {
        ConfigureServices s{messages, store};
        s.programIni = &programIni;
        s.secrets = &secrets;
        s.zones = {{"(UTC) Zone", {}}};
        s.mailAvailable = true;
        s.mailClients = {{"thunderbird.desktop", "Thunderbird"},
                         {"evolution.desktop", "Evolution"}};
        // Matches the first entry's id, which is why a loaded session reports "Thunderbird" as its
        // e-mail provider.
        s.defaultMailClient = "thunderbird.desktop";
        s.setDefaultMailClient = [this](const std::string& id) {
            setDefault.push_back(id);
            return setDefaultWorks;
        };
        return s;
    }
    // A value of a session of the program `app`.
    std::string Text(std::string_view session, std::string_view name,
                     std::string_view app = "Korvane") const
    {
        // The path takes the program name and the three-part version, so a session saved under
        // another program (Tarnock, Qyl) must be read with that name; tests compare an absent
        // value against "<missing>".
        return Stored("Software\\Orvalent Inc.\\" + std::string(app) + "\\2.3.0\\Sessions\\" +
                          std::string(session),
                      name);
    }

    vek::test::RecordingMessages messages;
    vek::test::FakeSecretStore secrets;
    session::TIni programIni = OpenIni();
    // Ids passed to the mail-program setter, in call order; empty means OK left the mail program
    // as it was.
    std::vector<std::string> setDefault;
    bool setDefaultWorks = true;
};

// Every key listed here must have a row; the lower-case key with a trailing space shows that the
// look-up ignores case and trailing blanks.
TEST_F(ConfigureLogicTest, TabTableByApplicationKey)
{
    const TSessionProfile korvane = KorvaneProfile();
    struct Case {
        const char* key;
        PageSet pages;
        bool panel;
        bool mask;
    };
    using P = Page;
    for (const Case& c : {
             Case{"KORVANE", {P::General, P::TcpIp}, false, true},
             Case{"korvane ", {P::General, P::TcpIp}, false, true},
             Case{"SessionConfig",
                  {P::General, P::TcpIp, P::Email, P::QylMemory, P::Spooler},
                  false,
                  false},
             Case{"HOLMGRAVE",
                  {P::General, P::TcpIp, P::QylMemory, P::Spooler, P::Schemes},
                  false,
                  false},
             Case{"TARNOCK",
                  {P::General, P::TcpIp, P::Spooler, P::TarnockOpt, P::TarnockBroadcast,
                   P::TarnockAcl},
                  true,
                  true},
             Case{"WENDRAKE", {P::General, P::TcpIp, P::Spooler, P::TarnockBroadcast}, true, true},
         }) {
        // FindTabRow returns nullptr for a key without a row, as "OTHER" shows below.
        const TabRow* row = FindTabRow(korvane.tabs, c.key);
        ASSERT_NE(row, nullptr) << c.key;
        EXPECT_EQ(row->pages, c.pages) << c.key;
        EXPECT_EQ(row->autoLogoffPanel, c.panel) << c.key;
        EXPECT_EQ(row->passwordMask, c.mask) << c.key;
    }
    EXPECT_EQ(FindTabRow(korvane.tabs, "OTHER"), nullptr);
    // vekConfig's table has no WENDRAKE row.
    EXPECT_EQ(FindTabRow(VekConfigProfile().tabs, "WENDRAKE"), nullptr);
    EXPECT_NE(FindTabRow(VekConfigProfile().tabs, "TARNOCK"), nullptr);
}

// Either an empty session name or an empty product version makes LoadSession fail, and no session
// key is left behind in the store.
TEST_F(ConfigureLogicTest, LoadSessionMakesAMissingSessionAndAbandonsAnIncompleteRecord)
{
    {
        TConfigureLogic logic(KorvaneProfile(), Services());
        EXPECT_FALSE(logic.LoadSession(SessionRecord("vekKorvane", "")));
        vek::common::AppRecord noVersion = SessionRecord("vekKorvane", "Prod");
        vek::common::SetField(noVersion.ProductVersion, "");
        EXPECT_FALSE(logic.LoadSession(noVersion));
        EXPECT_FALSE(store.KeyExists(std::string(kSessions) + "\\Prod"));
    }
    TConfigureLogic logic(KorvaneProfile(), Services());
    // The trailing backslash is dropped: "Prod\\" gives the caption "Prod Properties" and the key
    // path kSessions plus "\\Prod".
    ASSERT_TRUE(logic.LoadSession(SessionRecord("vekKorvane", "Prod\\")));
    EXPECT_EQ(logic.Caption(), "Prod Properties");
    EXPECT_EQ(logic.State().appName, "Korvane");
    EXPECT_EQ(logic.State().appVersion, "2.3.0");
    EXPECT_EQ(logic.Pages(), (PageSet{Page::General, Page::TcpIp}));
    // Loading a session that did not exist writes the default mask into the store itself, not only
    // into the form state.
    EXPECT_EQ(Text("Prod", "PasswordMask"), "CVCVCN");
    EXPECT_EQ(logic.State().passwordMask, "CVCVCN");
    EXPECT_EQ(logic.State().emailProvider, "Thunderbird");
    EXPECT_EQ(logic.SessionKeyPath(), std::string(kSessions) + "\\Prod");
}

TEST_F(ConfigureLogicTest, ProgramWideSettingsObjectGoesBackWhenTheDialogCloses)
{
    // The name is set before the logic exists, so the restore after destruction can be told apart
    // from the edited session's name.
    programIni.SetSessionName("Running");
    {
        TConfigureLogic logic(KorvaneProfile(), Services());
        ASSERT_TRUE(logic.LoadSession(SessionRecord("vekKorvane", "Other")));
        // While the dialog is open the accessors stand on the edited session...
        EXPECT_EQ(programIni.SessionName(), "Other");
    }
    // ...and afterwards the running session reads its own values again.
    EXPECT_EQ(programIni.SessionName(), "Running");
    // The key also goes back to the sessions root, not only the session name.
    ASSERT_TRUE(programIni.Key());
    EXPECT_EQ(programIni.Key()->Path(), kSessions);
}

// A valid owner is either empty or two comma-separated parts. Each part is a decimal from 0 to 255
// (leading zeros allowed; no sign, spaces or wildcards) or the words newgroup and newmember in any
// case.
TEST_F(ConfigureLogicTest, OwnerIdCheck)
{
    for (const auto& [text, valid] : std::vector<std::pair<const char*, bool>>{
             {"", true},
             {"newgroup,newmember", true},
             {"NEWGROUP,NEWMEMBER", true},
             {"newgroup,255", true},
             {"NewGroup,255", true},
             {"255,255", true},
             {"000,001", true},
             {"300,1", false},
             {"1,256", false},
             {"-1,5", false},
             {"+3,4", false},
             {"1;2", false},
             {"1,", false},
             {",1", false},
             {"newgroup,newbie", false},
             {"1, 2", false},
             {"newgroup,*", false},
             {"*,*", false},
         })
        EXPECT_EQ(TConfigureLogic::IsValidOwnerId(text), valid) << text;
}

TEST_F(ConfigureLogicTest, OkChecksInOrderWithTheirTexts)
{
    TConfigureLogic logic(KorvaneProfile(), Services());
    vek::common::AppRecord record = SessionRecord("vekTarnock", "Prod");
    ASSERT_TRUE(logic.LoadSession(record));
    // A vekTarnock record selects the Tarnock row, whose page set includes the ACL page that holds
    // the owner box.
    ASSERT_TRUE(logic.Pages().Has(Page::TarnockAcl));

    // 1. The owner, lower-cased and trimmed first.
    logic.State().owner = "  300,1 ";
    logic.State().collector = "bad";
    auto fault = logic.cmdOkClick();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->page, Page::TarnockAcl);
    EXPECT_STREQ(fault->control, "cboOwner");
    EXPECT_EQ(logic.State().owner, "300,1");
    ASSERT_EQ(messages.shown().size(), 1U);
    EXPECT_EQ(messages.shown()[0], "Error: The OWNER ID specified on the \"Default Subvolume\" "
                                   "tab, is invalid.  Please enter a valid OWNER ID.");

    // 3. Then the collector.
    logic.State().owner = " NewGroup,7 ";
    fault = logic.cmdOkClick();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->page, Page::Spooler);
    EXPECT_STREQ(fault->control, "edtDefaultCollector");
    EXPECT_EQ(logic.State().owner, "newgroup,7");
    EXPECT_EQ(messages.shown().back(), "Error: Invalid default collector name");
    // A failed check leaves the store untouched, even for values that already passed.
    EXPECT_EQ(Text("Prod", "SubVolOwner", "Tarnock"), "<missing>"); // nothing saved yet

    // All good: saved, the dialog may close.
    logic.State().collector = " $S ";
    EXPECT_FALSE(logic.cmdOkClick());
    EXPECT_EQ(Text("Prod", "SubVolOwner", "Tarnock"), "newgroup,7");
    EXPECT_EQ(Text("Prod", "Collector", "Tarnock"), "$S");
    // One box for each of the two failed attempts; the successful OK shows none.
    EXPECT_EQ(messages.boxes.size(), 2U);
    EXPECT_TRUE(setDefault.empty()); // the mail program did not change
}

TEST_F(ConfigureLogicTest, AmbiguousRecipientKeepsTheDialogOnTheEmailPage)
{
    ConfigureServices services = Services();
    // Whatever the resolver answers here is treated as not unique, so OK stops on the Email page's
    // name box.
    services.resolveName = [](const std::string&) { return ResolvedRecipient{21, "", ""}; };
    TConfigureLogic logic(KorvaneProfile(), std::move(services));
    ASSERT_TRUE(logic.LoadSession(SessionRecord("vekQyl", "Prod")));
    // With MAPI chosen, OK consults services.resolveName for the recipient.
    logic.State().transportMapi = true;
    const auto fault = logic.cmdOkClick();
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->page, Page::Email);
    EXPECT_STREQ(fault->control, "txtName");
    EXPECT_EQ(messages.shown().back(),
              "Error Specifying Email Recipient: The recipient specified has not been or could not "
              "be resolved to a unique address list entry.");
}

TEST_F(ConfigureLogicTest, RefusedMailProgramStillSavesTheSessionAndCloses)
{
    // Set before the logic is built; the setter reads it only when OK runs.
    setDefaultWorks = false;
    TConfigureLogic logic(KorvaneProfile(), Services());
    ASSERT_TRUE(logic.LoadSession(SessionRecord("vekQyl", "Prod")));
    logic.State().emailProvider = "Evolution";
    logic.State().memoryEntries = 5000;
    logic.State().emailName = "After the provider";
    // The failed mail-program change shows an error but returns no fault, so the dialog still
    // closes.
    EXPECT_FALSE(logic.cmdOkClick());
    // The provider's display name is mapped back to its desktop id before the setter is called.
    EXPECT_EQ(setDefault, std::vector<std::string>{"evolution.desktop"});
    EXPECT_EQ(messages.shown().back(), "E-Mail Provider Error: Unable to set E-Mail Provider "
                                       "registry key.  Make sure you have Administrator rights.");
    // Every page's values were written all the same.
    EXPECT_EQ(Text("Prod", "QylMemoryPool", "Qyl"), "5000");
    EXPECT_EQ(Text("Prod", "EmailName", "Qyl"), "After the provider");
}

TEST_F(ConfigureLogicTest, AStoreThatRefusesTheSaveKeepsTheDialogOpen)
{
    {
        // This first load creates the Prod session in the store, so that the read-only store
        // opened next has a session to load.
        TConfigureLogic first(KorvaneProfile(), Services());
        ASSERT_TRUE(first.LoadSession(SessionRecord("vekKorvane", "Prod")));
    }
    // A store that refuses every write stands for any refused save.
    ConfigureServices services = Services();
    services.store =
        platform::RegistryStore::Open(store.File(), platform::RegistryAccess::ReadOnly);
    // This logic runs without a program-wide settings object.
    services.programIni = nullptr;
    TConfigureLogic logic(KorvaneProfile(), std::move(services));
    ASSERT_TRUE(logic.LoadSession(SessionRecord("vekKorvane", "Prod")));
    logic.State().comment = "never saved";
    const auto fault = logic.cmdOkClick();
    ASSERT_TRUE(fault);
    // A refused save points the dialog back to the General page and returns a fault, so the dialog
    // stays open.
    EXPECT_EQ(fault->page, Page::General);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.boxes.back().icon, vek::common::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes.back().text.starts_with("The session could not be saved: "));
    EXPECT_EQ(Text("Prod", "Comment_Remarks"), "<missing>");
}

} // namespace
