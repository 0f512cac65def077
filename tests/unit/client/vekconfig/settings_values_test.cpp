// The values only vekConfig's settings object has, its version-key moves, the machine's App
// Paths entry, and the "ACL Template" page's values over a store.
#include "client/session/settings/app_path.h"
#include "client/session/settings/ini.h"
#include "client/session/settings/settings.h"
#include "client/vekconfig/acl_template.h"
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
const std::string kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

class VekConfigSettings : public ::testing::Test {
protected:
    TIni Open()
    {
        TIni ini(store, IniFlavour::SessionConfig);
        EXPECT_TRUE(ini.OpenKey(kSessions, true));
        ini.SetSessionName("Default");
        return ini;
    }
    void SeedMachine(const std::string& file, const std::string& path)
    {
        RegistryStore::open(home.machineRegistryFile(), RegistryAccess::ReadWrite)
            .createKey(kAppPaths + file)
            .writeText("", path);
    }

    vek::test::TempHome home;
    RegistryStore store = RegistryStore::openUser();
};

TEST_F(VekConfigSettings, AppPathsAreReadByFileNameFromTheMachineStore)
{
    EXPECT_EQ(vek::session::GetAppPath("Holmgrave.exe"), ""); // no machine store at all
    SeedMachine("Holmgrave.exe", "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("Holmgrave.exe"), "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("C:\\x/dir/holmgrave.EXE"), "/opt/orvalent/holmgrave");
    EXPECT_EQ(vek::session::GetAppPath("Other.exe"), "");
    EXPECT_EQ(vek::session::GetAppPath(""), "");
}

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

TEST_F(VekConfigSettings, PolicyNameIsReadCutAndGenerateAclIsOffByDefault)
{
    TIni ini = Open();
    EXPECT_EQ(ini.GetPolicyName(), "");
    EXPECT_FALSE(ini.GetGenerateAcl());
    ini.SetPolicyName(std::string(28, 'p'));
    EXPECT_EQ(ini.GetPolicyName(), std::string(27, 'p'));
    EXPECT_EQ(store.openKey(kSessions + "\\Default")->readText("PolicyName"), std::string(28, 'p'));
}

TEST_F(VekConfigSettings, WindowStateGoesToTheVersionKeyAndTheSessionsKeyComesBack)
{
    TIni ini = Open();
    std::string path;
    EXPECT_TRUE(ini.OpenVersionKey(path));
    EXPECT_EQ(path, kSessions);
    EXPECT_EQ(ini.Key()->path(), kVersion);
    ini.ReopenKey(path);
    EXPECT_EQ(ini.Key()->path(), kSessions);

    ini.SetWindowState(2);
    EXPECT_EQ(store.openKey(kVersion + "\\Window")->readText("State"), "2");
    EXPECT_EQ(ini.Key()->path(), kSessions);

    TIni elsewhere(store, IniFlavour::SessionConfig);
    elsewhere.OpenKey(kVersion, true);
    EXPECT_FALSE(elsewhere.OpenVersionKey(path));
    EXPECT_EQ(elsewhere.Key()->path(), kVersion);
}

TEST_F(VekConfigSettings, TheAclPageKeepsItsTemplatesBesideTheSessions)
{
    TIni ini = Open();
    store.createKey(kSessions + "\\DefaultACLs").writeText("newgroup,newmember", "Grant-R,W,E,P");
    store.createKey(kSessions + "\\DefaultACLs").writeText("\\*.255,255", "Deny-P");
    vek::vekconfig::TAclTemplateLogic page;
    page.Load(ini);
    EXPECT_TRUE(page.doNotGenerate);
    EXPECT_EQ(page.owner, "newgroup,newmember");
    ASSERT_EQ(page.entries.size(), 2u);
    EXPECT_EQ(page.entries[1], (vek::vekconfig::TAclEntry{"\\*.255,255", "Deny", "P"}));

    vek::test::RecordingMessages messages;
    page.owner = "256,1";
    page.doNotGenerate = false;
    EXPECT_FALSE(page.Save(ini, messages));
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{
                  "Error: The OWNER ID specified on the \"ACL Template\" tab, is invalid.  "
                  "Please enter a valid OWNER ID."}));
    EXPECT_FALSE(ini.GetGenerateAcl()); // nothing written

    page.owner = " NEWGROUP,255 ";
    page.entries.pop_back();
    EXPECT_TRUE(page.Save(ini, messages));
    EXPECT_TRUE(ini.GetGenerateAcl());
    EXPECT_EQ(ini.GetSubVolOwner(), "newgroup,255");
    EXPECT_EQ(ini.GetDefaultACLs(), (std::vector<std::string>{"newgroup,newmember=Grant-R,W,E,P"}));
    // The template key is never a session.
    EXPECT_EQ(vek::session::ListSessions(ini), (std::vector<std::string>{"Default"}));
}

} // namespace
