// korvane's program body: the password-change wizard. The start-up makes the long-lived windows,
// logs on (at most three attempts), opens the cache, keeps one running copy per session, refreshes
// the session's node list and runs the main loop until the wizard closes.
#include "client/korvane/program_main.h"

#include "client/catalog/ui/catalog_explorer.h"
#include "client/korvane/help_file.h"
#include "client/korvane/help_opener.h"
#include "client/korvane/program_driver.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/dlg_nsk_open.h"
#include "client/nsk/ui/dlg_user_open.h"
#include "client/properties/ui/file_properties_window.h"
#include "client/properties/ui/property_windows.h"
#include "client/properties/ui/session_status_window.h"
#include "client/properties/ui/system_properties_window.h"
#include "client/properties/ui/volume_properties_window.h"
#include "client/quality/ui/pwd_quality_window.h"
#include "client/session/cache/node_cache.h"
#include "client/session/cache/session_semaphore.h"
#include "client/session/logon/alarm_mon_engine.h"
#include "client/session/logon/connect_logic.h"
#include "client/session/logon/logon_identity.h"
#include "client/session/road/davuvavx_library.h"
#include "client/session/road/qt_poll_timer.h"
#include "client/session/settings/settings.h"
#include "client/session/ui/connect_dialogs.h"
#include "client/session/ui/dialog_logon_prompts.h"
#include "client/session/ui/splash_screen.h"
#include "client/session_manager/session_properties_opener.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "client/session_properties/desktop_services.h"
#include "client/session_properties/ui/frm_configure.h"
#include "client/wizard/korvane_wizard.h"
#include "client/wizard/reports/selection_files.h"
#include "client/wizard/ui/about_box.h"
#include "client/wizard/ui/desktop_notice_mailer.h"
#include "client/wizard/ui/korvane_main.h"
#include "common/bridge/delay.h"
#include "common/bridge/pc_time_zone.h"
#include "common/bridge/qt_text.h"
#include "common/identity/version_info.h"
#include "common/mail/mail_attachments.h"
#include "common/nsk/system_list.h"
#include "common/paths/app_paths.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/qt_message_service.h"
#include "common/window/ui/vek_app.h"
#include "platform/process/heap_policy.h"
#include "platform/secrets/secret_store.h"
#include "platform/secrets/secure_random.h"
#include "platform/secrets/wipe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <list>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace vek;

constexpr const char* kProgramTitle = "VEK Korvane";
constexpr const char* kProgramName = "korvane";
constexpr const char* kDataVersion = "2.30"; // the display version names the data folders
constexpr int kLogonAttempts = 3;

// Ends the program through its main loop, which then returns at once.
int QuitThroughLoop()
{
    QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
    return QApplication::exec();
}

// The wizard's messages go through whichever session is running when they are sent.
class RunningSessionSender final : public wizard::PwdChangeSender {
public:
    wizard::TPwdChangeReply Send(const wizard::TPwdChangeRecord& record, std::uint16_t code,
                                 std::string_view node, bool forceSuppress) override
    {
        return wizard::SendPwdChange(*session::AlarmMonEngine->Session(), record, code, node,
                                     forceSuppress);
    }
};

// However main ends, the engine is never freed: freeing a logged-on one would log off, and the
// session and its connection end with the process. Its session uses the busy state and the
// services of main, which go before the globals, so it leaves the global here, at the end of
// main's scope, and stays reachable (no leak).
struct KeepEngineToTheEnd {
    KeepEngineToTheEnd() = default;
    KeepEngineToTheEnd(const KeepEngineToTheEnd&) = delete;
    KeepEngineToTheEnd& operator=(const KeepEngineToTheEnd&) = delete;
    ~KeepEngineToTheEnd()
    {
        if (session::AlarmMonEngine)
            session::AlarmMonEngine->WipeSecrets(); // its passwords end here all the same
        kept = session::AlarmMonEngine.release();
    }
    // Never read, so the compiler would drop the store and the engine would count as lost.
    static inline session::TvekAlarmMonEngine* volatile kept = nullptr;
};

// The busy state of one logon attempt: the program's, except that a quit request (a cancelled
// dialog, a refused or failed connect) belongs to the attempt, so the nested waits of the logon,
// which run before the main loop, never see it as the program's and a failed attempt leaves the
// next one to the user.
class AttemptBusy final : public common::BusyControl {
public:
    explicit AttemptBusy(common::TVekApp& app) : app_(app) {}
    void BeginBusy() override { app_.BeginBusy(); }
    void EndBusy() override { app_.EndBusy(); }
    void ClearBusy() override { app_.ClearBusy(); }
    bool IsBusy() const override { return app_.IsBusy(); }
    void SuspendBusy() override { app_.SuspendBusy(); }
    void ResumeBusy() override { app_.ResumeBusy(); }
    void UseHourglass() override { app_.UseHourglass(); }
    void RequestQuit() override { quit_ = true; }
    void WithdrawQuit() override { quit_ = false; }
    bool QuitRequested() const override { return quit_; }

private:
    common::TVekApp& app_;
    bool quit_ = false;
};

// What the object trees put on the clipboard (a Guardian file's Copy) reads the host through the
// program's engine when it is pasted, so it leaves the clipboard before that engine goes.
class TreeClipboard {
public:
    TreeClipboard() = default;
    TreeClipboard(const TreeClipboard&) = delete;
    TreeClipboard& operator=(const TreeClipboard&) = delete;
    ~TreeClipboard()
    {
        if (placed_)
            QGuiApplication::clipboard()->clear();
    }
    void Place(std::unique_ptr<QMimeData> data)
    {
        placed_ = data.get();
        QGuiApplication::clipboard()->setMimeData(data.release()); // the clipboard owns it now
    }

private:
    QPointer<QMimeData> placed_; // cleared when another copy replaces it
};

constexpr const char* kThreeAttempts =
    "The logon did not succeed in three attempts, so VEK Korvane ends.";

} // namespace

int vek::korvane::ProgramMain(int argc, char** argv, ProgramDriver* testHook)
{
    platform::DisableCoreDumps(); // it holds the logon and the new passwords
    platform::KeepFreedHeap();    // Guardian lists of thousands of files are dropped and made again
    QApplication app(argc, argv);
    // Under a driver the boxes are still the program's own; the driver answers them with keys.
    common::ui::QtMessageService boxes;
    common::MessageService& messages = testHook ? testHook->Messages() : boxes;
    // The title names the program to the desktop; as a display name Qt would append it to every
    // window caption.
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalent-korvane"));
    const std::filesystem::path programFolder =
        QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path helpFile =
        korvane::FixHelpFilePath(programFolder, korvane::kKorvaneHelpFile);
    // The help's openers end before the boxes that report their failures.
    QObject helpOpeners;
    const korvane::HelpOpener openHelp = korvane::DesktopHelpOpener(helpOpeners);
    const auto showHelp = [&](int context) {
        korvane::ShowHelpContext(helpFile, context, kProgramTitle, messages, openHelp);
    };

    // Held to the end, which releases the bundle.
    const std::unique_ptr<common::ui::ImageLibHandle> pictures =
        common::ui::LoadImageLibraryOrReport(messages);
    if (!pictures)
        return 1;
    QApplication::setWindowIcon(common::ui::ProgramIcon());
    const common::AppRecord& record = common::OwnAppRecord();
    const common::DisplayVersion version = common::GetExeVersion();
    session::StartSettings(platform::RegistryStore::openUser(), record, &messages);
    // A session without a zone of its own converts host times in the PC's zone.
    session::Ini().SetPcZoneSource([]() -> std::optional<common::TTimeZoneInformation> {
        return common::PcTimeZoneInformation();
    });
    common::TAppPathEngine paths(kProgramName, kDataVersion, &messages);
    common::ui::SetCtxDataFolder([&paths] { return std::filesystem::path(paths.CurrentPath()); });
    common::TVekApp vekApp;

    session::TdmVekCache cache([&paths] { return std::filesystem::path(paths.CurrentPath()); },
                               kProgramName,
                               messages); // KORVANE.mdb, whichever program runs the body

    platform::SecureRandom random;
    std::optional<session::TIni> sessionIni; // bound to the running session once it is known
    RunningSessionSender sender;
    common::BusyControl& busyOfWizard = testHook ? testHook->WatchBusy(vekApp) : vekApp;
    wizard::KorvaneWizardEnvironment env{sender, busyOfWizard, messages, random, {}, {}, {}};
    env.mailAvailable = [] { return wizard::ui::NoticeMailAvailable(); };
    env.adminLevel = [](std::string_view node) {
        bool cut = false;
        auto level = wizard::RequestAdminLevel(*session::AlarmMonEngine->Session(), node, &cut);
        return wizard::TAdminLevelAnswer(level, cut);
    };
    env.passwordMask = [&sessionIni] {
        return sessionIni ? sessionIni->GetPasswordMask() : std::string();
    };
    wizard::TKorvaneWizard wizard(std::move(env));
    auto about = [&](QWidget& owner) {
        wizard::ui::TfrmVekAbout box(
            version.version, version.build, messages,
            [](const QUrl& url) { return QDesktopServices::openUrl(url); }, &owner);
        box.exec();
    };
    std::unique_ptr<wizard::ui::TfrmVekKorvaneMain> window;
    // The object trees' engine over the running session, made once the logon has succeeded; the
    // windows that browse the host share it, and a file copied in one of them reads its contents
    // through it when it is pasted.
    std::optional<nsk::SessionNskEngine> nskEngine;
    TreeClipboard treeClipboard;
    // "Select ID" for the wizard's target: picked from the lists only, within the own group for
    // a group administrator.
    auto selectId =
        [&](const wizard::TSelectIdMode& mode) -> std::optional<wizard::ui::ChosenUser> {
        if (!nskEngine)
            return std::nullopt;
        nsk::ui::TfrmVekDlgUserOpen select(*nskEngine, window.get());
        select.cboIdentifier->setEnabled(false);
        const std::string start = common::ToHostText(window->txtUser->text());
        const int result =
            mode.inGroup ? select.ExecuteInGroup(start, mode.group) : select.Execute(start);
        if (result != QDialog::Accepted || select.SelectedGroupId < 0 ||
            select.SelectedGroupId > 255 || select.SelectedUserId < 0 ||
            select.SelectedUserId > 255)
            return std::nullopt;
        return wizard::ui::ChosenUser{
            select.SelectedName, static_cast<std::uint8_t>(select.SelectedGroupId),
            static_cast<std::uint8_t>(select.SelectedUserId), select.SelectedIsAlias};
    };
    // The property windows the object trees' nodes open (the Properties action of a node stays
    // disabled until its window is registered).
    properties::ui::RegisterSystemPropertyWindow();
    properties::ui::RegisterVolumePropertyWindow();
    properties::ui::RegisterFilePropertyWindow();
    window = std::make_unique<wizard::ui::TfrmVekKorvaneMain>(wizard, selectId, about);
    // The user and group nodes of "Select ID" open their property windows.
    properties::ui::RegisterUserSidePropertyWindows();
    window->OnHelp = showHelp;
    wizard::ui::DesktopNoticeMailer noticeMailer(messages);
    wizard::ui::TWizardFileServices fileServices;
    fileServices.userData = paths.UserPath();
    fileServices.programFolder = programFolder;
    fileServices.version = version.version;
    fileServices.messages = &messages;
    fileServices.mailer = &noticeMailer;
    // The custom node-list file goes to the home node of the running session.
    fileServices.createKvcstm = [&](const std::vector<wizard::WizardSystem>& systems) {
        if (!nskEngine)
            return;
        nsk::SessionNskEngine& engine = *nskEngine;
        // The Guardian Save As dialog names the file; it asks before an existing one is replaced.
        wizard::reports::CreateKvcstmFile(
            engine, systems, [&](const wizard::reports::KvcstmSaveAs& request) {
                return nsk::ui::BrowseNskSaveAs(engine, window.get(), request.defaultName,
                                                request.fileType, request.fileCode,
                                                static_cast<std::uint8_t>(request.options));
            });
    };
    window->SetFileServices(std::move(fileServices));
    window->OnFormClose = [&vekApp] { vekApp.QuitRequest = true; };

    session::TfrmVekSemaphore semaphore(
        cache, messages,
        {kProgramName, kProgramTitle,
         [] {
             return session::AlarmMonEngine && session::AlarmMonEngine->Session()
                        ? session::AlarmMonEngine->Session()->SessionName()
                        : std::string();
         },
         [] { return session::Ini().SessionName(); }});

    std::unique_ptr<platform::SecretStore> secrets = platform::MakeDesktopSecretStore();
    session::TConnectLogic connectLogic(session::Ini(), record, paths, *secrets, messages);
    session::ui::TfrmConnect dialog(connectLogic, messages);
    dialog.setWindowTitle("VEK Korvane Logon");

    // Properties in the session manager: the session properties dialog with korvane's pages. The
    // program-wide settings object stands on the edited session while it is open and goes back
    // to the running one afterwards, so the running session keeps reading its own values.
    session_manager::RegisterSessionPropertiesOpener(
        [&](QWidget* owner, const common::AppRecord& edited, const std::string&) {
            session_properties::ConfigureServices services =
                session_properties::DesktopConfigureServices(
                    messages, platform::RegistryStore::openUser(), &session::Ini(), secrets.get(),
                    programFolder.string());
            session_properties::ui::ConfigureWindowServices running;
            running.loggedOn = [] {
                return session::AlarmMonEngine && session::AlarmMonEngine->Session() &&
                       session::AlarmMonEngine->Session()->LoggedOn();
            };
            return session_properties::ui::ShowSessionProperties(
                owner, session_properties::KorvaneProfile(), std::move(services), running, edited);
        });
    struct UnregisterOpener {
        ~UnregisterOpener() { session_manager::RegisterSessionPropertiesOpener({}); }
    } const unregisterOpener;

    // The session manager: modal from the logon dialog, freed after each use; from the main
    // window's Options > Session one window, kept and shown again.
    const session_manager::ui::SessionManagerServices managerServices{
        &messages, platform::RegistryStore::openUser(), record, session::IniFlavour::Korvane,
        secrets.get()};
    dialog.SetSessionManager([&managerServices](QWidget& owner) {
        const std::unique_ptr<explorer::TfrmVekExplorer> manager(
            session_manager::ui::ShowSessionManager(&owner, nullptr, true, managerServices));
    });
    QPointer<explorer::TfrmVekExplorer> sessionManager;
    if (auto* item = window->findChild<QAction*>("mnuOptSession")) {
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, window.get(), [&] {
            sessionManager = session_manager::ui::ShowSessionManagerModeless(
                window.get(), sessionManager, managerServices);
        });
    }
    const std::unique_ptr<session::LogonDialog> testLogon =
        testHook ? testHook->MakeLogonDialog(connectLogic) : nullptr;
    session::LogonDialog* logonDialog = testLogon ? testLogon.get() : &dialog;

    session::DavUvavXLibrary library;
    session::ui::DialogLogonPrompts dialogPrompts(
        kProgramTitle,
        [&sessionIni] { return (sessionIni ? *sessionIni : session::Ini()).GetPasswordMask(); },
        messages);
    session::LogonPrompts& prompts = testHook ? testHook->Prompts(dialogPrompts) : dialogPrompts;
    session::QtPollTimer timer;
    const session::SessionServices services{library,
                                            messages,
                                            prompts,
                                            timer,
                                            common::EventLoopClock(),
                                            kProgramTitle,
                                            &common::SystemList(),
                                            programFolder / "DavUvavX.cmd",
                                            &session::Ini(),
                                            record,
                                            nullptr,
                                            session::ui::SplashFactory()};
    const KeepEngineToTheEnd keepEngine;

    std::list<AttemptBusy> attempts; // each engine's, for as long as the program runs
    for (int attempt = 0; attempt < kLogonAttempts; ++attempt) {
        session::AlarmMonEngine = std::make_unique<session::TvekAlarmMonEngine>(
            services, attempts.emplace_back(vekApp), logonDialog);
        session::TVekSession* s = session::AlarmMonEngine->Session();
        if (!s || s->Serv().GetState() == session::TVekServ::State::Idle || s->LoggedOn())
            break;
        // The connection got going but the logon failed: drop it (no logoff) and ask again.
        session::AlarmMonEngine.reset();
    }
    if (!session::AlarmMonEngine) {
        messages.Show(kProgramTitle, kThreeAttempts, common::MessageIcon::Error,
                      common::MessageButtons::Ok);
        return QuitThroughLoop();
    }
    if (!session::AlarmMonEngine->Session())
        return QuitThroughLoop();

    window->LoadCtx();
    if (session::AlarmMonEngine->App().QuitRequested() ||
        !session::AlarmMonEngine->Session()->LoggedOn())
        return QuitThroughLoop();
    session::TVekSession& running = *session::AlarmMonEngine->Session();
    sessionIni.emplace(platform::RegistryStore::openUser());
    if (session::Ini().Key())
        sessionIni->OpenKey(session::Ini().Key()->path(), false);
    sessionIni->SetSessionName(running.SessionName());

    cache.OpenCacheDatabase();
    cache.EnsureCacheTables();
    if (semaphore.RegisterAppSession()) {
        vekApp.QuitRequest = true;
        return QuitThroughLoop();
    }
    const std::int32_t appSessionId = semaphore.GetAppSessionId();
    nskEngine.emplace(
        running, [&paths] { return std::filesystem::path(paths.CurrentPath()); },
        [&treeClipboard](std::unique_ptr<QMimeData> data) {
            treeClipboard.Place(std::move(data));
        });
    nsk::NskUserCache() = {cache.Connection(), appSessionId};
    session::RefillNodeCacheBusy(running, cache, appSessionId, messages);
    running.CloseSplash();
    window->SetEncryption(running.Encrypted(), QString::fromStdString(running.EncryptionStatus()));
    // Its Update writes the running session's mask, the one the wizard and the change-password
    // dialog generate from.
    window->OnPasswordQuality = [&] {
        quality::ui::OpenPasswordQuality(
            window.get(), running, *sessionIni,
            [&cache, appSessionId] {
                session::CacheConnection* db = cache.Connection();
                return db ? session::ReadNodes(*db, appSessionId) : std::vector<std::string>{};
            },
            messages);
    };

    window->OnStatus = [&] {
        properties::ui::OpenSessionStatus(window.get(), *nskEngine, running.HomeNode());
    };

    // The catalog explorer is made on first use and kept; its grid-lines switch is the running
    // session's own.
    explorer::TfrmVekExplorer* catalogWindow = nullptr;
    window->OnCatalog = [&] {
        catalogWindow = catalog::ui::OpenCatalogAdministration(
            window.get(), catalogWindow,
            {&*nskEngine,
             [&sessionIni] {
                 return sessionIni->ReadSwitch(sessionIni->SessionName(),
                                               catalog::kGridLinesSwitch);
             },
             [&sessionIni](bool on) {
                 sessionIni->WriteSwitch(sessionIni->SessionName(), catalog::kGridLinesSwitch, on);
             }});
    };

    std::vector<std::string> nodes;
    if (session::CacheConnection* db = cache.Connection()) {
        try {
            nodes = session::ReadNodes(*db, appSessionId);
        } catch (const session::CacheError& e) {
            messages.Show(session::kAdoExceptionCaption, e.what(), common::MessageIcon::Error,
                          common::MessageButtons::Ok);
        }
    }
    window->show();
    window->FormShow(running.LogonIdentity().value_or(session::TLogonIdentity{}), nodes,
                     vekApp.QuitRequest, {});

    if (testHook)
        testHook->Drive(*window);
    const int rc = QApplication::exec();
    common::CleanUpMailAttachmentsAtExit();
    return rc;
}
