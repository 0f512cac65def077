// korvane's main window offscreen with its files, reports and notice: the File items page by
// page and the report each sends where; the options and the notice text through FORM.ctx and
// EmailMsg.txt with the boxes' handlers run; the selection files; the result page and its
// notice mail.
#include "client/wizard/ui/korvane_main.h"
#include "client/wizard/ui/summary_secret_text.h"
#include "common/window/ui/image_library.h"
#include "scripted_sender.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "wizard_window_parts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::wizard;
using vek::wizard::reports::ReportDevice;
using vek::wizard::reports::ReportKind;

std::string Slurp(const std::filesystem::path& file)
{
    // The file is read in binary so "\r\n" line ends compare as written. A file that cannot be
    // opened yields an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each call to Compose is kept as one "subject|body" string, so a whole mail compares in one
// EXPECT. Private always answers true.
class FakeMailer final : public reports::NoticeMailer {
public:
    bool Private() override { return true; }
    void Compose(std::string_view subject, std::string_view body) override
    {
        mails.push_back(std::string(subject) + "|" + std::string(body));
    }
    std::vector<std::string> mails;
};

class KorvaneFiles : public ::testing::Test {
protected:
    // The image library is loaded once for the suite, before any window of any test is built.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    KorvaneFiles()
    {
        // FORM.ctx is kept below this data folder, so pointing it at the temporary home keeps each
        // test's saved options apart. The destructor clears the hook again.
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        wizard = vek::test::SuperAdministratorsWizard(
            {sender, busy, messages, random, {}, {}, [] { return true; }});
        window = vek::test::WindowPickingGrpUsr(*wizard);
        userData = home.root() / "user";
        std::filesystem::create_directories(userData);
        ui::TWizardFileServices services;
        services.userData = userData;
        services.programFolder = home.root() / "program";
        services.version = "2.30";
        services.messages = &messages;
        services.mailer = &mailer;
        // Each file request is recorded, and the paths in chosen are handed out front first. An
        // empty queue returns nullopt, which the window treats as a cancelled dialog: the second
        // Save in the first test writes nothing.
        services.chooseLocalFile =
            [this](QWidget&,
                   const ui::LocalFileRequest& r) -> std::optional<std::filesystem::path> {
            requests.push_back(r);
            if (chosen.empty())
                return std::nullopt;
            auto file = chosen.front();
            chosen.pop_front();
            return file;
        };
        // Reports are collected with their device instead of being shown or printed, so tests read
        // kind, header and rows from outputs.
        services.output = [this](QWidget&, const reports::TWizardReport& r, ReportDevice d) {
            outputs.emplace_back(r, d);
        };
        // Each request for the custom file records the full system list with its check marks.
        services.createKvcstm = [this](const std::vector<WizardSystem>& systems) {
            kvcstm.push_back(systems);
        };
        window->SetFileServices(std::move(services));
        window->show();
    }

    ~KorvaneFiles() override
    {
        // The window is destroyed first, while the data folder still points at the temporary home,
        // and only then is the hook cleared.
        window.reset();
        vek::common::ui::SetCtxDataFolder({});
    }

    // Pages are told apart by objectName, so tests compare names such as "wipgConfirm".
    std::string Page() const { return window->pages->currentWidget()->objectName().toStdString(); }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(name); }

    void Show(std::vector<std::string> nodes = {"\\HOME", "\\SYS1", "\\SYS2"})
    {
        // The logon is SUPER.OPER with group and user 255. Clicking cmdUser then picks another
        // user, GRP.USR [003,007] going by the reports below, and that is what offers the notice.
        window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), nodes, false, {});
        window->cmdUser->click(); // another user: the notice is offered
    }

    // Welcome to the result page, generated password, no pre-validation, notice wanted.
    void WalkToResult()
    {
        // With pre-validation off, the walk goes Welcome, Pwd, Confirm, Progress and Result, never
        // stopping at wipgVerify. An ASSERT failing here returns only from this helper, and the
        // calling test carries on.
        Show();
        window->cmdNext->click();
        QApplication::processEvents(); // each page is shown before the next click
        window->chkPwdVerify->setChecked(false);
        window->chkEmail->setChecked(true);
        window->cmdNext->click();
        QApplication::processEvents();
        ASSERT_EQ(Page(), "wipgConfirm");
        window->cmdNext->click();
        QApplication::processEvents();
        // The reply to each change request has already been consumed by now. With no scripted
        // replies, ScriptedSender answers Ok for each system.
        ASSERT_EQ(Page(), "wipgProgress");
        window->cmdNext->click();
        ASSERT_EQ(Page(), "wipgResult");
    }

    vek::test::TempHome home;
    std::filesystem::path userData;
    vek::test::ScriptedSender sender;
    vek::common::TVekApp busy;
    vek::test::RecordingMessages messages;
    vek::test::CountingRandom random;
    FakeMailer mailer;
    std::deque<std::filesystem::path> chosen;
    std::vector<ui::LocalFileRequest> requests;
    std::vector<std::pair<reports::TWizardReport, ReportDevice>> outputs;
    std::vector<std::vector<WizardSystem>> kvcstm;
    std::unique_ptr<TKorvaneWizard> wizard;
    std::unique_ptr<ui::TfrmVekKorvaneMain> window;
};

TEST_F(KorvaneFiles, TheFileItemsFromTheConfirmPageOnEachWithItsReport)
{
    Show();
    const auto fileItems = [this] {
        return std::vector<bool>{window->mnuFileSave->isEnabled(),
                                 window->mnuFilePrintPreview->isEnabled(),
                                 window->mnuFilePrint->isEnabled()};
    };
    const std::vector<bool> off(3, false), on(3, true);
    EXPECT_EQ(fileItems(), off);
    window->cmdNext->click();
    ASSERT_EQ(Page(), "wipgPwd");
    EXPECT_EQ(fileItems(), off);
    // Asking for output on a page without a report must not even open a file dialog, so requests
    // stays empty.
    window->OutputActivePage(ReportDevice::HTMLFile); // no report belongs to the page
    EXPECT_TRUE(requests.empty());
    window->cmdNext->click();
    ASSERT_EQ(Page(), "wipgConfirm");
    EXPECT_EQ(fileItems(), on);

    // Save: an HTML file, from Documents, that never holds the generated password.
    chosen = {home.root() / "confirm.htm"};
    window->mnuFileSave->trigger();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].defaultSuffix, "htm");
    EXPECT_EQ(requests[0].folder.toStdString(), (home.root() / "Documents").string());
    EXPECT_EQ(requests[0].name, "Password Change Confirmation.htm");
    const std::string html = Slurp(home.root() / "confirm.htm");
    EXPECT_NE(html.find("<title>Password Change Confirmation</title>"), std::string::npos);
    const std::string summary = ui::ShownPlainText(*window->rheConfirmation).toStdString();
    // "Generated password: " is 20 characters long, so the next 6 characters are the password
    // itself. Six is the length that the result-page test checks.
    const std::string generated = summary.substr(summary.find("Generated password: ") + 20, 6);
    EXPECT_EQ(html.find(generated), std::string::npos) << generated;
    // The saved HTML shows eight stars in the password's place, whatever the password's real
    // length.
    EXPECT_NE(html.find("Generated password: <b>********</b>"), std::string::npos);
    // chosen is now empty, so the chooser returns nullopt. The request is still recorded, which
    // makes two requests, and no file is written.
    window->mnuFileSave->trigger(); // cancelled: nothing written
    EXPECT_EQ(requests.size(), 2u);

    window->mnuFilePrintPreview->trigger();
    window->mnuFilePrint->trigger();
    ASSERT_EQ(outputs.size(), 2u);
    // Preview sends to Screen and Print sends to Printer, in trigger order. The header is built
    // from services.version.
    EXPECT_EQ(outputs[0].second, ReportDevice::Screen);
    EXPECT_EQ(outputs[1].second, ReportDevice::Printer);
    EXPECT_EQ(outputs[1].first.kind, ReportKind::pprptConfirm);
    EXPECT_EQ(outputs[1].first.header, "VEK Korvane Version 2.30");

    window->cmdNext->click();
    // Pre-validation is on by default in this test. Processing events lets the verify page run its
    // requests before its report is printed.
    QApplication::processEvents();
    ASSERT_EQ(Page(), "wipgVerify");
    EXPECT_EQ(fileItems(), on);
    window->mnuFilePrint->trigger();
    ASSERT_EQ(outputs.size(), 3u);
    EXPECT_EQ(outputs[2].first.kind, ReportKind::pprptResults);
    EXPECT_EQ(outputs[2].first.title, "Password Quality Verification");
    // There is one row per system, three in all. The user IDs are printed as three-digit,
    // zero-padded numbers in brackets.
    EXPECT_EQ(outputs[2].first.rows.size(), 3u);
    EXPECT_EQ(outputs[2].first.forUser, "Change requested for: GRP.USR [003,007]");
    EXPECT_EQ(outputs[2].first.byUser, "While logged on as: SUPER.OPER [255,255]");

    window->cmdCancel->click();
    // Cancel from a later page returns to Welcome and switches the three File items off again.
    EXPECT_EQ(Page(), "wwpgWelcome");
    EXPECT_EQ(fileItems(), off);
}

TEST_F(KorvaneFiles, OptionsAndTheNoticeTextRoundTripWithTheirHandlersRun)
{
    {
        // The data folder may not exist yet in a fresh temporary home, so its path is created
        // before writing.
        std::filesystem::create_directories(window->CtxFilePath().parent_path());
        std::ofstream(window->CtxFilePath())
            << "[Korvane Wizard]\nPreValidate=0\nSuppressMismatch=1\nGeneratePassword=0\n"
               "EmailNotification=1\nIncludePassword=1\nSubject=Your new password\n";
        std::ofstream(userData / "EmailMsg.txt", std::ios::binary) << "Call the desk.\r\nBye\r\n";
    }
    window->LoadCtx();
    EXPECT_FALSE(window->chkPwdVerify->isChecked());
    EXPECT_TRUE(window->chkSuppress->isChecked());
    // Loading the options runs each box's click handler as well as setting its mark, so state that
    // depends on a mark follows it too.
    EXPECT_TRUE(wizard->Record().Suppress()); // chkSuppressClick ran
    EXPECT_FALSE(window->chkGenerate->isChecked());
    EXPECT_FALSE(window->txtNew->isHidden()); // chkGenerateClick ran
    EXPECT_TRUE(window->chkEmail->isChecked());
    EXPECT_TRUE(window->chkNotifyIncPwd->isChecked());
    EXPECT_FALSE(window->lblEmailWarn->isHidden()); // chkNotifyIncPwdClick ran
    EXPECT_EQ(window->txtNotifySubject->text().toStdString(), "Your new password");
    // The file's CRLF line ends become "\n", and the final line end is dropped.
    EXPECT_EQ(window->memNotifyText->toPlainText().toStdString(), "Call the desk.\nBye");

    window->chkNotifyIncPwd->click();
    EXPECT_TRUE(window->lblEmailWarn->isHidden());
    window->txtNotifySubject->setText("Changed");
    window->memNotifyText->setPlainText("One\nTwo");
    window->SaveCtx();
    const std::string ctx = Slurp(window->CtxFilePath());
    EXPECT_NE(ctx.find("IncludePassword=0"), std::string::npos) << ctx;
    EXPECT_NE(ctx.find("Subject=Changed"), std::string::npos) << ctx;
    // Saving writes CRLF after every line, including the last: "One\nTwo" becomes
    // "One\r\nTwo\r\n".
    EXPECT_EQ(Slurp(userData / "EmailMsg.txt"), "One\r\nTwo\r\n");
    // No message box means neither the load nor the save reported an error.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(KorvaneFiles, SelectionFilesSavedAndLoadedAndTheCustomFileOfTheCheckedSystems)
{
    Show();
    // Unchecking item 1, \SYS1, leaves \HOME and \SYS2, and the file gets one system per line.
    window->chklstSystem->item(1)->setCheckState(Qt::Unchecked);
    chosen = {home.root() / "systems.txt"};
    Action("pmnuSystemSave")->trigger();
    EXPECT_EQ(Slurp(home.root() / "systems.txt"), "\\HOME\r\n\\SYS2\r\n");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter.toStdString(), "Text File (*.txt)");
    EXPECT_EQ(requests[0].folder.toStdString(), (home.root() / "Documents").string());
    EXPECT_EQ(requests[0].name, "System Selection.txt");

    // Loading trims " \sys1 " and matches it regardless of case. "\NOWHERE" matches no system and
    // is skipped without a box, as the single box after the missing file shows. Only \SYS1 ends up
    // checked.
    std::ofstream(home.root() / "other.txt") << " \\sys1 \n\\NOWHERE\n";
    chosen = {home.root() / "other.txt"};
    Action("pmnuSystemLoad")->trigger();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[1].save);
    // Load opens in the same Documents folder that Save used.
    EXPECT_EQ(requests[1].folder, requests[0].folder);
    std::vector<Qt::CheckState> states;
    for (int i = 0; i < 3; ++i)
        states.push_back(window->chklstSystem->item(i)->checkState());
    EXPECT_EQ(states, (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));

    // A chosen path that does not exist produces exactly one error box rather than a silent no-op.
    chosen = {home.root() / "missing.txt"};
    Action("pmnuSystemLoad")->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Unexpected Error");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);

    // The custom file receives all three systems, each carrying its check mark from the list as
    // the earlier load left it.
    ASSERT_TRUE(Action("pmnuSystemKvcstm")->isEnabled());
    Action("pmnuSystemKvcstm")->trigger();
    ASSERT_EQ(kvcstm.size(), 1u);
    EXPECT_EQ(kvcstm[0].size(), 3u);
    EXPECT_TRUE(kvcstm[0][1].checked);
    EXPECT_FALSE(kvcstm[0][0].checked);
}

TEST_F(KorvaneFiles, TheResultPageAndItsNotice)
{
    WalkToResult();
    EXPECT_EQ(window->lblNskUser->text().toStdString(), "User:");
    EXPECT_EQ(window->txtNskUser->text().toStdString(), "GRP.USR");
    const std::string password = window->txtNotifyPwd->text().toStdString();
    EXPECT_EQ(password.size(), 6u);
    // A generated password is shown in clear in the notice box, so the user can read it off.
    EXPECT_EQ(window->txtNotifyPwd->echoMode(), QLineEdit::Normal); // generated: in clear
    EXPECT_TRUE(window->lblEmailWarn->isHidden());
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());

    window->mnuFilePrint->trigger();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].first.kind, ReportKind::pprptEmail);
    // The notice's third field is masked while the password is excluded. After clicking include,
    // the next report carries the real password.
    EXPECT_EQ(outputs[0].first.fields[2].second, "********"); // not included in the notice
    window->chkNotifyIncPwd->click();
    EXPECT_FALSE(window->lblEmailWarn->isHidden());
    EXPECT_FALSE(window->imgWarn->isHidden());
    window->mnuFilePrint->trigger();
    EXPECT_EQ(outputs[1].first.fields[2].second, password);

    window->memNotifyText->setPlainText("Regards");
    window->cmdFinish->click();
    ASSERT_EQ(mailer.mails.size(), 1u);
    // The body lists each system as "\t- " followed by CRLF, then the password line because
    // include is checked, and last the notice text.
    EXPECT_EQ(mailer.mails[0],
              "Password Change Notification|The password for logon id \"GRP.USR\" has been "
              "changed on the following systems:\r\n\r\n\t- \\HOME\r\n\t- \\SYS1\r\n\t- "
              "\\SYS2\r\n\r\n\r\nPassword has been changed to: " +
                  password + "\r\n\r\nRegards");
    EXPECT_EQ(Page(), "wwpgWelcome");
    // Finish clears the password box on the way back to Welcome.
    EXPECT_TRUE(window->txtNotifyPwd->text().isEmpty()); // the password leaves the box
}

TEST_F(KorvaneFiles, NoNoticeWhenEveryChangeFailed)
{
    // Pre-validation is off, so each system's single scripted failure is used up by the change
    // itself. Every change fails, and there is nothing to notify.
    for (const char* node : {"\\HOME", "\\SYS1", "\\SYS2"})
        sender.replies[node] = {vek::test::Failed("Security violation")};
    WalkToResult();
    window->cmdFinish->click();
    EXPECT_TRUE(mailer.mails.empty());
    ASSERT_FALSE(messages.boxes.empty());
    // Instead of a mail, Finish raises a warning box and still returns to Welcome.
    EXPECT_EQ(messages.boxes.back().caption, "Email Notification Unnecessary");
    EXPECT_EQ(messages.boxes.back().icon, vek::common::MessageIcon::Warning);
    EXPECT_EQ(Page(), "wwpgWelcome");
}

} // namespace
