// The programs' pictures and animations: one Qt resource bundle, vekimg.rcc, kept beside the
// executables and registered by its absolute path, so no search path is involved and no code is
// loaded. Pictures and animations are asked for by name (IDB_16_USER, AVI_PRINT_PROGRESS, ...).
#pragma once

#include "common/window/message_service.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <memory>
#include <stdexcept>
#include <string_view>

class QMovie;

namespace vek::common::ui {

inline constexpr const char* kImageLibraryFile = "vekimg.rcc";

// A bundle that cannot be registered. The text is the system's reason, such as "No such file or
// directory", or a short one of ours when the file is there but is no resource bundle.
class ImageLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Registers vekimg.rcc from the folder of the running program (QCoreApplication must exist).
void LoadImageLibrary();
// Registers the bundle at `file`, an absolute path. A bundle registered before is released first.
void LoadImageLibrary(const QString& file);
// Releases the bundle; nothing when none is registered.
void UnloadImageLibrary();
bool ImageLibraryLoaded();

// Keeps the bundle registered for its lifetime: the programs' start-up holds one, so the bundle
// is released when the program ends.
class ImageLibHandle {
public:
    ImageLibHandle() { LoadImageLibrary(); }
    explicit ImageLibHandle(const QString& file) { LoadImageLibrary(file); }
    ~ImageLibHandle() { UnloadImageLibrary(); }
    ImageLibHandle(const ImageLibHandle&) = delete;
    ImageLibHandle& operator=(const ImageLibHandle&) = delete;
};

// The programs' start-up: registers the bundle (from the programs' folder when `file` is empty)
// and gives the handle that keeps it. When that fails the reason goes to an error box captioned
// with the program's name and to standard error, and the result is null: the program then ends
// before any window opens.
std::unique_ptr<ImageLibHandle> LoadImageLibraryOrReport(MessageService& messages,
                                                         const QString& file = {});

// Resource paths of a picture and of an animation in the bundle.
QString PicturePath(std::string_view name);
QString AnimationPath(std::string_view name);

// The picture of that name; a null pixmap when the bundle has none.
QPixmap LoadPicture(std::string_view name);
// The suite's mark at 16 and 32 pixels, the programs' window icon; null without the bundle.
QIcon ProgramIcon();
// The animation of that name, ready to play; null when the bundle has none.
std::unique_ptr<QMovie> LoadAnimation(std::string_view name);

} // namespace vek::common::ui
