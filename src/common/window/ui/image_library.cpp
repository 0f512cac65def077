// Registration of the picture bundle; see image_library.h.
#include "common/window/ui/image_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QResource>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vek::common::ui {
namespace {

// The path of the registered bundle is kept in a function-local static. Empty means none is
// registered, and ImageLibraryLoaded and UnloadImageLibrary both go by it.
QString& RegisteredFile()
{
    static QString file;
    return file;
}

QString FromName(std::string_view name)
{
    // The explicit size is passed because a string_view need not end in a NUL.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The system's reason why `file` cannot be read, or an empty text when it can.
QString OpenFailure(const QString& file)
{
    const QByteArray native = QFile::encodeName(file);
    // The file is opened read-only only to learn the errno reason, then closed at once. O_CLOEXEC
    // keeps the descriptor from being inherited by a child process started in between.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}

} // namespace

void LoadImageLibrary()
{
    LoadImageLibrary(QDir(QCoreApplication::applicationDirPath()).filePath(kImageLibraryFile));
}

void LoadImageLibrary(const QString& file)
{
    // The old bundle is released first, so a failure below leaves no bundle registered, never the
    // old one.
    UnloadImageLibrary();
    if (const QString failure = OpenFailure(file); !failure.isEmpty())
        throw ImageLibraryError(failure.toStdString());
    // The bundle is registered under the root "/", so its names appear under ":/", which is where
    // PicturePath and AnimationPath look.
    if (!QResource::registerResource(file, QStringLiteral("/")))
        throw ImageLibraryError("The picture bundle " + file.toStdString() +
                                " is damaged or of another kind.");
    // The path is recorded only after registration succeeded.
    RegisteredFile() = file;
    // Released when the process ends, whoever registered it and however: made after Qt's list of
    // registered bundles, so it goes before that list does.
    static const struct ReleaseAtExit {
        ~ReleaseAtExit() { UnloadImageLibrary(); }
    } releaseAtExit;
}

std::unique_ptr<ImageLibHandle> LoadImageLibraryOrReport(MessageService& messages,
                                                         const QString& file)
{
    // Only ImageLibraryError is caught; any other exception passes through to the caller.
    try {
        return file.isEmpty() ? std::make_unique<ImageLibHandle>()
                              : std::make_unique<ImageLibHandle>(file);
    } catch (const ImageLibraryError& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), e.what());
        messages.Show(QCoreApplication::applicationName().toStdString(), e.what(),
                      MessageIcon::Error, MessageButtons::Ok);
        return nullptr;
    }
}

void UnloadImageLibrary()
{
    QString& file = RegisteredFile();
    if (file.isEmpty())
        return;
    // The bundle is unregistered with the same file and root it was registered with.
    QResource::unregisterResource(file, QStringLiteral("/"));
    file.clear();
}

bool ImageLibraryLoaded()
{
    return !RegisteredFile().isEmpty();
}

QString PicturePath(std::string_view name)
{
    return QStringLiteral(":/vekimg/") + FromName(name) + QStringLiteral(".png");
}

QString AnimationPath(std::string_view name)
{
    return QStringLiteral(":/vekimg/") + FromName(name) + QStringLiteral(".gif");
}

QPixmap LoadPicture(std::string_view name)
{
    return QPixmap(PicturePath(name));
}

QIcon ProgramIcon()
{
    QIcon icon;
    // A size the bundle lacks is skipped, so the icon may end up with one pixmap or none.
    for (const char* name : {"IDB_16_VEK_APP", "IDB_32_VEK_APP"})
        if (const QPixmap picture = LoadPicture(name); !picture.isNull())
            icon.addPixmap(picture);
    return icon;
}

std::unique_ptr<QMovie> LoadAnimation(std::string_view name)
{
    const QString path = AnimationPath(name);
    // The existence check returns null for an unknown name before any QMovie is made; isValid then
    // rejects data QMovie cannot read.
    if (!QFile::exists(path))
        return nullptr;
    auto movie = std::make_unique<QMovie>(path);
    if (!movie->isValid())
        return nullptr;
    return movie;
}

} // namespace vek::common::ui
