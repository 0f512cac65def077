// VekXfr: start-up in the order the setup programs of the sibling products rely on (installer
// mutex first), then the per-user folder, the control-state store and the main window.
#include "common/bridge/qt_text.h"
#include "common/window/component_ctx.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/qt_message_service.h"
#include "platform/files/version_record.h"
#include "platform/process/named_mutex.h"
#include "platform/secrets/wipe.h"
#include "xfr/app_path_engine.h"
#include "xfr/installer_mutex.h"
#include "xfr/program_version.h"
#include "xfr/transport/curl_ftp_session.h"
#include "xfr/ui/about_box.h"
#include "xfr/ui/main_window.h"
#include "xfr/xfr_settings.h"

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
    const auto record = vek::platform::ReadOwnVersionRecord();
    if (!record)
        return {};
    const auto w = record->FileVersionWords();
    return {true, w[0], w[1], w[2], w[3]};
}

std::vector<std::string> FilesBesideProgram()
{
    std::vector<std::string> names;
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.push_back(vek::common::ToStdString(name));
    return names;
}

// The FileVersion text of a sibling product's executable, read from its file without running it.
std::optional<std::string> SiblingFileVersion(const std::string& fileName)
{
    const std::filesystem::path dir =
        vek::common::ToStdString(QCoreApplication::applicationDirPath());
    const auto record = vek::platform::ReadVersionRecordFromFile(dir / fileName);
    if (!record)
        return std::nullopt;
    return record->file_version;
}

// The user's settings store, or none when it cannot be opened (nothing is then kept).
std::optional<vek::platform::RegistryStore> OpenSettingsStore()
{
    try {
        return vek::platform::RegistryStore::OpenUser();
    } catch (const vek::platform::RegistryError&) {
        return std::nullopt;
    }
}

} // namespace

int main(int argc, char** argv)
{
    vek::platform::DisableCoreDumps(); // it holds the FTP password
    QApplication app(argc, argv);
    vek::common::ui::QtMessageService messages;
    std::vector<std::string> args;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        args.push_back(vek::common::ToStdString(a));
    const ProgramVersion version = OwnVersion();

    std::unique_ptr<vek::platform::NamedMutex> mutex;
    try {
        mutex = std::make_unique<vek::platform::NamedMutex>(
            InstallerMutexName(FilesBesideProgram(), SiblingFileVersion),
            vek::common::ToStdString(
                QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
    } catch (const std::system_error& e) {
        vek::common::ShowMessage(messages, vek::common::MessageIcon::Error,
                                 e.code().message() + ": " + e.what());
        return 1;
    }

    // The title names the program to the desktop; as a display name Qt would append it to every
    // window caption.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvalent-vekxfr"));
    // The suite's mark as the window icon, from the picture bundle beside the program; the
    // program needs no other picture, so it runs without the bundle too.
    try {
        vek::common::ui::LoadImageLibrary();
        QApplication::setWindowIcon(vek::common::ui::ProgramIcon());
    } catch (const vek::common::ui::ImageLibraryError&) {
    }
    const AppPaths paths = ResolveAppPaths(
        args,
        vek::common::ToStdString(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)),
        vek::common::ToStdString(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
        version.VersionText(), messages);
    if (paths.terminate)
        return 1;

    // Without its folder the state is read from nowhere and not saved.
    const std::filesystem::path ctxFile = paths.appLocalPath / vek::common::kComponentCtxFile;
    vek::platform::IniDocument ini =
        paths.folderReady ? vek::common::LoadComponentCtx(ctxFile) : vek::platform::IniDocument();
    vek::common::ComponentCtx ctx(ini);
    const std::optional<vek::platform::RegistryStore> settings = OpenSettingsStore();
    const vek::platform::RegistryStore* store = settings ? &*settings : nullptr;
    const FtpSettings ftpSettings = ReadFtpSettings(store);
    CurlFtpSession ftp(ftpSettings.options);
    TFormSplash::Configure(version, {});

    std::error_code ec;
    int rc = 0;
    {
        TFormMain window({ftp, store, ftpSettings, messages, ctx, version,
                          SetupFolder(args, std::filesystem::current_path(ec))});
        window.show();
        rc = QApplication::exec();
    }
    if (paths.folderReady)
        vek::common::SaveComponentCtx(ctxFile, ini);
    TFormSplash::ReleaseInstance();
    return rc;
}
