// Manifest parser; see manifest.h.
#include "tools/vekimg/manifest.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace vek::tools::vekimg {
namespace {

// Limits both picture sides and every coordinate, since Number uses it too.
constexpr int kMaxPictureSide = 1024;
constexpr int kMaxFrames = 256;

[[noreturn]] void Fail(int line, const QString& what)
{
    throw ManifestError(QStringLiteral("manifest line %1: %2").arg(line).arg(what).toStdString());
}

double Number(const QString& text, int line)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < -kMaxPictureSide || value > kMaxPictureSide)
        Fail(line, QStringLiteral("\"%1\" is no number in range").arg(text));
    return value;
}

int Whole(const QString& text, int lo, int hi, int line)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lo || value > hi)
        Fail(
            line,
            QStringLiteral("\"%1\" is not a whole number from %2 to %3").arg(text).arg(lo).arg(hi));
    return value;
}

std::vector<double> Numbers(const QString& text, std::size_t min, std::size_t max, int line)
{
    // Fields are split on whitespace first, so number lists carry no spaces; an empty part such as
    // in "1,,2" fails as no number.
    const QStringList parts = text.split(QLatin1Char(','));
    if (std::size_t(parts.size()) < min || std::size_t(parts.size()) > max)
        Fail(line, QStringLiteral("\"%1\" needs %2 to %3 numbers").arg(text).arg(min).arg(max));
    std::vector<double> values;
    for (const QString& p : parts)
        values.push_back(Number(p, line));
    return values;
}

QSize Size(const QString& text, int line)
{
    // Only a lower-case x separates the sides: "16x16" gives 16 by 16 and "16X16" fails.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        Fail(line, QStringLiteral("\"%1\" is no size such as 16x16").arg(text));
    return {Whole(parts[0], 1, kMaxPictureSide, line), Whole(parts[1], 1, kMaxPictureSide, line)};
}

// One set serves pictures, greys and animations, so no two entries of any kind may share a name.
QString Name(const QString& text, QSet<QString>& seen, int line)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    if (!valid.match(text).hasMatch())
        Fail(line, QStringLiteral("\"%1\" is no picture name").arg(text));
    if (seen.contains(text))
        Fail(line, QStringLiteral("%1 is listed twice").arg(text));
    seen.insert(text);
    return text;
}

// Only bare file names: the renderer reads sources from the asset folder and nowhere else.
QString File(const QString& text, int line)
{
    // Only lower-case letters, digits, underscores and hyphens before ".svg" are allowed, so no
    // slash or leading dot can get in.
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9][a-z0-9_-]*\\.svg$"));
    if (!valid.match(text).hasMatch())
        Fail(line, QStringLiteral("\"%1\" is no SVG file name of the asset folder").arg(text));
    return text;
}

// The form is "+file.svg@x,y,w,h"; the plus marks a badge, and without "@" left(-1) keeps the
// whole text and the rect keeps its default.
Layer ParseLayer(QString text, int line)
{
    Layer layer;
    if (text.startsWith(QLatin1Char('+'))) {
        layer.badge = true;
        text.remove(0, 1);
    }
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    layer.file = File(text.left(at), line);
    if (at >= 0) {
        const auto r = Numbers(text.mid(at + 1), 4, 4, line);
        if (r[2] <= 0 || r[3] <= 0)
            Fail(line, QStringLiteral("an empty place for %1").arg(layer.file));
        layer.rect = QRectF(r[0], r[1], r[2], r[3]);
    }
    return layer;
}

// The form is "frame:x,y[,rotation[,opacity[,scale]]]"; omitted values keep Key's defaults, and a
// colon at 0 or missing fails.
Key ParseKey(const QString& text, int frames, int line)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        Fail(line, QStringLiteral("\"%1\" is no key such as 5:40,30").arg(text));
    Key key;
    // Key frames must lie within the animation, from 0 to frames - 1.
    key.frame = Whole(text.left(colon), 0, frames - 1, line);
    const auto v = Numbers(text.mid(colon + 1), 2, 5, line);
    key.centre = {v[0], v[1]};
    if (v.size() > 2)
        key.rotation = v[2];
    if (v.size() > 3) {
        if (v[3] < 0 || v[3] > 1)
            Fail(line, QStringLiteral("opacity %1 is not from 0 to 1").arg(v[3]));
        key.opacity = v[3];
    }
    if (v.size() > 4) {
        if (v[4] <= 0)
            Fail(line, QStringLiteral("scale %1 is not positive").arg(v[4]));
        key.scale = v[4];
    }
    return key;
}

void NeedFields(const QStringList& f, qsizetype min, int line)
{
    if (f.size() < min)
        Fail(line, QStringLiteral("%1 needs at least %2 fields").arg(f.front()).arg(min - 1));
}

} // namespace

Manifest ParseManifest(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    Manifest manifest;
    QSet<QString> names;
    QSet<QString> pictures;
    // Points into manifest.animations; it stays valid because an "animation" line while one is
    // open fails, so nothing is pushed to that vector meanwhile.
    Animation* open = nullptr;
    int open_line = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int line = int(i + 1);
        QString body = lines[i];
        // Everything from "#" to the end of the line is ignored.
        if (const qsizetype hash = body.indexOf(QLatin1Char('#')); hash >= 0)
            body.truncate(hash);
        const QStringList f = body.split(space, Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        const QString& word = f.front();
        if (open) {
            if (word == QLatin1String("end")) {
                if (open->sprites.empty())
                    Fail(line, QStringLiteral("%1 has no layers").arg(open->name));
                open = nullptr;
            } else if (word == QLatin1String("still")) {
                NeedFields(f, 2, line);
                // Each field after "still" becomes a layer with no keys.
                for (qsizetype l = 1; l < f.size(); ++l)
                    open->sprites.push_back({ParseLayer(f[l], line), {}});
            } else if (word == QLatin1String("sprite")) {
                NeedFields(f, 4, line);
                Sprite sprite;
                sprite.layer.file = File(f[1], line);
                // A sprite's rect is its size placed at the origin.
                sprite.layer.rect = QRectF(QPointF(), QSizeF(Size(f[2], line)));
                for (qsizetype k = 3; k < f.size(); ++k) {
                    sprite.keys.push_back(ParseKey(f[k], open->frames, line));
                    // Key frames must rise strictly, which gives every span in KeyAt a positive
                    // length.
                    if (sprite.keys.size() > 1 &&
                        sprite.keys.back().frame <= sprite.keys[sprite.keys.size() - 2].frame)
                        Fail(line, QStringLiteral("key frames must rise"));
                }
                open->sprites.push_back(std::move(sprite));
            } else {
                Fail(line,
                     QStringLiteral("\"%1\" inside an animation (still, sprite or end)").arg(word));
            }
        } else if (word == QLatin1String("picture")) {
            // Four fields means at least one layer.
            NeedFields(f, 4, line);
            Picture picture{Name(f[1], names, line), Size(f[2], line), {}};
            for (qsizetype l = 3; l < f.size(); ++l)
                picture.layers.push_back(ParseLayer(f[l], line));
            pictures.insert(picture.name);
            manifest.pictures.push_back(std::move(picture));
        } else if (word == QLatin1String("grey")) {
            if (f.size() != 3)
                Fail(line, QStringLiteral("grey needs a name and the picture it is the twin of"));
            GreyTwin grey{Name(f[1], names, line), f[2]};
            // The source is not checked as a name, but it must be a picture listed earlier, so a
            // grey cannot point to a later picture or to another grey.
            if (!pictures.contains(grey.source))
                Fail(line, QStringLiteral("%1 is no picture listed before").arg(grey.source));
            manifest.greys.push_back(std::move(grey));
        } else if (word == QLatin1String("animation")) {
            if (f.size() != 5)
                Fail(line,
                     QStringLiteral("animation needs a name, a size, a frame count and a delay"));
            Animation animation{Name(f[1], names, line),
                                Size(f[2], line),
                                Whole(f[3], 1, kMaxFrames, line),
                                Whole(f[4], 10, 10000, line),
                                {}};
            manifest.animations.push_back(std::move(animation));
            open = &manifest.animations.back();
            open_line = line;
        } else {
            Fail(line, QStringLiteral("unknown entry \"%1\"").arg(word));
        }
    }
    // An animation with no end line is reported at the line that opened it.
    if (open)
        Fail(open_line, QStringLiteral("%1 has no end line").arg(open->name));
    return manifest;
}

// Outside the first to last key frame there is no key; between keys every value is linear, so keys
// at frame 0 (x 0) and frame 10 (x 40) give x 20 at frame 5.
bool KeyAt(const std::vector<Key>& keys, int frame, Key& out)
{
    if (keys.empty() || frame < keys.front().frame || frame > keys.back().frame)
        return false;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        // At a frame equal to a later key, that span is taken with t = 1, which gives that key's
        // values.
        if (frame > b.frame)
            continue;
        const double t = double(frame - a.frame) / double(b.frame - a.frame);
        const auto mix = [t](double x, double y) { return x + (y - x) * t; };
        out.frame = frame;
        out.centre = {mix(a.centre.x(), b.centre.x()), mix(a.centre.y(), b.centre.y())};
        out.rotation = mix(a.rotation, b.rotation);
        out.opacity = mix(a.opacity, b.opacity);
        out.scale = mix(a.scale, b.scale);
        return true;
    }
    // Reached only with a single key, whose frame the range check has made equal to `frame`.
    out = keys.back();
    return true;
}

} // namespace vek::tools::vekimg
