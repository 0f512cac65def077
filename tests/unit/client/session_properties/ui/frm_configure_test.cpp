// The session properties dialog and the password mask editor offscreen: the pages each program
// key shows, the couplings of the page controls, the keyboard through every page, OK putting its
// fault in front, the save, Copy Window and Print Window to PDF over several pages.
// VEK_SESSPROPS_SHOTS=<folder> saves a picture of every page there.
#include "client/session_properties/ui/frm_configure.h"
#include "client/session_properties/ui/frm_pwd_mask_def.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/image_library.h"
#include "support/fake_secret_store.h"
#include "support/freed_secret_watch.h"
#include "support/keyboard_walk.h"
#include "support/manual_clock.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace vek::session_properties;
using vek::session_properties::ui::TfrmConfigure;
using vek::session_properties::ui::TfrmVekPwdMaskDef;
namespace platform = vek::platform;

// The registry path of the maker; SessionPath adds the program, the version and the session after
// it.
constexpr const char* kMaker = "Software\\Orvalent Inc.\\";

// Works a control from the keyboard: the focus, then the space bar.
void Press(QWidget* control)
{
    // The focus goes first so the key reaches the control as a user's would; Space toggles a box
    // or radio button and pushes a button.
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Space);
}

// Each test builds the dialog through Open and usually shows it with Show. The registry, secret
// store, clock and message recorder belong to the fixture and outlive a window that is replaced.
class ConfigureWindow : public ::testing::Test {
protected:
    // The image library is loaded once for the whole suite; the sound page test checks that its
    // pictures come from it.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    std::string SessionPath(std::string_view app) const
    {
        return kMaker + std::string(app) + "\\2.3.0\\Sessions\\Prod";
    }

    // Opens the dialog (not shown yet) on the session Prod of the program `app`.
    void Open(std::string_view app, bool mail = true, TSessionProfile profile = KorvaneProfile())
    {
        // The recorded messages stand in for message boxes. The Berlin entry differs from the UTC
        // one only by its bias.
        ConfigureServices services(messages, store);
        services.programFolder = programFolder;
        services.secrets = &secrets;
        services.zones = {{"(UTC) Coordinated Universal Time", {}},
                          {"(UTC+01:00) Europe/Berlin", berlin}};
        services.mailAvailable = mail;
        services.mailClients = {{"thunderbird.desktop", "Thunderbird"}};
        services.defaultMailClient = "thunderbird.desktop";
        vek::session_properties::ui::ConfigureWindowServices running;
        // The dialog is never logged on, so the owner look-up reports itself unavailable.
        running.loggedOn = [] { return false; };
        running.clock = &clock;
        // Unless a test asks for the desktop player, Try only records the file and reports success
        // with an empty string.
        if (!desktopPlayer)
            running.playSound = [this](const std::string& file) {
                played.push_back(file);
                return std::string();
            };
        // Assigning replaces and destroys any earlier window, so a test can Open again to read the
        // saved session afresh.
        window = std::make_unique<TfrmConfigure>(std::move(profile), std::move(services), running);
        vek::common::AppRecord record = vek::common::EmptyAppRecord();
        // The internal name, "VEK" followed by the program, chooses the program and with it the
        // pages the dialog shows.
        vek::common::SetField(record.InternalName, "VEK" + std::string(app));
        vek::common::SetField(record.ProductVersion, "2.3.0.9");
        vek::common::SetField(record.SessionName, "Prod");
        ASSERT_TRUE(window->LoadSession(record));
    }

    void Show()
    {
        window->show();
        window->activateWindow();
        // show returns at once, so the test keeps control with the window open; waiting for
        // exposure makes the visibility and focus checks meaningful.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Pages a program lacks are hidden, not removed, so tab indexes and the pages array keep one
    // slot per page; only the visible tabs are listed, by caption.
    std::vector<std::string> VisiblePages() const
    {
        std::vector<std::string> shown;
        for (int i = 0; i < window->pgcConfig->count(); ++i)
            if (window->pgcConfig->isTabVisible(i))
                shown.push_back(window->pgcConfig->tabText(i).toStdString());
        return shown;
    }

    void Shot(const QString& name)
    {
        // Without the variable, no picture is taken.
        if (const char* folder = std::getenv("VEK_SESSPROPS_SHOTS"))
            window->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }

    std::string Text(std::string_view app, std::string_view name) const
    {
        // OpenKey does not create the key, so a session that was never saved reads as "<missing>",
        // just like an absent value.
        const auto key = store.OpenKey(SessionPath(app));
        const auto v = key ? key->ReadText(name) : std::nullopt;
        return v ? *v : "<missing>";
    }

    // One test uses it to point PATH at a folder of its own.
    vek::test::TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
    vek::test::RecordingMessages messages;
    vek::test::FakeSecretStore secrets;
    vek::test::ManualClock clock;
    std::vector<std::string> played;
    bool desktopPlayer = false; // Try runs the desktop's player found on PATH
    // Its bias alone tells Berlin apart from the UTC entry, whose zone information is all
    // defaults.
    vek::common::TTimeZoneInformation berlin = [] {
        vek::common::TTimeZoneInformation z;
        z.Bias = -60;
        return z;
    }();
    std::unique_ptr<TfrmConfigure> window;
    // Empty unless a test names the folder of the built programs.
    std::string programFolder; // where the default sounds are proposed
};

// Korvane shows two pages and opens on General, and the help context follows the current page. The
// gate label reads "990 sec." because a new session's time-out lies beyond the slider's top and is
// shown at its last step.
TEST_F(ConfigureWindow, KorvaneShowsGeneralAndTcpIpWithTheMask)
{
    Open("Korvane");
    Show();
    EXPECT_EQ(window->windowTitle(), "Prod Properties");
    EXPECT_EQ(VisiblePages(), (std::vector<std::string>{"General", "TCP / IP"}));
    EXPECT_EQ(window->pgcConfig->currentIndex(), 0);
    EXPECT_EQ(window->HelpContext(), 513);
    EXPECT_TRUE(window->txtPwdMask->isVisible());
    EXPECT_EQ(window->txtPwdMask->text(), "CVCVCN");
    EXPECT_EQ(window->txtAppName->text(), "Korvane");
    window->pgcConfig->setCurrentIndex(1);
    EXPECT_EQ(window->HelpContext(), 588);
    // Korvane's TCP/IP page has no automatic logoff panel.
    EXPECT_FALSE(window->pnlAutoOff->isVisible());
    EXPECT_EQ(window->lblGateTimeout->text(), "990 sec.");
    Shot("korvane-tcpip");
}

TEST_F(ConfigureWindow, SaveKeepsTheTimeoutUnlessTheSliderMoved)
{
    Open("Korvane");
    Show();
    window->txtComments->setFocus();
    // The typed comment's surrounding spaces are dropped when it is saved.
    QTest::keyClicks(window->txtComments, "  Test host ");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(Text("Korvane", "Comment_Remarks"), "Test host");
    // The slider was not moved, so the time-out beyond its range is written back as it was.
    EXPECT_EQ(store.OpenKey(SessionPath("Korvane"))->ReadDword("Timeout"), 1800000U);

    // Opens again to read the saved session; the old window is destroyed.
    Open("Korvane");
    Show();
    window->pgcConfig->setCurrentIndex(1);
    window->tbGateTimeout->setFocus();
    // Home moves the slider to its lowest step, 6, which shows as 60 seconds and is written as
    // 60000 ms.
    QTest::keyClick(window->tbGateTimeout, Qt::Key_Home);
    EXPECT_EQ(window->lblGateTimeout->text(), "60 sec.");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    EXPECT_EQ(store.OpenKey(SessionPath("Korvane"))->ReadDword("Timeout"), 60000U);
}

TEST_F(ConfigureWindow, SaveWritesTheEncryptionBackAsReadUnlessTheBoxChanged)
{
    // vekConfig's "Encrypt Messages" box over every stored form: OK without an edit keeps the
    // text, so a "2" (strong encryption only) is never weakened; a changed box writes the opposite
    // in the stored form. korvane's dialog has no such box and never writes the value.
    struct Case {
        const char* stored;
        bool checked;        // how the box shows it
        const char* toggled; // what OK writes after one click on the box
    };
    const Case cases[] = {{"2", true, "0"},
                          {"1", true, "0"},
                          {"TRUE", true, "FALSE"},
                          {"0", false, "1"},
                          {"FALSE", false, "TRUE"}};
    for (const Case& c : cases) {
        for (int clicks : {0, 1, 2}) {
            for (const bool vekConfig : {true, false}) {
                // The value is stored again in every round, because a save in an earlier round may
                // have changed it.
                store.CreateKey(SessionPath("Korvane")).WriteText("Encryption", c.stored);
                Open("Korvane", true, vekConfig ? VekConfigProfile() : KorvaneProfile());
                Show();
                if (vekConfig) {
                    // Only vekConfig's dialog has the box, so korvane's is not checked.
                    EXPECT_EQ(window->chkEncryption->isChecked(), c.checked) << c.stored;
                }
                // Two clicks put the box back the way it was read, and that counts as unchanged.
                for (int i = 0; i < clicks; ++i)
                    window->chkEncryption->click();
                QTest::keyClick(window->cmdOk, Qt::Key_Space);
                ASSERT_EQ(window->result(), QDialog::Accepted);
                // Only a single click under vekConfig changes the stored value; every other round
                // leaves the text as it was seeded.
                const std::string expected = vekConfig && clicks == 1 ? c.toggled : c.stored;
                EXPECT_EQ(Text("Korvane", "Encryption"), expected)
                    << c.stored << ", " << clicks << " clicks, "
                    << (vekConfig ? "vekConfig" : "korvane");
            }
        }
    }
}

// Tarnock shows six pages. Each round records the current tab, checks that Tab from the tab bar
// enters the page's own controls, and then Ctrl+Tab moves on to the next page.
TEST_F(ConfigureWindow, KeyboardReachesEveryPageAndItsControls)
{
    Open("Tarnock");
    Show();
    const std::vector<std::string> pages = VisiblePages();
    EXPECT_EQ(pages, (std::vector<std::string>{"General", "TCP / IP", "Spooler", "Options",
                                               "Broadcast", "Default Subvolume"}));
    std::vector<std::string> reached;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        reached.push_back(
            window->pgcConfig->tabText(window->pgcConfig->currentIndex()).toStdString());
        Shot(QString::fromStdString("tarnock-" + std::to_string(i)));
        // From the tabs, Tab moves into the page's controls.
        QWidget* page = window->pgcConfig->currentWidget();
        window->pgcConfig->tabBar()->setFocus();
        QTest::keyClick(window->pgcConfig->tabBar(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(page->isAncestorOf(QApplication::focusWidget()))
            << pages[i] << ": " << QApplication::focusWidget()->objectName().toStdString();
        // Ctrl+Tab is sent from whatever control holds the focus, as it would be for a user.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    }
    EXPECT_EQ(reached, pages);
    EXPECT_EQ(window->pgcConfig->currentIndex(), 0); // round again to General
    // Backwards from General: the last page shown, past the hidden ones.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+Backtab from General wraps round to Default Subvolume, the last page shown.
    EXPECT_EQ(window->pgcConfig->currentWidget(),
              window->pages[static_cast<std::size_t>(Page::TarnockAcl)]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->pgcConfig->currentWidget(),
              window->pages[static_cast<std::size_t>(Page::TarnockBroadcast)]);
    // Two more steps back pass Options and land on Spooler.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->pgcConfig->currentWidget(),
              window->pages[static_cast<std::size_t>(Page::Spooler)]);
    // Entering Broadcast gives the checked choice the focus.
    window->pgcConfig->setCurrentWidget(
        window->pages[static_cast<std::size_t>(Page::TarnockBroadcast)]);
    EXPECT_EQ(QApplication::focusWidget(), window->rbBoth);
}

// Ctrl+Tab walks the pages a program shows, round, and no other.
TEST_F(ConfigureWindow, CtrlTabWalksThePagesOfTheProgramOnly)
{
    // Each walk lists, in order, where a Ctrl+Tab from General lands. It is repeated up to
    // kPageCount presses with i modulo its length, so the walk has to go round more than once.
    const struct {
        const char* app;
        std::vector<Page> walk;
    } cases[] = {
        {"Korvane", {Page::TcpIp, Page::General}},
        {"Tarnock",
         {Page::TcpIp, Page::Spooler, Page::TarnockOpt, Page::TarnockBroadcast, Page::TarnockAcl,
          Page::General}},
    };
    for (const auto& c : cases) {
        Open(c.app);
        Show();
        QStringList expected;
        for (std::size_t i = 0; i < kPageCount; ++i)
            expected
                << window->pages[static_cast<std::size_t>(c.walk[i % c.walk.size()])]->objectName();
        // The comparison is by the pages' object names.
        EXPECT_EQ(vek::test::PagesByCtrlTab(*window->pgcConfig), expected) << c.app;
        // The window is destroyed before the next program is opened.
        window.reset();
    }
}

TEST_F(ConfigureWindow, PageControlCouplings)
{
    Open("Tarnock");
    Show();
    // Store Password enables the password box; unchecking empties it.
    EXPECT_FALSE(window->txtUserPwd->isEnabled());
    // The password box starts disabled. Checking the box enables it and moves the focus into it.
    Press(window->chkSavePwd);
    EXPECT_TRUE(window->txtUserPwd->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->txtUserPwd);
    QTest::keyClicks(window->txtUserPwd, "secret");
    Press(window->chkSavePwd);
    // Unchecking empties the password box, so the typed password does not stay behind.
    EXPECT_TRUE(window->txtUserPwd->text().isEmpty());

    // All, then not All: every box checked and enabled, but Safeguard Management while Policy
    // Management is checked.
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::TarnockOpt)]);
    EXPECT_TRUE(window->chkAll->isChecked()); // the default "SMPMCJQRHG"
    // While All is checked, every feature box is disabled.
    for (QCheckBox* box : window->featureChecks)
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    Press(window->chkAll);
    for (QCheckBox* box : window->featureChecks)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Safeguard Management, box 0, stays disabled while Policy Management, box 1, is checked;
    // unchecking box 1 frees box 0.
    EXPECT_FALSE(window->featureChecks[0]->isEnabled());
    EXPECT_TRUE(window->featureChecks[1]->isEnabled());
    Press(window->featureChecks[1]);
    EXPECT_TRUE(window->featureChecks[0]->isEnabled());

    // The policy box follows its choice.
    Press(window->rbAlwaysOpenThisPolicy);
    // Only the "always open this policy" choice enables the policy name box.
    EXPECT_TRUE(window->edtLoadPolicy->isEnabled());
    Press(window->rbNeverOpenPolicy);
    EXPECT_FALSE(window->edtLoadPolicy->isEnabled());

    // Automatic logoff: 30 by default, at least 5 while checked, 0 when not.
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::TcpIp)]);
    EXPECT_TRUE(window->chkEnableAutoOff->isChecked());
    EXPECT_EQ(window->spnAutoLogoff->value(), 30);
    // Unchecking sets the value to 0 and disables the box; checking again starts it at 5, the
    // minimum while enabled.
    Press(window->chkEnableAutoOff);
    EXPECT_EQ(window->spnAutoLogoff->value(), 0);
    EXPECT_FALSE(window->spnAutoLogoff->isEnabled());
    Press(window->chkEnableAutoOff);
    EXPECT_EQ(window->spnAutoLogoff->value(), 5);
    EXPECT_EQ(window->spnAutoLogoff->minimum(), 5);

    // The owner look-up is not available while logged off.
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::TarnockAcl)]);
    // With no logon, the look-up answers with a box instead of looking anything up.
    Press(window->cmdOwnerLookup);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.boxes.back().caption, "Feature Not Available");
    // With no ACL entry selected, Delete explains itself instead of deleting.
    Press(window->cmdDel);
    EXPECT_EQ(messages.boxes.back().text, "Please select an ACL entry to delete.");
}

TEST_F(ConfigureWindow, EmailPageWithoutAMailHandOffForcesSmtp)
{
    // A stored MAPI transport is seeded so the test can show that it is overridden.
    store.CreateKey(SessionPath("Qyl")).WriteText("Transport", "MAPI");
    // Qyl without a mail hand-off shows Email and Memory Pool and no Tarnock page.
    Open("Qyl", false);
    Show();
    EXPECT_EQ(VisiblePages(),
              (std::vector<std::string>{"General", "TCP / IP", "Email", "Memory Pool", "Spooler"}));
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::Email)]);
    // Without a mail hand-off the provider list and MAPI are disabled and SMTP is chosen; email
    // starts off, so its user frame is disabled too.
    EXPECT_FALSE(window->cboEmailProviders->isEnabled());
    EXPECT_TRUE(window->rbSmtp->isChecked());
    EXPECT_FALSE(window->rbMapi->isEnabled());
    EXPECT_FALSE(window->fraUserInfo->isEnabled());
    // Turning email on enables both frames and shows the reply address, which only SMTP has; MAPI
    // stays disabled.
    Press(window->chkEmail);
    EXPECT_TRUE(window->fraUserInfo->isEnabled());
    EXPECT_TRUE(window->fraServerInfo->isEnabled());
    EXPECT_TRUE(window->txtReply->isVisible());
    EXPECT_FALSE(window->rbMapi->isEnabled());
    Shot("qyl-email");
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::QylMemory)]);
    // The allocation estimate follows the entry count: "7 MB" for the session as opened and "3000
    // MB" at 1048575 entries.
    EXPECT_EQ(window->txtMemAlloc->text(), "7 MB");
    window->spnMemory->setValue(1048575);
    EXPECT_EQ(window->txtMemAlloc->text(), "3000 MB");
    Shot("qyl-memory");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    // OK writes SMTP over the stored MAPI and writes the enabled feature as "1".
    EXPECT_EQ(Text("Qyl", "Transport"), "SMTP");
    EXPECT_EQ(Text("Qyl", "EmailEnabled"), "1");
}

TEST_F(ConfigureWindow, SoundSchemeTry)
{
    Open("Holmgrave");
    Show();
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::Schemes)]);
    // Try stays disabled until its event's box is checked.
    EXPECT_FALSE(window->soundTry[0]->isEnabled());
    Press(window->soundChecks[0]);
    EXPECT_TRUE(window->soundTry[0]->isEnabled());
    window->soundFiles[0]->setText("/nowhere/horn.wav");
    // A file that does not exist gives an error box, and nothing is played.
    Press(window->soundTry[0]);
    ASSERT_FALSE(messages.boxes.empty());
    EXPECT_EQ(messages.boxes.back().caption, "Sound Scheme Try Error");
    QTemporaryDir folder;
    const QString file = folder.filePath("horn.wav");
    // An empty file that exists is handed to playSound as it is, without a box.
    QFile(file).open(QIODevice::WriteOnly);
    window->soundFiles[0]->setText(file);
    Press(window->soundTry[0]);
    // played holds the one path and nothing else.
    EXPECT_EQ(played, std::vector<std::string>{file.toStdString()});
    Shot("holmgrave-sound");
}

// Try with the desktop's player: without one, or where the player finds no sound server or
// card, the page says the sound cannot be played, and what the player writes about it stays out
// of the terminal; a player that plays leaves the page silent.
TEST_F(ConfigureWindow, TrySaysInThePageWhenTheSoundCannotBePlayed)
{
    QTemporaryDir bin;
    // PATH names only the temporary folder, so no player is found until the test writes one there.
    home.set("PATH", bin.path().toStdString());
    // Leaves playSound unset, so Try uses the desktop's player.
    desktopPlayer = true;
    Open("Holmgrave");
    Show();
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::Schemes)]);
    Press(window->soundChecks[0]);
    const QString wav = bin.filePath("horn.wav");
    QFile(wav).open(QIODevice::WriteOnly);
    window->soundFiles[0]->setText(wav);
    auto* status = window->findChild<QLabel*>(QStringLiteral("lblTryStatus"));
    ASSERT_NE(status, nullptr);

    // Writes an executable shell script under the player's name; it prints an ALSA-style complaint
    // to standard error and exits with the given code.
    const auto player = [&](const char* name, int exitCode) {
        QFile script(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\necho 'ALSA lib confmisc.c: cannot find card 0' >&2\nexit " +
                     QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // What Try writes to standard error, which is the terminal's.
    const auto tryWritesToTerminal = [&] {
        QTemporaryFile errors;
        EXPECT_TRUE(errors.open());
        // stderr is flushed before descriptor 2 is pointed at the temporary file and again before
        // it is put back, so buffered text lands on the side it was written for.
        std::fflush(stderr);
        // A duplicate of the terminal's descriptor, restored after the press and then closed.
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(errors.handle(), STDERR_FILENO);
        Press(window->soundTry[0]);
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // Rewinds to read what was written while Try ran.
        errors.seek(0);
        return errors.readAll().toStdString();
    };

    const struct {
        const char* player; // nullptr: none on PATH
        int exitCode;
        const char* shown;
    } cases[] = {
        {nullptr, 0,
         "The sound cannot be played: no sound player (paplay, aplay or pw-play) is installed."},
        {"aplay", 1, "The sound cannot be played: no sound device took it (aplay)."},
        {"paplay", 1, "The sound cannot be played: no sound device took it (paplay, aplay)."},
        {"pw-play", 0, ""},
    };
    // The scripts stay in the folder from one case to the next. The third case therefore finds
    // paplay and aplay both failing and names both, and the fourth adds a pw-play that exits with
    // 0 and leaves the label empty.
    for (const auto& c : cases) {
        if (c.player)
            player(c.player, c.exitCode);
        EXPECT_EQ(tryWritesToTerminal(), "") << (c.player ? c.player : "no player");
        EXPECT_EQ(status->text().toStdString(), c.shown);
        // The status label stays shown in every case, even when its text is empty.
        EXPECT_EQ(status->isVisible(), true);
    }
    // Every fault goes to the label, and no box appears.
    EXPECT_TRUE(messages.boxes.empty()) << messages.shown().front();
    Shot("holmgrave-sound-unplayable");
}

// A new session proposes the sounds beside the program, and each of them is there: Try plays
// every one, a WAV file that holds sound, without a box.
TEST_F(ConfigureWindow, TryPlaysEveryDefaultSoundBesideTheProgram)
{
    // Required for this test, because Open proposes the default sounds in this folder.
    const char* bin = std::getenv("VEK_TEST_BIN");
    ASSERT_NE(bin, nullptr) << "VEK_TEST_BIN names the built programs' folder";
    programFolder = bin;
    Open("Holmgrave");
    Show();
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::Schemes)]);
    std::vector<std::string> proposed;
    // Each event is checked and tried, with the recorder standing in for the player.
    for (std::size_t i = 0; i < window->soundTry.size(); ++i) {
        Press(window->soundChecks[i]);
        Press(window->soundTry[i]);
        proposed.push_back(window->soundFiles[i]->text().toStdString());
    }
    EXPECT_TRUE(messages.boxes.empty()) << messages.shown().front();
    // Try played exactly the proposed files, in row order.
    EXPECT_EQ(played, proposed);
    // Each default that SoundEvents names must be among them and must be a canonical WAV: "RIFF"
    // at 0, "WAVEfmt " at 8, "data" at 36, and at 40 a little-endian length equal to the bytes
    // after the 44-byte header.
    for (const SoundEventInfo& e : SoundEvents()) {
        const std::string file = std::string(bin) + "/" + e.defaultFile;
        EXPECT_NE(std::find(played.begin(), played.end(), file), played.end()) << file;
        QFile wav(QString::fromStdString(file));
        ASSERT_TRUE(wav.open(QIODevice::ReadOnly)) << file;
        const QByteArray bytes = wav.readAll();
        ASSERT_GT(bytes.size(), 44) << file;
        EXPECT_EQ(bytes.left(4), "RIFF") << file;
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ") << file;
        EXPECT_EQ(bytes.mid(36, 4), "data") << file;
        const auto dataBytes =
            static_cast<qsizetype>(qFromLittleEndian<quint32>(bytes.constData() + 40));
        EXPECT_EQ(dataBytes, bytes.size() - 44) << file;
        // More than 4000 bytes of data rules out a sound that holds nothing.
        EXPECT_GT(dataBytes, 4000) << "a sound, not silence of no length: " << file;
    }
}

TEST_F(ConfigureWindow, TheSoundSchemePageShowsEachEventsPictureBeforeItsBox)
{
    struct Case {
        const char* label;
        const char* picture;
        std::size_t event; // its row: CI, CW, CC, EM, EI, EC, EX, LT
    };
    const Case cases[] = {
        {"imgConInfo", "IDB_16_EVT_CON_INFO", 0},
        {"imgConWarning", "IDB_16_EVT_CON_WARNING", 1},
        {"imgConCritical", "IDB_16_EVT_CON_CRITICAL", 2},
        {"imgEvtEmail", "IDB_16_EVT_EMAIL", 3},
        {"imgEmsInfo", "IDB_16_EVT_EMS_INFO", 4},
        {"imgEmsCritical", "IDB_16_EVT_EMS_CRITICAL", 5},
        {"imgExecute", "IDB_16_EVT_EXECUTE", 6},
        {"imgLogTo", "IDB_16_EVT_LOG_TO", 7},
    };
    // Both profiles show the same pictures.
    for (const bool vekConfig : {false, true}) {
        Open("Holmgrave", true, vekConfig ? VekConfigProfile() : KorvaneProfile());
        Show();
        window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::Schemes)]);
        for (const Case& c : cases) {
            const auto* label = window->findChild<QLabel*>(c.label);
            ASSERT_NE(label, nullptr) << c.label;
            EXPECT_TRUE(label->isVisible()) << c.label;
            // The label names its image in a "picture" property; a null pixmap means that name is
            // not in the loaded library.
            EXPECT_EQ(label->property("picture").toString(), c.picture);
            EXPECT_FALSE(label->pixmap().isNull()) << c.label << ": not in the bundle";
            const QCheckBox* box = window->soundChecks[c.event];
            // The picture ends to the left of its box, and the two centres line up within 2
            // pixels.
            EXPECT_LT(label->geometry().right(), box->geometry().left()) << c.label;
            EXPECT_NEAR(label->geometry().center().y(), box->geometry().center().y(), 2) << c.label;
        }
        Shot(vekConfig ? "vekconfig-holmgrave-sound" : "holmgrave-sound-pictures");
    }
}

TEST_F(ConfigureWindow, HolmgraveExecutableIsBrowsedForWithALocalFileDialog)
{
    QTemporaryDir folder;
    const QString program = folder.filePath("holmgrave");
    QFile(program).open(QIODevice::WriteOnly);
    // A stored path inside the temporary folder sets where the browser starts.
    store.CreateKey(SessionPath("Tarnock"))
        .WriteText("HolmgraveLoc", folder.filePath("old").toStdString());
    Open("Tarnock", true, VekConfigProfile());
    Show();
    window->pgcConfig->setCurrentWidget(window->pages[static_cast<std::size_t>(Page::TarnockOpt)]);
    ASSERT_TRUE(window->cmdHolmgraveLoc->isVisible());
    EXPECT_TRUE(window->cmdHolmgraveLoc->isEnabled());

    QStringList filters;
    QString startedAt;
    // Press blocks until the file dialog closes, so this zero-time timer fires inside the dialog's
    // own loop; it checks the dialog and picks the file with Return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "dlgOpen");
        filters = dialog->nameFilters();
        startedAt = dialog->directory().absolutePath();
        dialog->selectFile(program);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Press(window->cmdHolmgraveLoc);
    EXPECT_EQ(filters, QStringList{"Programs (*)"});
    // The dialog starts in the folder of the stored path.
    EXPECT_EQ(startedAt, QDir(folder.path()).absolutePath());
    EXPECT_EQ(window->cboHolmgraveLoc->text(), program);

    // Without Holmgrave there is nothing to browse for.
    Press(window->chkAll);
    // Unchecking All frees the boxes; unchecking Holmgrave, box 4, then disables the browse button
    // and empties the path.
    Press(window->featureChecks[4]);
    EXPECT_FALSE(window->cmdHolmgraveLoc->isEnabled());
    EXPECT_TRUE(window->cboHolmgraveLoc->text().isEmpty());
    // Checking it again enables browsing but leaves the path empty, so the path is set again
    // before OK.
    Press(window->featureChecks[4]);
    EXPECT_TRUE(window->cmdHolmgraveLoc->isEnabled());
    window->cboHolmgraveLoc->setText(program);
    Shot("vekconfig-tarnock-options");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    // OK saves the chosen program under HolmgraveLoc.
    EXPECT_EQ(Text("Tarnock", "HolmgraveLoc"), program.toStdString());
}

TEST_F(ConfigureWindow, OkPutsTheFaultyPageInFrontWithItsControlFocused)
{
    Open("Tarnock");
    Show();
    // The owner is typed with surrounding spaces, and OK refuses it.
    window->cboOwner->setEditText(" 300,1 ");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    // OK does not accept; the dialog stays open on Default Subvolume, with the owner field or its
    // line edit holding the focus.
    EXPECT_NE(window->result(), QDialog::Accepted);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pgcConfig->currentWidget(),
              window->pages[static_cast<std::size_t>(Page::TarnockAcl)]);
    EXPECT_TRUE(QApplication::focusWidget() == window->cboOwner ||
                QApplication::focusWidget() == window->cboOwner->lineEdit());
    // The refused value is shown trimmed, and nothing is saved.
    EXPECT_EQ(window->cboOwner->currentText(), "300,1");
    EXPECT_EQ(messages.boxes.back().caption, "Error");
    EXPECT_EQ(Text("Tarnock", "SubVolOwner"), "<missing>");
}

// A port typed outside 1024-65535 stays in its box, and OK refuses it with the range on the
// TCP / IP page; the ends of the range are saved.
TEST_F(ConfigureWindow, OkRefusesAPortOutsideTheRangeAndNamesIt)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Values below 1024 and above 65535 are refused; both ends of the range are saved.
    for (const Case& c : {Case{"80", false}, Case{"1023", false}, Case{"65536", false},
                          Case{"99999", false}, Case{"1024", true}, Case{"65535", true}}) {
        SCOPED_TRACE(c.typed);
        // The boxes are cleared so each case counts only its own.
        messages.boxes.clear();
        Open("Korvane");
        Show();
        window->pgcConfig->setCurrentIndex(1);
        window->spnGatePort->setFocus();
        // Selecting everything first lets the typed digits replace the current port.
        window->spnGatePort->selectAll();
        QTest::keyClicks(window->spnGatePort, c.typed);
        QTest::keyClick(window->cmdOk, Qt::Key_Space);
        EXPECT_EQ(window->result() == QDialog::Accepted, c.accepted);
        const auto key = store.OpenKey(SessionPath("Korvane"));
        const std::optional<std::uint32_t> saved =
            key ? key->ReadDword("TcpIp_Port") : std::nullopt;
        // The saved DWORD equals the typed number only when OK accepted it.
        EXPECT_EQ(saved == static_cast<std::uint32_t>(std::stoul(c.typed)), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(messages.boxes.empty()) << messages.shown().front();
            continue;
        }
        // The refused text stays in the box as typed; one box names the range, and the focus
        // returns to the port on the TCP / IP page.
        EXPECT_EQ(window->spnGatePort->text(), c.typed);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, "The port must be from 1024 to 65535.");
        EXPECT_EQ(window->pgcConfig->currentWidget(),
                  window->pages[static_cast<std::size_t>(Page::TcpIp)]);
        EXPECT_TRUE(window->spnGatePort->hasFocus());
    }
}

// The remembered password goes from its box to the secret store with no copy left behind in
// freed memory.
TEST_F(ConfigureWindow, OkLeavesNoCopyOfTheRememberedPasswordInFreedMemory)
{
    Open("Korvane");
    Show();
    Press(window->chkSavePwd);
    window->txtUserPwd->setText(QStringLiteral("Qz7#wK2p-long-enough"));
    // The watch is set up before OK, so it covers whatever the save frees; Found counts the copies
    // it sees.
    vek::test::FreedSecretWatch watch("Qz7#wK2p-long-enough");
    QTest::keyClick(window->cmdOk, Qt::Key_Space);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(watch.Found(), 0);
}

TEST_F(ConfigureWindow, CopyWindowPutsTheSessionOnTheClipboard)
{
    // A server value is seeded so the export holds something known to look for.
    store.CreateKey(SessionPath("Korvane")).WriteText("Server", "$KV");
    Open("Korvane");
    Show();
    // Ctrl+Alt+Insert copies the session as a REGEDIT4 export, with the stored value in its quoted
    // form.
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QString text = data->text();
    EXPECT_TRUE(text.startsWith("REGEDIT4")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"Server\"=\"$KV\"")) << text.toStdString();
}

TEST_F(ConfigureWindow, PrintWindowPrintsTheSummaryOnAsManyPagesAsItNeeds)
{
    // 150 ACL entries make the summary run past one page.
    const platform::RegKey acls = store.CreateKey(SessionPath("Tarnock") + "\\DefaultACLs");
    for (int i = 0; i < 150; ++i)
        acls.WriteText("USER" + std::to_string(i), "ALLOW-RWEP");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("summary.pdf");
    // The current printer's device is sent to a PDF file.
    vek::test::SendToPdf(vek::common::ui::CurrentPrinter().Device(), output);
    Open("Tarnock");
    Show();
    // The print dialog opens modally when the key is pressed, and this timer accepts it once the
    // dialog's loop runs.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    // Printing waits on the fixture's manual clock, so the sleeps are counted rather than spent.
    EXPECT_GT(clock.sleeps, 0);
    EXPECT_TRUE(messages.boxes.empty());
    const QString printed = vek::test::PdfText(output);
    EXPECT_TRUE(printed.contains("Session: Prod"));
    EXPECT_TRUE(printed.contains("Application Name = Tarnock"));
    EXPECT_TRUE(printed.contains("SELECTED FEATURES"));
    // The list runs past the first page and is printed to its end.
    EXPECT_TRUE(printed.contains("USER0 "));
    EXPECT_TRUE(printed.contains("USER99 "));
    // A form feed in the extracted text marks a page break.
    EXPECT_TRUE(printed.contains('\f')) << "one page only";
}

// At the resolution the programs print at, in both programs' variants: every line of the
// summary is on the page, each word inside the half-inch margins.
TEST_F(ConfigureWindow, PrintWindowPrintsEveryLineOfTheSummaryInsideThePage)
{
    struct Case {
        const char* program;
        TSessionProfile profile;
        const char* app;
    };
    // Tarnock's pages hold the two-column lists.
    const std::vector<Case> cases{{"korvane", KorvaneProfile(), "Korvane"},
                                  {"korvane", KorvaneProfile(), "Tarnock"},
                                  {"vekConfig", VekConfigProfile(), "Qyl"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.app);
        // Seeds values that every variant prints, with email enabled so vekConfig prints its SMTP
        // block.
        const platform::RegKey key = store.CreateKey(SessionPath(c.app));
        key.WriteText("Server", "$KV");
        key.WriteText("Host_IP_Addr", "kv.example.com");
        key.WriteDword("TcpIp_Port", 10240);
        key.WriteText("Comment_Remarks", "Production");
        key.WriteText("EmailEnabled", "1");
        key.WriteText("SmtpAddr", "smtp.example.com");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString output = folder.filePath("summary.pdf");
        // Prints to PDF at 1200 dots per inch.
        vek::test::SendToPdf(vek::common::ui::CurrentPrinter().Device(), output, 1200);
        // Opened without a mail hand-off.
        Open(c.app, false, c.profile);
        Show();
        // The dialog's own summary supplies the lines the PDF must contain.
        const QString summary = QString::fromStdString(window->BuildSummaryText());
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(messages.boxes.empty()) << messages.shown().front();

        // Ligatures such as "ff" come back as one character.
        QStringList printed;
        // Each printed line is put in compatibility form and its whitespace is collapsed, so tabs
        // and padding compare as single spaces.
        for (const QString& line : vek::test::PdfText(output).split('\n'))
            printed << line.normalized(QString::NormalizationForm_KC).simplified();
        for (const char* line : {"Server = $KV", "Hosting Address = kv.example.com", "Port = 10240",
                                 "Comment = Production"})
            EXPECT_TRUE(printed.contains(line)) << line;
        // Every non-empty summary line, simplified the same way, must appear as a whole printed
        // line.
        for (const QString& line : summary.split("\r\n", Qt::SkipEmptyParts))
            EXPECT_TRUE(printed.contains(line.simplified())) << line.toStdString();

        const std::vector<vek::test::PdfPage> pages = vek::test::PdfWords(output);
        ASSERT_FALSE(pages.empty());
        for (const vek::test::PdfPage& page : pages) {
            // Each word's box on every page must lie at least 35 units in from each edge.
            const QRectF inside = QRectF(QPointF(0, 0), page.size).adjusted(35, 35, -35, -35);
            for (const vek::test::PdfWord& word : page.words)
                EXPECT_TRUE(inside.contains(word.box)) << word.text.toStdString();
        }
        window.reset();
    }
}

TEST_F(ConfigureWindow, MaskEditorFromTheMaskField)
{
    Open("Korvane");
    Show();
    // The lower-case mask is typed straight into the field.
    window->txtPwdMask->setText("cvcvnn");
    QTimer::singleShot(0, [] {
        // Opened from cmdPwdMask below, the editor is the active modal widget when this timer
        // fires.
        auto* editor = dynamic_cast<TfrmVekPwdMaskDef*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), "Automatic Password Generation Mask");
        // List 4 shows the fifth letter, "n", as Number. List 7 is disabled, while list 6, right
        // after the six filled lists, can take a choice.
        EXPECT_EQ(editor->lists[4]->currentText(), "Number");
        EXPECT_FALSE(editor->lists[7]->isEnabled());
        // The last list: pick "Special" in the seventh.
        editor->lists[6]->setFocus();
        QTest::keyClick(editor->lists[6], Qt::Key_End);
        QTest::keyClick(editor->cmdOk, Qt::Key_Space);
    });
    Press(window->cmdPwdMask);
    // The edited mask replaces the field's text.
    EXPECT_EQ(window->txtPwdMask->text(), "cvcvNNS");
}

TEST_F(ConfigureWindow, MaskEditorRefusesAnEmptyMask)
{
    // Built directly with the recording messages, without a configure window.
    TfrmVekPwdMaskDef editor(messages);
    QTimer::singleShot(0, [&] {
        // Index 0 empties the first list, which disables the next one; OK is refused with a box,
        // and the editor stays open until it is rejected.
        editor.lists[0]->setCurrentIndex(0);
        EXPECT_FALSE(editor.lists[1]->isEnabled());
        QTest::keyClick(editor.cmdOk, Qt::Key_Space);
        EXPECT_TRUE(editor.isVisible());
        editor.reject();
    });
    // After a reject, EditMask returns the mask it was given, spaces and all.
    EXPECT_EQ(editor.EditMask(" CVC "), " CVC ");
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].caption, "Password Mask Error");
}

} // namespace
