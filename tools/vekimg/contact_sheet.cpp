// Proof sheet drawing; see contact_sheet.h.
#include "tools/vekimg/contact_sheet.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace vek::tools::vekimg {
namespace {

// Pictures wrap to a new row as soon as the next cell would reach past this width.
constexpr int kWidth = 1400;
constexpr int kMargin = 8;
constexpr int kFramesShown = 5;

// Frames are read until the reader returns a null image, so data that does not decode gives an
// empty list and the sheet shows only the entry's name.
std::vector<QImage> Decode(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    for (QImage f = reader.read(); !f.isNull(); f = reader.read())
        frames.push_back(f);
    return frames;
}

} // namespace

QImage ContactSheet(const std::vector<SheetEntry>& entries)
{
    // Pictures flow left to right in cells; animations take one row each.
    struct Placed {
        QPoint at;
        const SheetEntry* entry;
    };
    std::vector<Placed> placed;
    int x = kMargin, y = kMargin, row_height = 0;
    for (const SheetEntry& e : entries) {
        if (!e.picture.isNull()) {
            const QSize big = e.picture.size() * 4;
            // The cell holds the 4x copy and the 1x copy side by side with three margins, and is
            // at least 150 wide; a 16x16 picture needs 64 + 16 + 24 = 104, so it gets 150.
            const int w = std::max(big.width() + e.picture.width() + 3 * kMargin, 150);
            // The height is the 4x height plus two margins plus 14 for the name line: 64 + 16 + 14
            // = 94 for a 16x16 picture.
            const int h = big.height() + 2 * kMargin + 14;
            if (x + w > kWidth) {
                x = kMargin;
                y += row_height;
                row_height = 0;
            }
            placed.push_back({{x, y}, &e});
            x += w;
            row_height = std::max(row_height, h);
        }
    }
    // This closes the last picture row, which the loop above never adds to y.
    y += row_height + kMargin;
    const int animations_top = y;
    int count = 0;
    for (const SheetEntry& e : entries)
        count += e.picture.isNull() ? 1 : 0;
    // Each animation row is a fixed 86 pixels: the name line, then frames drawn from y + 16.
    QImage sheet(kWidth, animations_top + count * 86 + kMargin, QImage::Format_ARGB32);
    sheet.fill(QColor(0xEF, 0xEF, 0xEF));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (const Placed& pl : placed) {
        const QImage& pic = pl.entry->picture;
        p.drawImage(QRect(pl.at + QPoint(kMargin, kMargin), pic.size() * 4), pic);
        p.drawImage(pl.at + QPoint(2 * kMargin + pic.width() * 4, kMargin), pic);
        p.setPen(Qt::black);
        p.drawText(pl.at + QPoint(kMargin, 2 * kMargin + pic.height() * 4 + 8), pl.entry->name);
    }
    y = animations_top;
    for (const SheetEntry& e : entries) {
        if (!e.picture.isNull())
            continue;
        p.drawText(QPoint(kMargin, y + 10), e.name);
        const std::vector<QImage> frames = Decode(e.animation);
        int fx = kMargin;
        for (int i = 0; i < kFramesShown && !frames.empty(); ++i) {
            // The shown frames are spread evenly as i * n / 5: 12 frames give 0, 2, 4, 7 and 9,
            // and with fewer than five frames some repeat, so 3 frames give 0, 0, 1, 1 and 2.
            const QImage& f = frames[std::size_t(i) * frames.size() / kFramesShown];
            p.drawImage(fx, y + 16, f);
            fx += f.width() + 4;
        }
        y += 86;
    }
    return sheet;
}

} // namespace vek::tools::vekimg
