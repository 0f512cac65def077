// korvane's main window: its options in FORM.ctx, the system selection and notice text files,
// the custom node-list file, the page reports and the notice of the result page.
#include "client/nsk/nsk_query.h"
#include "client/wizard/reports/selection_files.h"
#include "client/wizard/reports/text_lines.h"
#include "client/wizard/reports/wizard_options.h"
#include "client/wizard/ui/korvane_main.h"
#include "client/wizard/ui/report_output.h"
#include "common/bridge/qt_secret.h"
#include "common/bridge/qt_text.h"
#include "common/password/ui/password_edit.h"
#include "common/window/ui/qt_message_service.h"
#include "platform/secrets/wipe.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>

namespace vek::wizard::ui {

namespace {

using common::ToQString;
using common::ToStdString;

constexpr std::string_view kUnexpectedErrorCaption = "Unexpected Error";
constexpr const char* kTextFilter = "Text File (*.txt)";
constexpr const char* kTextSuffix = "txt";
constexpr const char* kSelectionFileName = "System Selection.txt";
constexpr const char* kNoticeFileName = "Notice Text.txt";

std::vector<std::string> MemoLines(const QPlainTextEdit& memo)
{
    // SplitTextLines accepts the memo's LF line ends, so the memo gives back the lines it was
    // given.
    return reports::SplitTextLines(ToStdString(memo.toPlainText()));
}

void SetMemoLines(QPlainTextEdit& memo, const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << ToQString(line);
    // The memo holds lines joined by LF; JoinTextLines restores the CR LF line ends when the text
    // is written to a file.
    memo.setPlainText(text.join('\n'));
}

common::MessageService& BoxesOf(const TWizardFileServices& files)
{
    // A shared fallback used when no message service is set; it is made on first use and lives for
    // the rest of the program.
    static common::ui::QtMessageService boxes;
    return files.messages ? *files.messages : boxes;
}

} // namespace

void TfrmVekKorvaneMain::SetFileServices(TWizardFileServices services)
{
    files_ = std::move(services);
    // A missing chooser or output callback is filled with the dialog version, so the file and
    // print commands work without them being set.
    if (!files_.chooseLocalFile)
        files_.chooseLocalFile = ChooseLocalFileWithDialog;
    if (!files_.output)
        files_.output = OutputReportWithDialogs;
    // The node-list menu item is usable only when a creator is set; pmnuSystemKvcstmClick checks
    // this again.
    pmnuSystemKvcstm->setEnabled(files_.createKvcstm != nullptr);
}

reports::TWizardOptions TfrmVekKorvaneMain::OptionsOfControls() const
{
    // Starts from the defaults and then overwrites every field from the controls, so the result
    // matches what the window shows.
    reports::TWizardOptions o;
    o.preValidate = chkPwdVerify->isChecked();
    o.suppressMismatch = chkSuppress->isChecked();
    o.generatePassword = chkGenerate->isChecked();
    o.emailNotification = chkEmail->isChecked();
    o.includePassword = chkNotifyIncPwd->isChecked();
    o.subject = ToStdString(txtNotifySubject->text());
    return o;
}

void TfrmVekKorvaneMain::VekCtxFormCtxLoad(platform::IniDocument& ini)
{
    const reports::TWizardOptions o =
        reports::ReadWizardOptions(ini, ToStdString(ctxLabel()), OptionsOfControls());
    // The boxes' click handlers run as a click would run them.
    chkPwdVerify->setChecked(o.preValidate);
    chkSuppress->setChecked(o.suppressMismatch);
    chkSuppressClick();
    chkGenerate->setChecked(o.generatePassword);
    chkGenerateClick();
    chkEmail->setChecked(o.emailNotification);
    chkNotifyIncPwd->setChecked(o.includePassword);
    chkNotifyIncPwdClick();
    txtNotifySubject->setText(ToQString(o.subject));
    // The memo is replaced only when one of the notice files could be read; otherwise it keeps its
    // text.
    if (const auto lines = reports::ReadNoticeText(
            reports::NoticeTextReadOrder(files_.userData, files_.programFolder)))
        SetMemoLines(*memNotifyText, *lines);
}

void TfrmVekKorvaneMain::VekCtxFormCtxSave(platform::IniDocument& ini)
{
    // The options are stored in the section named by the window's context label.
    reports::WriteWizardOptions(ini, ToStdString(ctxLabel()), OptionsOfControls());
    if (!files_.userData.empty()) // errors of the notice text are never shown
        (void)reports::WriteTextFile(reports::NoticeTextWritePath(files_.userData),
                                     reports::JoinTextLines(MemoLines(*memNotifyText)));
}

std::vector<WizardSystem> TfrmVekKorvaneMain::ListedSystems() const
{
    std::vector<WizardSystem> systems;
    // Items are listed in row order, so entry i of the result is row i of the list;
    // pmnuSystemLoadClick relies on this.
    for (int i = 0; i < chklstSystem->count(); ++i) {
        const QListWidgetItem* item = chklstSystem->item(i);
        systems.push_back({common::ToHostText(item->text()), item->checkState() == Qt::Checked});
    }
    return systems;
}

std::optional<std::filesystem::path> TfrmVekKorvaneMain::ChooseTextFile(const char* saveAs)
{
    LocalFileRequest request;
    // A null name means an open dialog; a name means a save dialog that starts with that name.
    request.save = saveAs != nullptr;
    request.filter = kTextFilter;
    request.defaultSuffix = kTextSuffix;
    request.folder = ToQString(nsk::GetDocumentsFolder());
    if (saveAs)
        request.name = QString::fromLatin1(saveAs);
    // With no chooser the result is nothing, the same as after a cancel.
    return files_.chooseLocalFile ? files_.chooseLocalFile(*this, request) : std::nullopt;
}

void TfrmVekKorvaneMain::ShowUnexpectedError(const std::string& text)
{
    BoxesOf(files_).Show(kUnexpectedErrorCaption, text, common::MessageIcon::Error,
                         common::MessageButtons::Ok);
}

std::optional<std::vector<std::string>> TfrmVekKorvaneMain::LoadChosenTextFile()
{
    const std::optional<std::filesystem::path> file = ChooseTextFile(nullptr);
    if (!file)
        return std::nullopt;
    std::vector<std::string> lines;
    // A read error is shown here; the caller then sees nothing, just as after a cancel.
    if (const reports::TextFileError error = reports::ReadTextLines(*file, lines)) {
        ShowUnexpectedError(error.text);
        return std::nullopt;
    }
    return lines;
}

void TfrmVekKorvaneMain::SaveChosenTextFile(const char* name, const std::string& bytes)
{
    if (const std::optional<std::filesystem::path> file = ChooseTextFile(name))
        if (const reports::TextFileError error = reports::WriteTextFile(*file, bytes))
            ShowUnexpectedError(error.text);
}

void TfrmVekKorvaneMain::pmnuSystemLoadClick()
{
    const std::optional<std::vector<std::string>> lines = LoadChosenTextFile();
    if (!lines)
        return;
    std::vector<WizardSystem> systems = ListedSystems();
    // The selection file changes only the checked states, and the loop writes them back row by row
    // using the same index.
    reports::ApplySelectionFile(systems, *lines);
    for (std::size_t i = 0; i < systems.size(); ++i)
        chklstSystem->item(static_cast<int>(i))
            ->setCheckState(systems[i].checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmVekKorvaneMain::pmnuSystemSaveClick()
{
    SaveChosenTextFile(kSelectionFileName, reports::SelectionFileText(ListedSystems()));
}

void TfrmVekKorvaneMain::pmnuSystemKvcstmClick()
{
    // Checked here as well as through the menu item's enabled state.
    if (files_.createKvcstm)
        files_.createKvcstm(ListedSystems());
}

void TfrmVekKorvaneMain::pmnuEmailLoadClick()
{
    if (const std::optional<std::vector<std::string>> lines = LoadChosenTextFile())
        SetMemoLines(*memNotifyText, *lines);
}

void TfrmVekKorvaneMain::pmnuEmailSaveClick()
{
    SaveChosenTextFile(kNoticeFileName, reports::JoinTextLines(MemoLines(*memNotifyText)));
}

void TfrmVekKorvaneMain::wipgResultEnterPage()
{
    // The view depends on the record and on whether the password was generated.
    const reports::TResultPageView view =
        reports::ResultPageEnter(wizard_.Record(), wizard_.Switches().generate);
    lblNskUser->setText(ToQString(view.lblNskUser));
    txtNskUser->setText(common::FromHostText(view.txtNskUser));
    // The echo mode is set before the text, so a masked password is never drawn in the clear.
    txtNotifyPwd->setEchoMode(view.passwordMasked ? QLineEdit::Password : QLineEdit::Normal);
    txtNotifyPwd->setText(common::FromHostText(view.txtNotifyPwd));
    // Brings the warning marks in line with the include box for the newly entered page.
    chkNotifyIncPwdClick();
}

void TfrmVekKorvaneMain::chkNotifyIncPwdClick()
{
    const bool on = chkNotifyIncPwd->isChecked();
    // The warnings are visible exactly while the password is included in the notice.
    for (QWidget* w : std::initializer_list<QWidget*>{imgWarn, lblEmailWarning, lblEmailWarn})
        w->setVisible(on);
}

void TfrmVekKorvaneMain::wipgResultFinishButtonClick()
{
    // Nothing is sent unless notice by mail is chosen.
    if (!chkEmail->isChecked())
        return;
    reports::NoticeInput in;
    in.user = common::ToHostText(txtUser->text());
    in.progress = &wizard_.ProgressRows();
    in.includePassword = chkNotifyIncPwd->isChecked();
    in.password = common::SecretHostText(txtNotifyPwd->text()).View();
    in.text = reports::JoinTextLines(MemoLines(*memNotifyText));
    // JoinTextLines ends every line with CR LF, so removing two bytes drops only the last one:
    // lines "Hi" and "Bye" give "Hi\r\nBye\r\n" and then "Hi\r\nBye". An empty memo gives no lines
    // and an empty text, which the size check leaves alone.
    if (in.text.size() >= 2)
        in.text.resize(in.text.size() - 2); // the memo's text, without a line end after it
    const std::string subject = ToStdString(txtNotifySubject->text());
    // Without a mailer, the finish click sends nothing.
    if (files_.mailer)
        reports::wipgResultFinishButtonClick(std::move(in), subject, *files_.mailer,
                                             BoxesOf(files_));
}

reports::ReportSources TfrmVekKorvaneMain::ReportSourcesNow() const
{
    reports::ReportSources s;
    s.page = wizard_.Flow().Current();
    s.version = files_.version;
    s.dateTime =
        ToStdString(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    s.summary = &wizard_.Summary();
    // These point into the wizard's own lists, so the sources are valid only while the wizard
    // lives.
    s.verifyRows = &wizard_.VerifyRows();
    s.progressRows = &wizard_.ProgressRows();
    const TLogonIdentity& logon = wizard_.Logon();
    s.logonName = logon.Name();
    s.logonGroup = logon.group;
    s.logonUser = logon.user;
    const TPwdChangeRecord& record = wizard_.Record();
    s.targetName = record.TargetName();
    // The target id holds the group in its high byte and the user in its low byte: 0x0A05 gives
    // group 10 and user 5.
    s.targetGroup = static_cast<std::uint8_t>(record.TargetId() >> 8);
    s.targetUser = static_cast<std::uint8_t>(record.TargetId());
    s.subject = ToStdString(txtNotifySubject->text());
    s.userCaption = ToStdString(lblNskUser->text());
    // The password is copied as plain text; the Wipe in OutputActivePage clears this copy.
    s.password = common::SecretHostText(txtNotifyPwd->text()).View();
    s.includePassword = chkNotifyIncPwd->isChecked();
    // The memo text is taken as it is, with LF line ends, which HtmlText turns into breaks.
    s.text = ToStdString(memNotifyText->toPlainText());
    return s;
}

void TfrmVekKorvaneMain::OutputActivePage(reports::ReportDevice device)
{
    reports::ReportSources sources = ReportSourcesNow();
    std::optional<reports::TWizardReport> report = reports::ReportForPage(sources, device);
    // The copies of the new password leave memory with the output.
    struct Wipe {
        reports::ReportSources& sources;
        std::optional<reports::TWizardReport>& report;
        ~Wipe()
        {
            platform::WipeSecret(sources.password.data(), sources.password.size());
            // Only the notice report has fields; every field value is cleared, the password field
            // among them.
            if (report)
                for (auto& field : report->fields)
                    platform::WipeSecret(field.second.data(), field.second.size());
        }
    } wipe{sources, report};
    if (!report)
        return;
    // Screen and printer output go to the output callback; only HTML is written to a file here.
    if (device != reports::ReportDevice::HTMLFile) {
        if (files_.output)
            files_.output(*this, *report, device);
        return;
    }
    LocalFileRequest request;
    request.save = true;
    request.filter = "HTML files (*.htm *.HTM *.html *.HTML)";
    request.defaultSuffix = "htm";
    request.folder = ToQString(nsk::GetDocumentsFolder());
    // The suggested file name is the report title, for example "Password Change Confirmation.htm".
    request.name = ToQString(report->title) + QStringLiteral(".htm");
    const std::optional<std::filesystem::path> file =
        files_.chooseLocalFile ? files_.chooseLocalFile(*this, request) : std::nullopt;
    if (!file)
        return;
    // For a file, ReportForPage has already masked the notice password, so the HTML never holds
    // it.
    if (const reports::TextFileError error =
            reports::WriteTextFile(*file, reports::ReportHtml(*report, ReportLogoPng())))
        ShowUnexpectedError(error.text);
}

} // namespace vek::wizard::ui
