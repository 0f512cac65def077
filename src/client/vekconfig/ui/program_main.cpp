// vekConfig's program body; see program_main.h.
#include "client/vekconfig/ui/program_main.h"

#include "client/session/settings/settings.h"
#include "client/session_manager/session_properties_opener.h"
#include "client/vekconfig/start_record.h"
#include "client/vekconfig/ui/properties_opener.h"
#include "client/vekconfig/ui/session_manager_at.h"
#include "common/identity/version_info.h"
#include "common/mail/mail_attachments.h"
#include "common/paths/app_paths.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/qt_message_service.h"
#include "common/window/ui/vek_app.h"
#include "platform/secrets/secret_store.h"

#include <QApplication>
#include <QDialog>
#include <QMetaObject>
#include <QTimer>
#include <string>
#include <vector>

namespace vek::vekconfig::ui {
namespace {

constexpr const char* kProgramName = "vekConfig";

} // namespace

int ProgramMain(int argc, char** argv, ProgramDriver* driver)
{
    // The QApplication must exist before any widget, message box or timer below, and it lives
    // until this function returns.
    QApplication app(argc, argv);
    common::ui::QtMessageService boxes;
    // A test driver's message service takes the place of the real boxes, so every later report and
    // question goes to the driver when one is given.
    common::MessageService& messages = driver ? driver->Messages() : boxes;
    QApplication::setApplicationName(QString::fromLatin1(kSessionManagerTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalent-vekconfig"));
    // Held to the end, which releases the bundle.
    const std::unique_ptr<common::ui::ImageLibHandle> pictures =
        common::ui::LoadImageLibraryOrReport(messages);
    // Without the image bundle the program stops with exit code 1; the failure has already been
    // reported through `messages`.
    if (!pictures)
        return 1;
    QApplication::setWindowIcon(common::ui::ProgramIcon());

    const platform::RegistryStore store = platform::RegistryStore::OpenUser();
    // Settings are started here and stopped on both exit paths below, so each return after this
    // point calls StopSettings first.
    session::StartSettings(store, common::OwnAppRecord(), &messages,
                           session::IniFlavour::SessionConfig);
    // Window placement is kept in the user's own data folder, never beside the program.
    common::TAppPathEngine paths(kProgramName, common::GetExeVersion().version, &messages);
    paths.SetPerUser(true);
    // The lambda holds `paths` by reference, so the folder it gives is only good while ProgramMain
    // is still running.
    common::ui::SetCtxDataFolder([&paths] { return std::filesystem::path(paths.CurrentPath()); });
    common::TVekApp vekApp;

    // The arguments start at argv[1]; the program's own path comes from Qt in `place` instead.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    const StartPlace place{QCoreApplication::applicationDirPath().toStdString(),
                           QCoreApplication::applicationFilePath().toStdString()};
    const common::AppRecord record = ChooseStartRecord(store, args, place, &messages);
    // Properties, in the session manager and alone: the session properties dialog with
    // vekConfig's pages.
    const std::unique_ptr<platform::SecretStore> secrets = platform::MakeDesktopSecretStore();
    // The opener keeps `messages`, the settings object and `secrets`, so it is registered only
    // after all three exist.
    RegisterPropertiesOpener(store, messages, &session::Ini(), secrets.get(),
                             QCoreApplication::applicationDirPath().toStdString());
    // It is declared after `secrets` and `store`, so it is destroyed first on every return. The
    // registered opener is cleared before the objects it refers to go away.
    struct UnregisterOpener {
        ~UnregisterOpener() { session_manager::RegisterSessionPropertiesOpener({}); }
    } const unregisterOpener;

    StartView view = WhatToOpen(record);
    // The properties-alone start opens only the dialog and never enters the application's own
    // event loop, so its return code is always 0.
    if (view == StartView::PropertiesAlone) {
        const std::string session = common::FieldText(record.SessionName);
        // A zero-delay timer can only fire inside an event loop. The one the dialog opening runs
        // is the first, so the active modal widget at that moment is the one handed to the driver.
        if (driver)
            QTimer::singleShot(0, &app, [driver] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    driver->Opened(*dialog);
            });
        session_manager::OpenSessionProperties(nullptr, record, session);
        session::StopSettings();
        common::CleanUpMailAttachmentsAtExit();
        return 0;
    }
    // The window is owned by this unique_ptr until the function returns; `exec` runs until it
    // closes.
    const auto window = ShowSessionManagerAt(record, view, store, messages, secrets.get());
    if (driver)
        QTimer::singleShot(0, window.get(), [driver, &window] { driver->Opened(*window); });
    const int code = QApplication::exec();
    session::StopSettings();
    // A mail program may still be reading an attachment handed to it; it goes when we do.
    common::CleanUpMailAttachmentsAtExit();
    return code;
}

} // namespace vek::vekconfig::ui
