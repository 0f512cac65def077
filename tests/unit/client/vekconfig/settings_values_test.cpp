// The values only vekConfig's settings object has, its version-key moves, the machine's App
// Paths entry, and the "ACL Template" page's values as the session properties dialog reads and
// writes them over a store.
#include "client/session/settings/app_path.h"
#include "client/session/settings/ini.h"
#include "client/session/settings/settings.h"
#include "client/session_properties/configure_logic.h"
#include "client/vekconfig/acl_entry.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

using vek::platform::RegistryAccess;
using vek::platform::RegistryStore;
using vek::session::IniFlavour;
using vek::session::TIni;

const std::string kVersion = "Software\\Orvalent Inc.\\TARNOCK\\3.0.9";
const std::string kSessions = kVersion + "\\Sessions";
// Each App Paths entry is a subkey named by file under this path.
const std::string kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class VekConfigSettings : public ::testing::Test {
protected:
    // Opens the Sessions key, creating it if needed, with Default as the current session.
    TIni Open()
    {
        TIni ini(store, IniFlavour::SessionConfig);
        EXPECT_TRUE(ini.OpenKey(kSessions, true));
        ini.SetSessionName("Default");
        return ini;
    }
    // Writes the path as the value with an empty name on the file's App Paths key in the machine
    // store.
    void SeedMachine(const std::string& file, const std::string& path)
    {
        RegistryStore::Open(home.machineRegistryFile(), RegistryAccess::ReadWrite)
            .CreateKey(kAppPaths + file)
            .WriteText("", path);
    }

    vek::test::TempHome home;
    RegistryStore store = RegistryStore::OpenUser();
};

// The lookup uses only the file name, without regard to case, after any directory part with either
// slash: "C:\x/dir/holmgrave.EXE" finds the Holmgrave.exe entry. There is no result when there is
// no machine store, when the name is unknown, or when the name is empty.
TEST_F(VekConfigSettings, AppPathsAreReadByFileNameFromTheMachineStore)
{
    EXPECT_EQ(vek::session::GetAppPath("Holmgrave.exe"), ""); // no machine store at all
    SeedMachine("Holmgrave.exe", "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("Holmgrave.exe"), "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("C:\\x/dir/holmgrave.EXE"), "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("Other.exe"), "");
    EXPECT_EQ(vek::session::GetAppPath(""), "");
}

// With nothing stored for the session, the location comes from the App Paths entry. Once
// SetHolmgraveLoc has stored a value, that value is returned instead.
TEST_F(VekConfigSettings, HolmgraveLocDefaultsToItsAppPathsEntry)
{
    TIni ini = Open();
    EXPECT_EQ(ini.GetHolmgraveLoc(), "");
    SeedMachine("Holmgrave.exe", "/opt/orvalent/holmgrave");
    EXPECT_EQ(ini.GetHolmgraveLoc(), "/opt/orvalent/holmgrave");
    ini.SetHolmgraveLoc("");
    EXPECT_EQ(ini.GetHolmgraveLoc(), ""); // a stored value wins, even an empty one
    ini.SetHolmgraveLoc("/home/me/holmgrave");
    EXPECT_EQ(ini.GetHolmgraveLoc(), "/home/me/holmgrave");
}

// A 28-character name is stored whole, but GetPolicyName returns only the first 27 characters.
TEST_F(VekConfigSettings, PolicyNameIsReadCutAndGenerateAclIsOffByDefault)
{
    TIni ini = Open();
    EXPECT_EQ(ini.GetPolicyName(), "");
    EXPECT_FALSE(ini.GetGenerateAcl());
    ini.SetPolicyName(std::string(28, 'p'));
    EXPECT_EQ(ini.GetPolicyName(), std::string(27, 'p'));
    EXPECT_EQ(store.OpenKey(kSessions + "\\Default")->ReadText("PolicyName"), std::string(28, 'p'));
}

// OpenVersionKey moves from Sessions up to the version key and hands back the Sessions path, which
// ReopenKey returns to. SetWindowState writes State under the version's Window subkey and leaves
// the object on Sessions. From a key that is not Sessions, OpenVersionKey returns false and does
// not move.
TEST_F(VekConfigSettings, WindowStateGoesToTheVersionKeyAndTheSessionsKeyComesBack)
{
    TIni ini = Open();
    std::string path;
    EXPECT_TRUE(ini.OpenVersionKey(path));
    EXPECT_EQ(path, kSessions);
    EXPECT_EQ(ini.Key()->Path(), kVersion);
    ini.ReopenKey(path);
    EXPECT_EQ(ini.Key()->Path(), kSessions);

    ini.SetWindowState(2);
    EXPECT_EQ(store.OpenKey(kVersion + "\\Window")->ReadText("State"), "2");
    EXPECT_EQ(ini.Key()->Path(), kSessions);

    TIni elsewhere(store, IniFlavour::SessionConfig);
    elsewhere.OpenKey(kVersion, true);
    EXPECT_FALSE(elsewhere.OpenVersionKey(path));
    EXPECT_EQ(elsewhere.Key()->Path(), kVersion);
}

// The ACL page loads the owner and the entries from the DefaultACLs key beside the sessions. With
// the owner "256,1", cmdOkClick returns true, shows the owner box and writes nothing. With a valid
// owner it returns false, stores " NEWGROUP,255 " trimmed and in lower case, and rewrites the
// template list with the one entry left.
TEST_F(VekConfigSettings, TheAclPageKeepsItsTemplatesBesideTheSessions)
{
    TIni ini = Open();
    store.CreateKey(kSessions + "\\DefaultACLs").WriteText("newgroup,newmember", "Grant-R,W,E,P");
    store.CreateKey(kSessions + "\\DefaultACLs").WriteText("\\*.255,255", "Deny-P");
    vek::test::RecordingMessages messages;
    vek::session_properties::TConfigureLogic dialog(vek::session_properties::VekConfigProfile(),
                                                    {messages, store});
    vek::common::AppRecord record = vek::common::EmptyAppRecord();
    vek::common::SetField(record.InternalName, "vekTarnock");
    vek::common::SetField(record.ProductVersion, "3.0.9.0");
    vek::common::SetField(record.SessionName, "Default");
    ASSERT_TRUE(dialog.LoadSession(record));
    vek::session_properties::SessionFormState& page = dialog.State();
    EXPECT_FALSE(page.generateAcl); // "Do not automatically generate ACLs..." ticked
    EXPECT_EQ(page.owner, "newgroup,newmember");
    ASSERT_EQ(page.acls.size(), 2u);
    EXPECT_EQ(page.acls[1], (vek::vekconfig::TAclEntry{"\\*.255,255", "Deny", "P"}));

    page.owner = "256,1";
    page.generateAcl = true;
    // An invalid owner stops the save, so the generateAcl set on the line above is not written.
    EXPECT_TRUE(dialog.cmdOkClick());
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{
                  "Error: The OWNER ID specified on the \"ACL Template\" tab, is invalid.  "
                  "Please enter a valid OWNER ID."}));
    EXPECT_FALSE(ini.GetGenerateAcl()); // nothing written

    page.owner = " NEWGROUP,255 ";
    page.acls.pop_back();
    EXPECT_FALSE(dialog.cmdOkClick());
    EXPECT_TRUE(ini.GetGenerateAcl());
    EXPECT_EQ(ini.GetSubVolOwner(), "newgroup,255");
    EXPECT_EQ(ini.GetDefaultACLs(), (std::vector<std::string>{"newgroup,newmember=Grant-R,W,E,P"}));
    // The template key is never a session, nor opened as one.
    EXPECT_EQ(vek::session::ListSessions(ini), (std::vector<std::string>{"Default"}));
    vek::common::SetField(record.SessionName, "defaultacls");
    vek::session_properties::TConfigureLogic other(vek::session_properties::VekConfigProfile(),
                                                   {messages, store});
    EXPECT_FALSE(other.LoadSession(record));
}

} // namespace
