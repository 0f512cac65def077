// VekXfr: start-up in the order the setup programs of the sibling products rely on (installer
// mutex first), then the per-user folder, the control-state store and the main window.
#include "about_box.h"
#include "app_path_engine.h"
#include "component_ctx.h"
#include "context_store.h"
#include "curl_ftp_session.h"
#include "installer_mutex.h"
#include "main_window.h"
#include "program_version.h"
#include "qt_message_service.h"
#include "xfr_settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

using namespace vek::xfr;

namespace {

ProgramVersion OwnVersion()
{
    return {true, VEKXFR_VERSION_MAJOR, VEKXFR_VERSION_MINOR, VEKXFR_VERSION_PATCH,
            VEKXFR_VERSION_BUILD};
}

std::vector<std::string> FilesBesideProgram()
{
    std::vector<std::string> names;
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.push_back(name.toStdString());
    return names;
}

// The file version of a sibling product's executable; none can be read yet, so no sibling names
// the mutex and it stays unnamed.
std::optional<std::string> SiblingFileVersion(const std::string&)
{
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtMessageService messages;
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        args.push_back(a.toStdString());
    const ProgramVersion version = OwnVersion();

    std::unique_ptr<InstallerMutex> mutex;
    try {
        mutex = std::make_unique<InstallerMutex>(
            InstallerMutexName(FilesBesideProgram(), SiblingFileVersion),
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString());
    } catch (const std::system_error& e) {
        messages.show(MessageKind::Error, e.code().message() + ": " + e.what());
        return 1;
    }

    // The title names the program to the desktop; as a display name Qt would append it to every
    // window caption.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    const AppPaths paths = ResolveAppPaths(
        args, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString(),
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString(),
        version.versionText());
    if (!paths.fatalMessage.empty()) {
        messages.show(MessageKind::Error, paths.fatalMessage);
        return 1;
    }
    if (!paths.warning.empty())
        messages.show(MessageKind::Error, paths.warning);

    MemoryIniStore ini;
    ComponentCtx ctx(ini);
    MemoryContextStore store;
    const FtpOptions options = ReadFtpOptions(store);
    CurlFtpSession ftp(options);
    AboutBox::Configure(version, {});

    std::error_code ec;
    int rc = 0;
    {
        MainWindow window({ftp, store, options.tls, messages, ctx, version,
                           SetupFolder(args, std::filesystem::current_path(ec))});
        window.show();
        rc = QApplication::exec();
    }
    AboutBox::ReleaseInstance();
    return rc;
}
