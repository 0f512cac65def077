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

// However the program ends, the engine is never freed: freeing a logged-on one would log off, and
// the session and its connection end with the process. Its session uses the busy state and the
// services of the program, which go before the globals, so it leaves the global here, as the
// program's objects end, and stays reachable (no leak).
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

// The picture bundle could not be loaded (the user has been told): the program ends at once.
struct PicturesMissing {};

// While the program runs, Properties in the session manager opens korvane's session properties.
class PropertiesOpenerRegistration {
public:
    explicit PropertiesOpenerRegistration(session_manager::SessionPropertiesOpener opener)
    {
        session_manager::RegisterSessionPropertiesOpener(std::move(opener));
    }
    PropertiesOpenerRegistration(const PropertiesOpenerRegistration&) = delete;
    PropertiesOpenerRegistration& operator=(const PropertiesOpenerRegistration&) = delete;
    ~PropertiesOpenerRegistration() { session_manager::RegisterSessionPropertiesOpener({}); }
};

// korvane from its start to the end of its main loop. The members are the program's objects in
// the order they live: each is made after those above it and goes before them.
class KorvaneProgram {
public:
    KorvaneProgram(int& argc, char** argv, korvane::ProgramDriver* driver);
    KorvaneProgram(const KorvaneProgram&) = delete;
    KorvaneProgram& operator=(const KorvaneProgram&) = delete;
    ~KorvaneProgram() = default;

    // Logs on, opens the cache and runs the main loop; the program's exit code.
    int Run();

private:
    static std::filesystem::path NameProgram();
    std::unique_ptr<common::ui::ImageLibHandle> LoadPictures();
    common::TAppPathEngine StartSettingsAndPaths();
    std::filesystem::path DataFolder() { return paths_.CurrentPath(); }
    wizard::KorvaneWizardEnvironment WizardEnvironment();
    std::unique_ptr<wizard::ui::TfrmVekKorvaneMain> MakeWindow();
    void WireWindow();
    void ShowHelp(int context);
    void ShowAbout(QWidget& owner);
    std::optional<wizard::ui::ChosenUser> SelectId(const wizard::TSelectIdMode& mode);
    void CreateKvcstm(const std::vector<wizard::WizardSystem>& systems);
    bool OpenSessionProperties(QWidget* owner, const common::AppRecord& edited);
    void ShowSessionManager();
    std::string PasswordMask();
    // The steps of Run; each false when the program is to end.
    bool LogOn();
    bool OpenRunningSession();
    void WireRunningSession();
    void OpenPasswordQuality();
    void OpenCatalog();
    std::vector<std::string> CachedNodes();

    korvane::ProgramDriver* const driver_;
    QApplication app_;
    // Under a driver the boxes are still the program's own; the driver answers them with keys.
    common::ui::QtMessageService boxes_;
    common::MessageService& messages_;
    const std::filesystem::path programFolder_;
    const std::filesystem::path helpFile_;
    // The help's openers end before the boxes that report their failures.
    QObject helpOpeners_;
    const korvane::HelpOpener openHelp_;
    // Held to the end, which releases the bundle.
    const std::unique_ptr<common::ui::ImageLibHandle> pictures_;
    const common::AppRecord& record_;
    const common::DisplayVersion version_;
    common::TAppPathEngine paths_;
    common::TVekApp vekApp_;
    session::TdmVekCache cache_; // KORVANE.mdb, whichever program runs the body
    platform::SecureRandom random_;
    std::optional<session::TIni> sessionIni_; // bound to the running session once it is known
    RunningSessionSender sender_;
    common::BusyControl& busyOfWizard_;
    wizard::TKorvaneWizard wizard_;
    std::unique_ptr<wizard::ui::TfrmVekKorvaneMain> window_;
    // The object trees' engine over the running session, made once the logon has succeeded; the
    // windows that browse the host share it, and a file copied in one of them reads its contents
    // through it when it is pasted.
    std::optional<nsk::SessionNskEngine> nskEngine_;
    TreeClipboard treeClipboard_;
    wizard::ui::DesktopNoticeMailer noticeMailer_;
    session::TfrmVekSemaphore semaphore_;
    const std::unique_ptr<platform::SecretStore> secrets_;
    session::TConnectLogic connectLogic_;
    session::ui::TfrmConnect dialog_;
    const PropertiesOpenerRegistration propertiesOpener_;
    // The session manager: modal from the logon dialog, freed after each use; from the main
    // window's Options > Session one window, kept and shown again.
    const session_manager::ui::SessionManagerServices managerServices_;
    QPointer<explorer::TfrmVekExplorer> sessionManager_;
    const std::unique_ptr<session::LogonDialog> testLogon_;
    session::DavUvavXLibrary library_;
    session::ui::DialogLogonPrompts dialogPrompts_;
    session::QtPollTimer timer_;
    const session::SessionServices services_;
    const KeepEngineToTheEnd keepEngine_;
    std::list<AttemptBusy> attempts_; // each engine's, for as long as the program runs
    // What the logon brought: the running session, its row in the cache, the catalog explorer.
    session::TVekSession* running_ = nullptr;
    std::int32_t appSessionId_ = 0;
    explorer::TfrmVekExplorer* catalogWindow_ = nullptr; // made on first use and kept
};

KorvaneProgram::KorvaneProgram(int& argc, char** argv, korvane::ProgramDriver* driver)
    : driver_(driver), app_(argc, argv), messages_(driver ? driver->Messages(boxes_) : boxes_),
      programFolder_(NameProgram()),
      helpFile_(korvane::FixHelpFilePath(programFolder_, korvane::kKorvaneHelpFile)),
      openHelp_(korvane::DesktopHelpOpener(helpOpeners_)), pictures_(LoadPictures()),
      record_(common::OwnAppRecord()), version_(common::GetExeVersion()),
      paths_(StartSettingsAndPaths()),
      cache_([this] { return DataFolder(); }, kProgramName, messages_),
      busyOfWizard_(driver ? driver->WatchBusy(vekApp_) : vekApp_), wizard_(WizardEnvironment()),
      window_(MakeWindow()), noticeMailer_(messages_),
      semaphore_(cache_, messages_,
                 {kProgramName, kProgramTitle,
                  [] {
                      return session::AlarmMonEngine && session::AlarmMonEngine->Session()
                                 ? session::AlarmMonEngine->Session()->SessionName()
                                 : std::string();
                  },
                  [] { return session::Ini().SessionName(); }}),
      secrets_(platform::MakeDesktopSecretStore()),
      connectLogic_(session::Ini(), record_, paths_, *secrets_, messages_),
      dialog_(connectLogic_, messages_),
      propertiesOpener_(
          [this](QWidget* owner, const common::AppRecord& edited, const std::string&) {
              return OpenSessionProperties(owner, edited);
          }),
      managerServices_{&messages_, platform::RegistryStore::OpenUser(), record_,
                       session::IniFlavour::Korvane, secrets_.get()},
      testLogon_(driver ? driver->MakeLogonDialog(connectLogic_) : nullptr),
      dialogPrompts_(
          kProgramTitle, [this] { return PasswordMask(); }, messages_),
      services_{library_,
                messages_,
                driver ? driver->Prompts(dialogPrompts_) : dialogPrompts_,
                timer_,
                common::EventLoopClock(),
                kProgramTitle,
                &common::SystemList(),
                programFolder_ / "DavUvavX.cmd",
                &session::Ini(),
                record_,
                nullptr,
                session::ui::SplashFactory()}
{
    WireWindow();
    dialog_.setWindowTitle("VEK Korvane Logon");
    dialog_.SetSessionManager([this](QWidget& owner) {
        const std::unique_ptr<explorer::TfrmVekExplorer> manager(
            session_manager::ui::ShowSessionManager(&owner, nullptr, true, managerServices_));
    });
    if (auto* item = window_->findChild<QAction*>("mnuOptSession")) {
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, window_.get(),
                         [this] { ShowSessionManager(); });
    }
}

// The title names the program to the desktop; as a display name Qt would append it to every
// window caption. The program's folder holds its help and its connection script.
std::filesystem::path KorvaneProgram::NameProgram()
{
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalent-korvane"));
    return QCoreApplication::applicationDirPath().toStdString();
}

std::unique_ptr<common::ui::ImageLibHandle> KorvaneProgram::LoadPictures()
{
    std::unique_ptr<common::ui::ImageLibHandle> pictures =
        common::ui::LoadImageLibraryOrReport(messages_);
    if (!pictures)
        throw PicturesMissing{};
    QApplication::setWindowIcon(common::ui::ProgramIcon());
    return pictures;
}

// The settings start before anything reads them, then the data folders.
common::TAppPathEngine KorvaneProgram::StartSettingsAndPaths()
{
    session::StartSettings(platform::RegistryStore::OpenUser(), record_, &messages_);
    // A session without a zone of its own converts host times in the PC's zone.
    session::Ini().SetPcZoneSource([]() -> std::optional<common::TTimeZoneInformation> {
        return common::PcTimeZoneInformation();
    });
    common::ui::SetCtxDataFolder([this] { return DataFolder(); });
    return common::TAppPathEngine(kProgramName, kDataVersion, &messages_);
}

wizard::KorvaneWizardEnvironment KorvaneProgram::WizardEnvironment()
{
    wizard::KorvaneWizardEnvironment env{sender_, busyOfWizard_, messages_, random_, {}, {}, {}};
    env.mailAvailable = [] { return wizard::ui::NoticeMailAvailable(); };
    env.adminLevel = [](std::string_view node) {
        bool cut = false;
        auto level = wizard::RequestAdminLevel(*session::AlarmMonEngine->Session(), node, &cut);
        return wizard::TAdminLevelAnswer(level, cut);
    };
    env.passwordMask = [this] {
        return sessionIni_ ? sessionIni_->GetPasswordMask() : std::string();
    };
    return env;
}

std::unique_ptr<wizard::ui::TfrmVekKorvaneMain> KorvaneProgram::MakeWindow()
{
    // The property windows the object trees' nodes open (the Properties action of a node stays
    // disabled until its window is registered).
    properties::ui::RegisterSystemPropertyWindow();
    properties::ui::RegisterVolumePropertyWindow();
    properties::ui::RegisterFilePropertyWindow();
    auto window = std::make_unique<wizard::ui::TfrmVekKorvaneMain>(
        wizard_, [this](const wizard::TSelectIdMode& mode) { return SelectId(mode); },
        [this](QWidget& owner) { ShowAbout(owner); });
    // The user and group nodes of "Select ID" open their property windows.
    properties::ui::RegisterUserSidePropertyWindows();
    return window;
}

void KorvaneProgram::WireWindow()
{
    window_->OnHelp = [this](int context) { ShowHelp(context); };
    wizard::ui::TWizardFileServices fileServices;
    fileServices.userData = paths_.UserPath();
    fileServices.programFolder = programFolder_;
    fileServices.version = version_.version;
    fileServices.messages = &messages_;
    fileServices.mailer = &noticeMailer_;
    fileServices.createKvcstm = [this](const std::vector<wizard::WizardSystem>& systems) {
        CreateKvcstm(systems);
    };
    window_->SetFileServices(std::move(fileServices));
    window_->OnFormClose = [this] { vekApp_.QuitRequest = true; };
}

void KorvaneProgram::ShowHelp(int context)
{
    korvane::ShowHelpContext(helpFile_, context, kProgramTitle, messages_, openHelp_);
}

void KorvaneProgram::ShowAbout(QWidget& owner)
{
    wizard::ui::TfrmVekAbout box(
        version_.version, version_.build, messages_,
        [](const QUrl& url) { return QDesktopServices::openUrl(url); }, &owner);
    box.exec();
}

// "Select ID" for the wizard's target: picked from the lists only, within the own group for a
// group administrator.
std::optional<wizard::ui::ChosenUser> KorvaneProgram::SelectId(const wizard::TSelectIdMode& mode)
{
    if (!nskEngine_)
        return std::nullopt;
    nsk::ui::TfrmVekDlgUserOpen select(*nskEngine_, window_.get());
    select.cboIdentifier->setEnabled(false);
    const std::string start = common::ToHostText(window_->txtUser->text());
    const int result =
        mode.inGroup ? select.ExecuteInGroup(start, mode.group) : select.Execute(start);
    if (result != QDialog::Accepted || select.SelectedGroupId < 0 || select.SelectedGroupId > 255 ||
        select.SelectedUserId < 0 || select.SelectedUserId > 255)
        return std::nullopt;
    return wizard::ui::ChosenUser{
        select.SelectedName, static_cast<std::uint8_t>(select.SelectedGroupId),
        static_cast<std::uint8_t>(select.SelectedUserId), select.SelectedIsAlias};
}

// The custom node-list file goes to the home node of the running session.
void KorvaneProgram::CreateKvcstm(const std::vector<wizard::WizardSystem>& systems)
{
    if (!nskEngine_)
        return;
    nsk::SessionNskEngine& engine = *nskEngine_;
    // The Guardian Save As dialog names the file; it asks before an existing one is replaced.
    wizard::reports::CreateKvcstmFile(
        engine, systems, [&](const wizard::reports::KvcstmSaveAs& request) {
            return nsk::ui::BrowseNskSaveAs(engine, window_.get(), request.defaultName,
                                            request.fileType, request.fileCode,
                                            static_cast<std::uint8_t>(request.options));
        });
}

// Properties in the session manager: the session properties dialog with korvane's pages. The
// program-wide settings object stands on the edited session while it is open and goes back to
// the running one afterwards, so the running session keeps reading its own values.
bool KorvaneProgram::OpenSessionProperties(QWidget* owner, const common::AppRecord& edited)
{
    session_properties::ConfigureServices services = session_properties::DesktopConfigureServices(
        messages_, platform::RegistryStore::OpenUser(), &session::Ini(), secrets_.get(),
        programFolder_.string());
    session_properties::ui::ConfigureWindowServices running;
    running.loggedOn = [] {
        return session::AlarmMonEngine && session::AlarmMonEngine->Session() &&
               session::AlarmMonEngine->Session()->LoggedOn();
    };
    return session_properties::ui::ShowSessionProperties(
        owner, session_properties::KorvaneProfile(), std::move(services), running, edited);
}

void KorvaneProgram::ShowSessionManager()
{
    sessionManager_ = session_manager::ui::ShowSessionManagerModeless(
        window_.get(), sessionManager_, managerServices_);
}

std::string KorvaneProgram::PasswordMask()
{
    return (sessionIni_ ? *sessionIni_ : session::Ini()).GetPasswordMask();
}

int KorvaneProgram::Run()
{
    if (!LogOn() || !OpenRunningSession())
        return QuitThroughLoop();
    WireRunningSession();
    const std::vector<std::string> nodes = CachedNodes();
    window_->show();
    window_->FormShow(running_->LogonIdentity().value_or(session::TLogonIdentity{}), nodes,
                      vekApp_.QuitRequest, {});

    if (driver_)
        driver_->Drive(*window_);
    const int rc = QApplication::exec();
    common::CleanUpMailAttachmentsAtExit();
    return rc;
}

// At most three attempts; false when the program is to end.
bool KorvaneProgram::LogOn()
{
    session::LogonDialog* logonDialog = testLogon_ ? testLogon_.get() : &dialog_;
    for (int attempt = 0; attempt < kLogonAttempts; ++attempt) {
        session::AlarmMonEngine = std::make_unique<session::TvekAlarmMonEngine>(
            services_, attempts_.emplace_back(vekApp_), logonDialog);
        session::TVekSession* s = session::AlarmMonEngine->Session();
        if (!s || s->Serv().GetState() == session::TVekServ::State::Idle || s->LoggedOn())
            break;
        // The connection got going but the logon failed: drop it (no logoff) and ask again.
        session::AlarmMonEngine.reset();
    }
    if (!session::AlarmMonEngine) {
        messages_.Show(kProgramTitle, kThreeAttempts, common::MessageIcon::Error,
                       common::MessageButtons::Ok);
        return false;
    }
    if (!session::AlarmMonEngine->Session())
        return false;

    window_->LoadCtx();
    return !session::AlarmMonEngine->App().QuitRequested() &&
           session::AlarmMonEngine->Session()->LoggedOn();
}

// The running session's settings, the cache and the one copy per session; false when the
// program is to end.
bool KorvaneProgram::OpenRunningSession()
{
    running_ = session::AlarmMonEngine->Session();
    sessionIni_.emplace(platform::RegistryStore::OpenUser());
    if (session::Ini().Key())
        sessionIni_->OpenKey(session::Ini().Key()->Path(), false);
    sessionIni_->SetSessionName(running_->SessionName());

    cache_.OpenCacheDatabase();
    cache_.EnsureCacheTables();
    if (semaphore_.RegisterAppSession()) {
        vekApp_.QuitRequest = true;
        return false;
    }
    appSessionId_ = semaphore_.GetAppSessionId();
    nskEngine_.emplace(
        *running_, [this] { return DataFolder(); },
        [this](std::unique_ptr<QMimeData> data) { treeClipboard_.Place(std::move(data)); });
    nsk::NskUserCache() = {cache_.Connection(), appSessionId_};
    session::RefillNodeCacheBusy(*running_, cache_, appSessionId_, messages_);
    running_->CloseSplash();
    return true;
}

void KorvaneProgram::WireRunningSession()
{
    window_->SetEncryption(running_->Encrypted(),
                           QString::fromStdString(running_->EncryptionStatus()));
    window_->OnPasswordQuality = [this] { OpenPasswordQuality(); };
    window_->OnStatus = [this] {
        properties::ui::OpenSessionStatus(window_.get(), *nskEngine_, running_->HomeNode());
    };
    window_->OnCatalog = [this] { OpenCatalog(); };
}

// Its Update writes the running session's mask, the one the wizard and the change-password
// dialog generate from.
void KorvaneProgram::OpenPasswordQuality()
{
    quality::ui::OpenPasswordQuality(
        window_.get(), *running_, *sessionIni_,
        [this] {
            session::CacheConnection* db = cache_.Connection();
            return db ? session::ReadNodes(*db, appSessionId_) : std::vector<std::string>{};
        },
        messages_);
}

// The catalog explorer's grid-lines switch is the running session's own.
void KorvaneProgram::OpenCatalog()
{
    catalogWindow_ = catalog::ui::OpenCatalogAdministration(
        window_.get(), catalogWindow_,
        {&*nskEngine_,
         [this] {
             return sessionIni_->ReadSwitch(sessionIni_->SessionName(), catalog::kGridLinesSwitch);
         },
         [this](bool on) {
             sessionIni_->WriteSwitch(sessionIni_->SessionName(), catalog::kGridLinesSwitch, on);
         }});
}

std::vector<std::string> KorvaneProgram::CachedNodes()
{
    std::vector<std::string> nodes;
    if (session::CacheConnection* db = cache_.Connection()) {
        try {
            nodes = session::ReadNodes(*db, appSessionId_);
        } catch (const session::CacheError& e) {
            messages_.Show(session::kAdoExceptionCaption, e.what(), common::MessageIcon::Error,
                           common::MessageButtons::Ok);
        }
    }
    return nodes;
}

} // namespace

int vek::korvane::ProgramMain(int argc, char** argv, ProgramDriver* driver)
{
    platform::DisableCoreDumps(); // it holds the logon and the new passwords
    platform::KeepFreedHeap();    // Guardian lists of thousands of files are dropped and made again
    try {
        KorvaneProgram program(argc, argv, driver);
        return program.Run();
    } catch (const PicturesMissing&) {
        return 1;
    }
}
