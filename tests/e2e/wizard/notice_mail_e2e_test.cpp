// The notice end to end: bin/korvane run by its script against the simulator changes another
// user's password with the notice wanted, and Finish hands the notice to the desktop's mail
// composer (a recording stand-in on PATH). Without the desktop portal the password is left out of
// the composer's arguments, with a warning; the notice text file is kept in the user's data folder.
#include "e2e/korvane/korvane_process.h"
#include "e2e/korvane/wizard_target.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kNewPassword = "Kv7new";

std::string Slurp(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(KorvaneNotice, FinishHandsTheNoticeWithoutThePasswordToTheMailComposer)
{
    vek::test::KorvaneHarness korvane(vek::test::kWizardTargetFixture);
    vek::test::TempHome& home = korvane.home;
    const auto bin = home.root() / "standin-bin";
    const auto records = home.root() / "standin";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(records);
    std::filesystem::create_symlink(VEK_MAIL_STANDIN, bin / "xdg-email");
    home.set("PATH", bin.string() + ":" + std::getenv("PATH"));
    home.set("VEK_STANDIN_DIR", records.string());
    home.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.root() / "no-bus").string());
    {
        const auto apps = home.dataHome() / "applications";
        std::filesystem::create_directories(apps);
        std::ofstream(apps / "mail.desktop") << "[Desktop Entry]\nType=Application\nName=Mail\n"
                                                "Exec=true %u\nMimeType=x-scheme-handler/mailto;\n";
    }

    const auto run = korvane.Run(std::string("logon SUPER.OPER\n") + vek::test::kSelectPlainUser +
                                     // Two ticks later the dialog has returned its choice.
                                     "wait page wwpgWelcome\n"
                                     "values txtUser\n"
                                     "check chklstSystem \\HOME\n"
                                     "click cmdNext\n"
                                     "wait page wipgPwd\n"
                                     "uncheck chkPwdVerify\n"
                                     "check chkEmail\n"
                                     "uncheck chkGenerate\n"
                                     "secret txtNew\n"
                                     "secret txtConfirm\n"
                                     "click cmdNext\n"
                                     "wait page wipgConfirm\n"
                                     "click cmdNext\n"
                                     "wait page wipgProgress\n"
                                     "click cmdNext\n"
                                     "wait page wipgResult\n"
                                     "values txtNskUser\n"
                                     "check chkNotifyIncPwd\n"
                                     "text txtNotifySubject Your new password\n"
                                     "click cmdFinish\n"
                                     "wait page wwpgWelcome\n",
                                 {"homepw", kNewPassword, kNewPassword});
    ASSERT_EQ(run.status, 0);
    for (const HookEvent& failed : EventsOf(run.events, "step-failed"))
        ADD_FAILURE() << "step " << failed.at(0) << ": " << failed.at(1);
    EXPECT_EQ(EventsOf(run.events, "value"),
              (std::vector<HookEvent>{{"txtUser", "PLAIN.USER"}, {"txtNskUser", "PLAIN.USER"}}));
    const std::vector<HookEvent> boxes = EventsOf(run.events, "message");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].at(0), "Email Password Change Notification");
    EXPECT_EQ(boxes[0].at(2), "warning");

    // One argument after the program: the encoded link, with the succeeded system and no password.
    const std::string argv = Slurp(records / "xdg-email.argv");
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv.find('\0'), argv.size() - 1) << "one argument";
    EXPECT_EQ(argv.rfind("mailto:?subject=Your%20new%20password&body=The%20password%20for%20logon"
                         "%20id%20%22PLAIN.USER%22",
                         0),
              0u)
        << argv;
    EXPECT_NE(argv.find("%09-%20%5CHOME%0D%0A"), std::string::npos) << argv;
    EXPECT_EQ(argv.find(kNewPassword), std::string::npos);
    EXPECT_EQ(argv.find("Password%20has%20been%20changed"), std::string::npos);

    // The notice text and the options are kept for the next run.
    EXPECT_TRUE(std::filesystem::exists(home.dataHome() / "vek" / "korvane 2.30" / "EmailMsg.txt"));
}

} // namespace
