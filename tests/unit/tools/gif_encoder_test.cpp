// The bundle's GIF writer read back by Qt's own decoder: frames, delay, loop, colours and
// transparency, palettes of more than 256 colours, LZW tables that fill up, and the edge sizes.
#include "tools/vekimg/gif_encoder.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace vek::tools::vekimg;

struct Decoded {
    std::vector<QImage> frames;
    int loops = 0;
    int delay = 0;
};

// Reads frames until the reader returns a null image and converts each one to ARGB32 so its pixels
// compare with the source. delay keeps the last frame's value, and loopCount is read only after
// every frame.
Decoded Decode(const QByteArray& gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    Decoded d;
    for (QImage f = reader.read(); !f.isNull(); f = reader.read()) {
        d.frames.push_back(f.convertToFormat(QImage::Format_ARGB32));
        d.delay = reader.nextImageDelay();
    }
    d.loops = reader.loopCount();
    return d;
}

QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The largest difference among red, green and blue; alpha is ignored.
int ChannelError(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(GifEncoder, FramesColoursAndTransparencySurviveARoundTrip)
{
    const QRgb matte = qRgb(239, 239, 239);
    std::vector<QImage> frames;
    for (int f = 0; f < 3; ++f) {
        QImage image = Filled({7, 5}, qRgba(0, 0, 0, 0));
        image.setPixel(f, 0, qRgb(200, 30, 40)); // moves from frame to frame
        image.setPixel(3, 2, qRgb(10, 120, 250));
        image.setPixel(6, 4, qRgba(0, 0, 0, 128));  // half covered: blended onto the matte
        image.setPixel(5, 4, qRgba(255, 0, 0, 40)); // barely covered: transparent
        frames.push_back(image);
    }
    GifOptions options;
    options.delay_ms = 70;
    options.matte = matte;
    const Decoded d = Decode(EncodeGif(frames, options));
    ASSERT_EQ(d.frames.size(), 3u);
    // Default options give the loop count that Qt reports as -1.
    EXPECT_EQ(d.loops, -1);
    EXPECT_EQ(d.delay, 70);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const QImage& image = d.frames[std::size_t(f)];
        ASSERT_EQ(image.size(), QSize(7, 5));
        EXPECT_EQ(image.pixel(f, 0), qRgb(200, 30, 40));
        EXPECT_EQ(image.pixel(3, 2), qRgb(10, 120, 250));
        // Alpha 128 over the matte gives 239 × 127 / 255 ≈ 119.03 per channel, so 119 is expected
        // within one step.
        EXPECT_LE(ChannelError(image.pixel(6, 4), qRgb(119, 119, 119)), 1);
        // Coverage of 40 out of 255 must come out fully transparent, not blended.
        EXPECT_EQ(qAlpha(image.pixel(5, 4)), 0);
        // The previous frame's pixel must not shine through this frame's transparent one.
        if (f > 0) {
            EXPECT_EQ(qAlpha(image.pixel(f - 1, 0)), 0);
        }
    }
}

TEST(GifEncoder, MoreThan256ColoursAreQuantisedClosely)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb((x * 4) & 0xFF, (y * 4) & 0xFF, ((x + y) * 2) & 0xFF));
    const Decoded d = Decode(EncodeGif({image}, {}));
    ASSERT_EQ(d.frames.size(), 1u);
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            worst = std::max(worst, ChannelError(d.frames[0].pixel(x, y), image.pixel(x, y)));
    EXPECT_LE(worst, 32);
}

TEST(GifEncoder, NoiseThatFillsTheCodeTableStaysExact)
{
    // 200 colours in random order give few repeats, so the LZW table fills and starts over
    // many times, crossing every code width.
    std::vector<QRgb> colours;
    // 200 colours fit in one palette, so the decoded frames must equal the source exactly; seed 7
    // makes the noise the same on every run.
    for (int i = 0; i < 200; ++i)
        colours.push_back(qRgb(i, (i * 7) & 0xFF, 255 - i));
    std::mt19937 random(7);
    QImage image(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel(x, y, colours[random() % colours.size()]);
    // The mirrored second frame checks that a later frame is encoded just as exactly.
    const Decoded d = Decode(EncodeGif({image, image.mirrored(true, false)}, {}));
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.frames[0], image);
    EXPECT_EQ(d.frames[1], image.mirrored(true, false));
}

TEST(GifEncoder, EdgeSizes)
{
    struct Case {
        QSize size;
        QRgb colour;
    };
    for (const Case& c : {Case{{1, 1}, qRgb(1, 2, 3)}, Case{{1, 1}, qRgba(0, 0, 0, 0)},
                          Case{{300, 1}, qRgb(9, 9, 9)}, Case{{1, 300}, qRgb(250, 0, 5)}}) {
        // The trace packs the size as width × 1000 + height, so 300 by 1 shows as 300001.
        SCOPED_TRACE(c.size.width() * 1000 + c.size.height());
        const Decoded d = Decode(EncodeGif({Filled(c.size, c.colour)}, {}));
        ASSERT_EQ(d.frames.size(), 1u);
        ASSERT_EQ(d.frames[0].size(), c.size);
        // Only alpha is checked for a transparent pixel, because its colour channels are not part
        // of the promise.
        if (qAlpha(c.colour) == 0) {
            EXPECT_EQ(qAlpha(d.frames[0].pixel(0, 0)), 0);
        } else {
            EXPECT_EQ(d.frames[0].pixel(0, 0), c.colour);
        }
    }
}

TEST(GifEncoder, RefusesWhatItCannotWrite)
{
    // Refused: no frames, frames of different sizes, a null image, and a width of 70000, above the
    // 65535 that GIF's 16-bit size fields can hold.
    EXPECT_THROW(EncodeGif({}, {}), GifError);
    EXPECT_THROW(EncodeGif({Filled({4, 4}, 0), Filled({4, 5}, 0)}, {}), GifError);
    EXPECT_THROW(EncodeGif({QImage()}, {}), GifError);
    EXPECT_THROW(EncodeGif({Filled({70000, 1}, 0)}, {}), GifError);
}

TEST(AdaptivePalette, KeepsFewColoursExactlyAndBoundsMany)
{
    // Repeated colours count once, so three entries with two distinct colours give two.
    EXPECT_EQ(AdaptivePalette({qRgb(1, 1, 1), qRgb(1, 1, 1), qRgb(9, 0, 0)}, 255).size(), 2u);
    std::vector<QRgb> many;
    for (int i = 0; i < 4096; ++i)
        many.push_back(qRgb(i & 0xF0, (i << 4) & 0xF0, (i >> 4) & 0xF0));
    EXPECT_EQ(AdaptivePalette(many, 255).size(), 255u);
    EXPECT_TRUE(AdaptivePalette({}, 255).empty());
}

} // namespace
