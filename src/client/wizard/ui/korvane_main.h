// korvane's main window: the password-change wizard (a header with title and subtitle, the six
// pages, a button row) with the program's menus and status bar. Everything it decides comes from
// TKorvaneWizard; the window copies its controls in and renders what comes back.
#pragma once

#include "client/wizard/korvane_wizard.h"
#include "client/wizard/reports/notice_mail.h"
#include "client/wizard/reports/wizard_options.h"
#include "client/wizard/reports/wizard_reports.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/elided_label.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vek::wizard::ui {

class TSummarySecretText;

// The user picked in "Select ID".
struct ChosenUser {
    std::string name;
    std::uint8_t group = 0;
    std::uint8_t user = 0;
    bool alias = false;
};

// A local file dialog as the wizard asks for one (open or save, with the overwrite question).
struct LocalFileRequest {
    bool save = false;
    QString filter;        // "Text File (*.txt)"
    QString defaultSuffix; // "txt"
    QString folder;        // where it starts
    QString name;          // the file name a save dialog suggests
};

// What the wizard's files, reports and notice reach outside the window. Unset parts fall back to
// the desktop's own: file dialogs, print preview and printer. Without `createKvcstm` Create
// KVCSTM File stays disabled; without `mailer` the notice goes nowhere.
struct TWizardFileServices {
    std::filesystem::path userData;      // EmailMsg.txt is kept here
    std::filesystem::path programFolder; // and read from here when the user has none
    std::string version;                 // the program's display version, in the reports
    std::function<std::optional<std::filesystem::path>(QWidget& owner, const LocalFileRequest&)>
        chooseLocalFile;
    // The screen or printer output of a report.
    std::function<void(QWidget& owner, const reports::TWizardReport&, reports::ReportDevice)>
        output;
    // The custom node-list file for these systems (the checked ones are listed).
    std::function<void(const std::vector<WizardSystem>&)> createKvcstm;
    reports::NoticeMailer* mailer = nullptr;
    common::MessageService* messages = nullptr; // the program's boxes
};

class TfrmVekKorvaneMain : public common::ui::TVekCtxFormOf<QMainWindow> {
public:
    // `selectId` runs "Select ID" for the target (in the group when asked); without it the
    // button stays disabled until that dialog exists. `about` shows the about box.
    TfrmVekKorvaneMain(TKorvaneWizard& wizard,
                       std::function<std::optional<ChosenUser>(const TSelectIdMode&)> selectId,
                       std::function<void(QWidget&)> about, QWidget* owner = nullptr);
    ~TfrmVekKorvaneMain() override;

    // The first show, with the session's logon and this run's nodes from the cache.
    void FormShow(const TLogonIdentity& logon, const std::vector<std::string>& nodes, bool quitting,
                  const TSelectIdMode& selectMode);
    // The session's encryption: the lock panel shown or hidden, its hint.
    void SetEncryption(bool on, const QString& hint);

    int HelpContext() const;

    void SetFileServices(TWizardFileServices services);
    // The current page's report to the screen, the printer or an HTML file.
    void OutputActivePage(reports::ReportDevice device);

    // Closing the window ends the program: the start-up sets the quit request here.
    std::function<void()> OnFormClose;
    // Options > Password Quality opens the password-quality window.
    std::function<void()> OnPasswordQuality;
    // Options > Status opens the session status window.
    std::function<void()> OnStatus;
    // Options > Catalog opens the catalog administration explorer.
    std::function<void()> OnCatalog;
    // Help for a context (0: the contents); the Help button asks for the current page's. F1 in
    // any other window of the program that carries a help context (its "helpContext" property)
    // asks for that one.
    std::function<void(int context)> OnHelp;

    // Controls, by their names.
    QLabel* lblTitle;
    QLabel* lblSubtitle;
    QStackedWidget* pages;
    QLineEdit* txtUser;
    QPushButton* cmdUser;
    QLabel* lblUserID;
    QListWidget* chklstSystem;
    QCheckBox* chkExpirePwd;
    QCheckBox* chkPwdVerify;
    QCheckBox* chkSuppress;
    QCheckBox* chkEmail;
    QCheckBox* chkGenerate;
    QLabel* lblExpirePwd;
    QLabel* lblPassword;
    QLabel* lblNew;
    QLabel* lblConfirm;
    QLineEdit* txtNew;
    QLineEdit* txtConfirm;
    QTextEdit* rheConfirmation;
    QTreeWidget* lvVerify;
    QTreeWidget* lvProgress;
    QLabel* aniVerify;
    QLabel* aniProgress;
    QPushButton* cmdBack;
    QPushButton* cmdNext;
    QPushButton* cmdFinish;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QAction* mnuFileSave;
    QAction* mnuFilePrintPreview;
    QAction* mnuFilePrint;
    QAction* mnuFileExit;
    common::ui::ElidedLabel* pnlSystem;
    common::ui::ElidedLabel* pnlInfo;
    common::ui::ElidedLabel* pnlUser;
    common::ui::ElidedLabel* pnlAdmin;
    QFrame* pnlLockImg;
    QLabel* imgLockImg;
    // The result page.
    QLineEdit* txtNotifySubject;
    QLabel* lblNskUser;
    QLineEdit* txtNskUser;
    QLineEdit* txtNotifyPwd;
    QPlainTextEdit* memNotifyText;
    QCheckBox* chkNotifyIncPwd;
    QLabel* imgWarn;
    QLabel* lblEmailWarning;
    QLabel* lblEmailWarn;
    QAction* pmnuSystemLoad;
    QAction* pmnuSystemSave;
    QAction* pmnuSystemKvcstm;

    // The summary's Copy: a generated password on the clipboard is marked as a secret.
    void CopySummary() { pmnuMainCopyClick(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeWelcome();
    QWidget* MakePassword();
    QWidget* MakeConfirm();
    QTreeWidget* MakeList(const char* name);
    QWidget* MakeResultsPage(QTreeWidget*& list, QLabel*& animation, const char* listName,
                             const char* aniName);
    QWidget* MakeResult();
    void MakeMenus();
    void MakeStatusBar();
    void PlaceOnScreen();

    void Render();
    // The focus as a page opens: the system list, the new password, the summary.
    void FocusPage();
    void RenderRows(QTreeWidget& list, const std::vector<ResultRow>& rows);
    void RenderRow(QTreeWidgetItem& item, const ResultRow& row);
    void RenderSummary();
    void CopyControlsIn();
    void PageShown();
    void Moved(FlowMove move);

    void cmdUserClick();
    void chkGenerateClick();
    void chkSuppressClick();
    // "Check All" and "Uncheck All" of the systems' menu.
    void pmnuCheckAllClick(bool check);
    void NextClick();
    void BackClick();
    void FinishClick();
    void wizCancelButtonClick();
    void DefaultButtonClick();
    void pmnuMainCopyClick();

    // The wizard's files and notice (korvane_files.cpp).
    void VekCtxFormCtxLoad(platform::IniDocument& ini);
    void VekCtxFormCtxSave(platform::IniDocument& ini);
    std::vector<WizardSystem> ListedSystems() const;
    reports::TWizardOptions OptionsOfControls() const;
    // A text file to open, or with `saveAs` (the name suggested) to save.
    std::optional<std::filesystem::path> ChooseTextFile(const char* saveAs);
    // A chosen text file's lines, or written; errors shown as "Unexpected Error".
    std::optional<std::vector<std::string>> LoadChosenTextFile();
    void SaveChosenTextFile(const char* name, const std::string& bytes);
    void ShowUnexpectedError(const std::string& text);
    void pmnuSystemLoadClick();
    void pmnuSystemSaveClick();
    void pmnuSystemKvcstmClick();
    void pmnuEmailLoadClick();
    void pmnuEmailSaveClick();
    void wipgResultEnterPage();
    void chkNotifyIncPwdClick();
    void wipgResultFinishButtonClick();
    reports::ReportSources ReportSourcesNow() const;

    TKorvaneWizard& wizard_;
    std::function<std::optional<ChosenUser>(const TSelectIdMode&)> selectId_;
    std::function<void(QWidget&)> about_;
    TSelectIdMode selectMode_;
    std::unique_ptr<QMovie> verifyMovie_;
    std::unique_ptr<QMovie> progressMovie_;
    // The result rows' pictures by ResultRow::Image(), loaded on first use.
    std::array<QIcon, 3> rowIcons_;
    TWizardFileServices files_;
    TSummarySecretText* summarySecret_; // owned by the window; draws the generated password
};

} // namespace vek::wizard::ui
