// The property windows of users, groups and processes and the session status window against the
// simulator's host over the real library: each window opened from its node of the "Select ID"
// tree or from the session status window's buttons, with the host's records shown as they came.
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/users/browse_options.h"
#include "client/nsk/users/user_tree.h"
#include "client/properties/ui/group_property_window.h"
#include "client/properties/ui/process_property_window.h"
#include "client/properties/ui/property_windows.h"
#include "client/properties/ui/session_status_window.h"
#include "client/properties/ui/user_property_window.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "road_fixture.h"
#include "user_properties_fixture.h"
#include "window_probe.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace vek;
using nsk::TVekNsk;
using properties::test::Text;
using properties::test::WhenShown;

// Loads the node's children from the host on every call and then scans them in order, returning
// the first child whose caption matches exactly, or nullptr when none does.
TVekNsk* Child(TVekNsk& node, std::string_view caption)
{
    node.LoadChildren();
    for (const auto& item : node.Children.Items())
        if (item->Node()->Caption == caption)
            return item->Node();
    return nullptr;
}

// Each test runs the simulator with the user-properties fixture, logs on as SUPER.OPER, builds an
// engine over that session and registers the user-side windows; TearDown undoes the registrations
// and the browse options, so no test sees another's setup.
class UserSideWindows : public test::RoadFixture {
protected:
    static void SetUpTestSuite() { common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    // The data folder is created and set before Start, and the engine is built only after Logon
    // because it takes the logged-on session; `bareServerProcess` goes to the fixture, which then
    // adds the server process as "$KV01" with no system part.
    void StartHost(bool bareServerProcess)
    {
        std::filesystem::create_directories(dataFolder);
        common::ui::SetCtxDataFolder([this] { return dataFolder; });
        Start(test::UserPropertiesFixture(bareServerProcess));
        Connect();
        Logon();
        engine = std::make_unique<nsk::SessionNskEngine>(*session, [this] { return dataFolder; });
        // NskBrowseOptions() returns a shared object that is assigned through, so it is first
        // reset to defaults and then given the three kinds the tests look up by caption:
        // "Aliases", "Users" and "File Sharing Groups".
        nsk::NskBrowseOptions() = {};
        nsk::NskBrowseOptions().ShowAliases = true;
        nsk::NskBrowseOptions().ShowUsers = true;
        nsk::NskBrowseOptions().ShowFileSharingGroups = true;
        properties::ui::RegisterUserSidePropertyWindows();
    }
    // SessionStatusE2e overrides this with an empty SetUp, so its tests call StartHost themselves
    // with the flag they need.
    void SetUp() override { StartHost(false); }
    void TearDown() override
    {
        // Clears the system registration as well, because a SessionStatusE2e test replaces it with
        // a lambda that captures its own locals; left registered, that handler would outlive the
        // test's frame.
        for (auto name :
             {nsk::kUserPropertyWindow, nsk::kGroupPropertyWindow, nsk::kSystemPropertyWindow})
            nsk::RegisterNskPropertyWindow(name, {});
        // Restores the shared options so a later test does not start with aliases, users and
        // groups switched on.
        nsk::NskBrowseOptions() = {};
        common::ui::SetCtxDataFolder({});
        test::RoadFixture::TearDown();
    }
    // The root is created once and kept in the fixture, so the nodes returned through it stay
    // alive for the whole test; Child reloads the root's children on each call.
    TVekNsk& Home()
    {
        if (!root)
            root = std::make_unique<nsk::TVekNskMyUsers>(engine.get());
        TVekNsk* system = Child(*root, "\\HOME");
        EXPECT_NE(system, nullptr);
        return *system;
    }
    // Counts the requests that start with the code followed by a space, so with code 53 "53 \HOME"
    // counts and "530 \HOME" does not; rfind at position 0 is a starts-with test.
    std::size_t Count(int code) const
    {
        const auto r = Requests();
        const std::string prefix = std::to_string(code) + " ";
        return static_cast<std::size_t>(std::count_if(
            r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }

    std::filesystem::path dataFolder = home.dataHome() / "vek" / "korvane 2.3";
    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<TVekNsk> root;
};

TEST_F(UserSideWindows, UserWithPersonnelRecordFromItsGroupNode)
{
    // Reached through Users, then the group SUPER, then the user SUPER.SUPER, each level loaded
    // from the host.
    TVekNsk* user = Child(*Child(*Child(Home(), "Users"), "SUPER"), "SUPER.SUPER");
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(user->CanShowProperties());
    // Set inside the steps and checked afterwards: if the window never showed, none of the
    // expectations inside would fail.
    bool looked = false;
    WhenShown([&](QDialog& d) {
        looked = true;
        auto& w = dynamic_cast<properties::ui::TfrmVekUserPrpty&>(d);
        EXPECT_EQ(w.windowTitle(), "\\HOME.SUPER.SUPER Personal Properties");
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsPersonal);
        EXPECT_EQ(Text(w, "txtUserID"), "255,255");
        EXPECT_EQ(Text(w, "txtDfltSubVol"), "\\HOME.$DATA.SUPER");
        EXPECT_EQ(Text(w, "txtExecute"), "O [Local Owner's ID]") << "code 3 has no letter";
        EXPECT_EQ(Text(w, "txtPurge"), "O [Local Owner's ID]") << "code 9 has no letter";
        EXPECT_EQ(Text(w, "txtOssUid"), "65535");
        EXPECT_EQ(Text(w, "txtOssDirectory"), "/home/super");
        EXPECT_EQ(Text(w, "txtEeName"), "Super User");
        EXPECT_EQ(Text(w, "txtEeNumber"), QString(21, 'N')) << "a field that fills its width";
        EXPECT_EQ(Text(w, "txtEmail"), "super@example.com");
        // The fixture's remarks use CR LF, and the memo shows them with a bare line feed.
        EXPECT_EQ(Text(w, "memNotes"), "line one\nline two");
        EXPECT_FALSE(w.txtLastUpdated->isHidden());
    });
    user->ShowProperties();
    EXPECT_TRUE(looked);
    // Each code is requested exactly once over the whole test, setup included.
    EXPECT_EQ(Count(53), 1u);
    EXPECT_EQ(Count(75), 1u);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(UserSideWindows, AliasWithoutPersonnelRecordAndUserWithZeroUpdateTime)
{
    // The alias has a user record but no personnel record in the fixture, so its window opens on
    // General with the Personal tab hidden.
    TVekNsk* alias = Child(*Child(Home(), "Aliases"), "john.smith-2");
    ASSERT_NE(alias, nullptr);
    WhenShown([](QDialog& d) {
        auto& w = dynamic_cast<properties::ui::TfrmVekUserPrpty&>(d);
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsGeneral);
        EXPECT_FALSE(w.pgcPersoPrpty->isTabVisible(w.pgcPersoPrpty->indexOf(w.tbsPersonal)));
        EXPECT_EQ(Text(w, "txtUserType"), "Alias");
        // The fixture gives this alias the subvolume " ", which is shown as an empty field.
        EXPECT_EQ(Text(w, "txtDfltSubVol"), "");
        EXPECT_EQ(Text(w, "txtOssUid"), "");
        EXPECT_TRUE(w.lblLastUpdated->isHidden());
    });
    alias->ShowProperties();
    EXPECT_TRUE(messages.boxes.empty()) << "no box for a missing personnel record";

    // ADMIN1.BOSS has a personnel record whose update time is 0, so the Personal tab still opens
    // while the last-updated field is hidden.
    TVekNsk* boss = Child(*Child(*Child(Home(), "Users"), "ADMIN1"), "ADMIN1.BOSS");
    ASSERT_NE(boss, nullptr);
    WhenShown([](QDialog& d) {
        auto& w = dynamic_cast<properties::ui::TfrmVekUserPrpty&>(d);
        EXPECT_EQ(w.pgcPersoPrpty->currentWidget(), w.tbsPersonal);
        EXPECT_EQ(Text(w, "txtEeName"), "The Boss");
        // Group 7, user 1 is shown as "007,001": each part is zero-padded to three digits, as in
        // "255,255" above.
        EXPECT_EQ(Text(w, "txtUserID"), "007,001");
        EXPECT_TRUE(w.txtLastUpdated->isHidden()) << "a zero update time";
    });
    boss->ShowProperties();
}

TEST_F(UserSideWindows, GroupWindowsFromTheirNodes)
{
    TVekNsk* super = Child(*Child(Home(), "Users"), "SUPER");
    ASSERT_NE(super, nullptr);
    WhenShown([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "SUPER Group Properties");
        // Group numbers shown so far: 255 as "255", 7 as "007", and 1000 as "01000" further down.
        EXPECT_EQ(Text(d, "txtID"), "255");
        EXPECT_EQ(Text(d, "memDescription"), QString(511, 'D')) << "512 without NUL: 511 shown";
        EXPECT_EQ(Text(d, "txtAutoDelete"), "Yes");
    });
    super->ShowProperties();

    TVekNsk* admins = Child(*Child(Home(), "File Sharing Groups"), "ADMIN1");
    ASSERT_NE(admins, nullptr);
    WhenShown([](QDialog& d) {
        EXPECT_EQ(Text(d, "txtID"), "007");
        EXPECT_EQ(Text(d, "memDescription"), "Administrators\nof group 7");
        EXPECT_EQ(Text(d, "txtAutoDelete"), "No");
        auto& w = dynamic_cast<properties::ui::TfrmVekGroupPrty&>(d);
        // The text report is built from what the controls hold: lines end in CR LF, tabs nest each
        // level, and each line of the description is indented on its own between blank lines.
        EXPECT_EQ(properties::GroupReportAsText(w.ViewFromControls()),
                  "ADMIN1 Group Properties\r\n\r\n\tGeneral\r\n\r\n\t\tGroup: ADMIN1\r\n"
                  "\t\tID: 007\r\n\t\tDescription: \r\n\r\n\t\tAdministrators\r\n"
                  "\t\tof group 7\r\n\r\n\t\tAuto-Delete: No\r\n");
    });
    admins->ShowProperties();

    TVekNsk* projects = Child(*Child(Home(), "File Sharing Groups"), "PROJECTS");
    ASSERT_NE(projects, nullptr);
    WhenShown([](QDialog& d) { EXPECT_EQ(Text(d, "txtID"), "01000"); });
    projects->ShowProperties();
    // One request of code 55 for each of the three group windows opened.
    EXPECT_EQ(Count(55), 3u);
}

class SessionStatusE2e : public UserSideWindows {
protected:
    void SetUp() override {}
    // The window lives on this frame; `drive` is queued on a zero timer so that it runs inside
    // exec's event loop, and the accept that follows ends exec, so the window captured by
    // reference is still alive whenever the lambda runs.
    void Run(const std::function<void(properties::ui::TfrmVekSessionStatus&)>& drive)
    {
        properties::ui::TfrmVekSessionStatus window;
        window.SetMessages(messages);
        properties::ui::FillSessionStatus(window, *engine, session->HomeNode());
        QTimer::singleShot(0, [&] {
            drive(window);
            window.accept();
        });
        window.exec();
    }
};

TEST_F(SessionStatusE2e, FieldsAndTheServerProcessWindowWithItsOwner)
{
    StartHost(false);
    std::string systemShown;
    // Replaces the system window with a recorder for the node it is asked to show; TearDown clears
    // this handler again.
    nsk::RegisterNskPropertyWindow(
        nsk::kSystemPropertyWindow,
        [&](TVekNsk& node, std::span<const std::uint8_t>) { systemShown = node.FullName; });
    bool looked = false;
    Run([&](properties::ui::TfrmVekSessionStatus& w) {
        EXPECT_EQ(Text(w, "txtSystemName"), "\\HOME");
        EXPECT_EQ(Text(w, "txtLogonName"), "SUPER.OPER");
        EXPECT_EQ(Text(w, "txtServerProcess"), "\\HOME.$KV01");
        EXPECT_EQ(Text(w, "txtServerProgram"), "\\HOME.$SYSTEM.SYSTEM.DURAV");
        w.cmdPrptySystem->click();
        // Registered before the click because the process window is modal and the click returns
        // only once it has closed.
        WhenShown(
            [&](QDialog& d) {
                looked = true;
                auto& p = dynamic_cast<properties::ui::TfrmVekProcessPrpty&>(d);
                // The fixture's cpu 0 and pin 37 appear after the process name.
                EXPECT_EQ(Text(p, "txtPid"), "\\HOME.$KV01  (0,37)");
                // The owner "255,1" is padded to "255,001" and followed by the logon name that the
                // host's users list gives for that ID.
                EXPECT_EQ(Text(p, "txtUserid"), "255,001  (SUPER.OPER)") << "the owner's name";
                // The fixture's time 754321987 appears as 0:12:34.321, that is 754.321 seconds
                // with the last three digits dropped rather than rounded.
                EXPECT_EQ(Text(p, "txtTime"), "0:12:34.321");
                // The fixture's wait value 8 is printed as "010", three octal digits.
                EXPECT_EQ(p.grpWt->title(), " Wait State [%WT 010] ");
                EXPECT_EQ(p.grpPs->title(), " Process State: RUNNABLE ");
                EXPECT_EQ(p.chklstPfr->item(0)->checkState(), Qt::Checked);
                EXPECT_EQ(p.chklstPfr->item(2)->checkState(), Qt::Checked);
                // This process has no OSS fields in the fixture, and its OSS tab is hidden.
                EXPECT_FALSE(p.Pages()->isTabVisible(p.Pages()->indexOf(p.tbsOss)));
            },
            &w);
        w.cmdPrptyServer->click();
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(systemShown, "\\HOME");
    const auto requests = Requests();
    // Both requests must appear at least once on \HOME; 6031 is the system's properties request,
    // which the fixture leaves at the simulator's defaults.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "6031 \\HOME"), requests.end());
    EXPECT_NE(std::find(requests.begin(), requests.end(), "6040 \\HOME"), requests.end());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(SessionStatusE2e, AServerProcessWithoutSystemPartIsAskedOnTheSessionsSystem)
{
    StartHost(true);
    bool looked = false;
    Run([&](properties::ui::TfrmVekSessionStatus& w) {
        // With the bare fixture the field holds "$KV01" alone, yet the title shows the session's
        // system in front of it.
        EXPECT_EQ(Text(w, "txtServerProcess"), "$KV01");
        WhenShown(
            [&](QDialog& d) {
                looked = true;
                EXPECT_EQ(d.windowTitle(), "\\HOME.$KV01 Properties");
            },
            &w);
        w.cmdPrptyServer->click();
    });
    EXPECT_TRUE(looked);
    EXPECT_TRUE(messages.boxes.empty()) << "the process is running";
}

TEST_F(SessionStatusE2e, AnOssProcessAndOneThatIsNotRunning)
{
    StartHost(false);
    Run([&](properties::ui::TfrmVekSessionStatus& w) {
        // The field is edited before each click, so one run covers both processes.
        w.txtServerProcess->setText("\\HOME.$OSS1");
        WhenShown(
            [](QDialog& d) {
                auto& p = dynamic_cast<properties::ui::TfrmVekProcessPrpty&>(d);
                EXPECT_TRUE(p.Pages()->isTabVisible(p.Pages()->indexOf(p.tbsOss)));
                EXPECT_EQ(Text(p, "txtOssPid"), "4242");
                EXPECT_EQ(Text(p, "txtOssProgram"), "/usr/local/bin/worker");
                EXPECT_EQ(Text(p, "txtPid"), "\\HOME.$OSS1  (3,120)");
                // State 4 gives a title with no state name after it.
                EXPECT_EQ(p.grpPs->title(), " Process State ");
            },
            &w);
        w.cmdPrptyServer->click();
        w.txtServerProcess->setText("\\HOME.$GONE");
        // $GONE is marked not running, so this click shows no window and raises one error box
        // instead.
        w.cmdPrptyServer->click();
    });
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Process Properties Error");
}

} // namespace
