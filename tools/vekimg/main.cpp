// vekimg_render: draws every picture and animation of the manifest into a folder and writes the
// Qt resource list that rcc packs into the bundle.
//   vekimg_render <manifest> <asset folder> <output folder> [--sheet <png>]
#include "tools/vekimg/composer.h"
#include "tools/vekimg/contact_sheet.h"
#include "tools/vekimg/gif_encoder.h"
#include "tools/vekimg/manifest.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <cstdio>

namespace {

using namespace vek::tools::vekimg;

// A source the SVG module only half understands would draw wrongly without notice: fail instead.
QString g_svg_warning;
// Warnings and errors from the qt.svg categories are kept, the last one winning, for
// CheckSvgWarnings; all other non-debug, non-info messages go to stderr; debug and info messages
// are dropped.
void CatchSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg &&
        QByteArray(context.category).startsWith("qt.svg"))
        g_svg_warning = text;
    else if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Called after each entry is rendered, so a stored warning fails the run naming that entry, and
// the exception ends Run.
void CheckSvgWarnings(const QString& name)
{
    if (!g_svg_warning.isEmpty())
        throw ManifestError(QStringLiteral("%1: %2").arg(name, g_svg_warning).toStdString());
}

void Write(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file at
    // that path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ManifestError(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

// Encodes to PNG in memory, for Write and for the resource list.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw ManifestError("PNG encoding failed");
    return bytes;
}

// A wrong argument list returns 2; ManifestError and GifError propagate to main, which returns 1.
int Run(const QStringList& args)
{
    if (args.size() != 4 && !(args.size() == 6 && args[4] == QLatin1String("--sheet"))) {
        std::fprintf(
            stderr,
            "usage: vekimg_render <manifest> <asset folder> <output folder> [--sheet <png>]\n");
        return 2;
    }
    QFile manifest_file(args[1]);
    if (!manifest_file.open(QIODevice::ReadOnly))
        throw ManifestError(QStringLiteral("cannot read %1: %2")
                                .arg(args[1], manifest_file.errorString())
                                .toStdString());
    // The whole manifest is parsed before the output folder is created or written, so a parse
    // error writes nothing.
    const Manifest manifest = ParseManifest(QString::fromUtf8(manifest_file.readAll()));
    const QDir out(args[3]);
    if (!out.mkpath(QStringLiteral(".")))
        throw ManifestError(QStringLiteral("cannot create %1").arg(args[3]).toStdString());

    Composer composer{QDir(args[2])};
    QString qrc =
        QStringLiteral("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/vekimg\">\n");
    std::vector<SheetEntry> sheet;
    // Each written file is also listed in the resource list by its name relative to the output
    // folder.
    const auto add = [&](const QString& file, const QByteArray& bytes) {
        Write(out.filePath(file), bytes);
        qrc += QStringLiteral("  <file>%1</file>\n").arg(file);
    };
    for (const Picture& picture : manifest.pictures) {
        const QImage image = composer.RenderPicture(picture);
        CheckSvgWarnings(picture.name);
        add(picture.name + QStringLiteral(".png"), Png(image));
        sheet.push_back({picture.name, image, {}});
        // Grey twins are made from the picture just rendered; the parser only accepts a grey whose
        // source is an earlier picture, so each one matches exactly one picture here.
        for (const GreyTwin& grey : manifest.greys) {
            if (grey.source != picture.name)
                continue;
            const QImage twin = GreyTwinOf(image);
            add(grey.name + QStringLiteral(".png"), Png(twin));
            sheet.push_back({grey.name, twin, {}});
        }
    }
    for (const Animation& animation : manifest.animations) {
        GifOptions options;
        options.delay_ms = animation.delay_ms;
        // EncodeGif throws GifError, a std::invalid_argument, which main catches with the other
        // exceptions.
        const QByteArray gif = EncodeGif(composer.RenderAnimation(animation), options);
        CheckSvgWarnings(animation.name);
        add(animation.name + QStringLiteral(".gif"), gif);
        sheet.push_back({animation.name, {}, gif});
    }
    qrc += QStringLiteral("</qresource>\n</RCC>\n");
    Write(out.filePath(QStringLiteral("vekimg.qrc")), qrc.toUtf8());
    // The argument check allows six arguments only when the fifth is --sheet.
    if (args.size() == 6)
        Write(args[5], Png(ContactSheet(sheet)));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The handler is installed before QGuiApplication is built, so messages sent during start-up
    // take the same route.
    qInstallMessageHandler(CatchSvgWarnings);
    QGuiApplication app(argc, argv);
    try {
        return Run(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vekimg_render: %s\n", e.what());
        return 1;
    }
}
