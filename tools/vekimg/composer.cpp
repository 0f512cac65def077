// Picture and animation drawing; see composer.h.
#include "tools/vekimg/composer.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace vek::tools::vekimg {
namespace {

QImage Blank(QSize size)
{
    // Premultiplied ARGB, cleared to transparent, is what every canvas, badge and mask starts
    // from.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Coverage of `badge` grown by `radius` pixels: the gap cut into the layers below it.
QImage GrownMask(const QImage& badge, int radius)
{
    // Each output alpha is the largest badge alpha within the disc dx² + dy² ≤ r² + 1. The +1
    // rounds the disc out: r = 1 admits all nine pixels of the 3×3 square. The work is width ×
    // height × (2r + 1)² reads.
    QImage mask = Blank(badge.size());
    for (int y = 0; y < badge.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < badge.width(); ++x) {
            int alpha = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= badge.height())
                    continue;
                const auto* in = reinterpret_cast<const QRgb*>(badge.constScanLine(yy));
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int xx = x + dx;
                    if (xx >= 0 && xx < badge.width() && dx * dx + dy * dy <= radius * radius + 1)
                        alpha = std::max(alpha, qAlpha(in[xx]));
                }
            }
            // Black with the found alpha; the mask keeps its alpha channel only, as DestinationOut
            // uses.
            out[x] = qRgba(0, 0, 0, alpha) & 0xFF000000u;
        }
    }
    return mask;
}

} // namespace

Composer::Composer(QDir assets) : assets_(std::move(assets)) {}
Composer::~Composer() = default;

// One renderer per file name, built on first request and reused on every later one. An SVG that
// cannot be parsed throws ManifestError naming the path.
QSvgRenderer& Composer::Source(const QString& file)
{
    auto& slot = sources_[file];
    if (!slot) {
        const QString path = assets_.filePath(file);
        slot = std::make_unique<QSvgRenderer>(path);
        if (!slot->isValid())
            throw ManifestError(QStringLiteral("%1 cannot be read as SVG").arg(path).toStdString());
    }
    return *slot;
}

void Composer::DrawLayer(QImage& canvas, const Layer& layer)
{
    // An empty rect fills the whole canvas.
    const QRectF place = layer.rect.isEmpty() ? QRectF(canvas.rect()) : layer.rect;
    if (!layer.badge) {
        QPainter p(&canvas);
        Source(layer.file).render(&p, place);
        return;
    }
    // A badge is drawn on its own first so its coverage is known. The grown mask then erases a
    // ring from the layers below through DestinationOut, and the badge is drawn into the gap. The
    // radius is a sixteenth of the canvas width, at least 1: 64 px gives 4, and 12 px gives 1.
    QImage badge = Blank(canvas.size());
    {
        QPainter p(&badge);
        Source(layer.file).render(&p, place);
    }
    // The badge painter's scope has closed, so the badge is complete before it is read.
    QPainter p(&canvas);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.drawImage(0, 0, GrownMask(badge, std::max(1, canvas.width() / 16)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(0, 0, badge);
}

QImage Composer::RenderPicture(const Picture& picture)
{
    QImage canvas = Blank(picture.size);
    for (const Layer& layer : picture.layers)
        DrawLayer(canvas, layer);
    // Drawing stays premultiplied, and callers get plain ARGB32.
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

std::vector<QImage> Composer::RenderAnimation(const Animation& animation)
{
    std::vector<QImage> frames;
    // Every frame starts blank and draws sprites in list order. A sprite without keys is drawn as
    // a fixed layer in each frame, and one with no key at frame f or no opacity is skipped.
    for (int f = 0; f < animation.frames; ++f) {
        QImage canvas = Blank(animation.size);
        for (const Sprite& sprite : animation.sprites) {
            if (sprite.keys.empty()) {
                DrawLayer(canvas, sprite.layer);
                continue;
            }
            Key key;
            if (!KeyAt(sprite.keys, f, key) || key.opacity <= 0)
                continue;
            // A new painter per sprite keeps opacity and transform from carrying over to the next
            // one.
            QPainter p(&canvas);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setOpacity(key.opacity);
            // Steps apply in order: move the origin to the centre, rotate in degrees, then scale.
            // The rect below is centred on the origin, so the sprite turns and grows about its
            // centre, and layer.rect supplies only its size.
            p.translate(key.centre);
            p.rotate(key.rotation);
            p.scale(key.scale, key.scale);
            const QSizeF size = sprite.layer.rect.size();
            Source(sprite.layer.file)
                .render(&p, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
        }
        frames.push_back(canvas.convertToFormat(QImage::Format_ARGB32));
    }
    return frames;
}

QImage GreyTwinOf(const QImage& picture)
{
    // Converting to ARGB32 first keeps colours unpremultiplied, so the grey is taken from true
    // colour.
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb c = row[x];
            const double luma = 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
            // Lifted towards white so the idle button reads as quieter than the hot one.
            const int v = std::clamp(int(std::lround(luma + (255.0 - luma) * 0.3)), 0, 255);
            row[x] = qRgba(v, v, v, qAlpha(c));
        }
    }
    return grey;
}

} // namespace vek::tools::vekimg
