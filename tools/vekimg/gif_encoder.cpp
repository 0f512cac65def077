// GIF89a writer; see gif_encoder.h.
#include "tools/vekimg/gif_encoder.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace vek::tools::vekimg {
namespace {

// GIF stores each side as a 16-bit little-endian word (see PutWord), so this is the largest side
// it can hold.
constexpr int kMaxGifSide = 65535;
// The palette is capped at 255 colours, so indices 0 to 254 are colours and this one is left for
// transparency.
constexpr std::uint8_t kTransparentIndex = 255;
// With a minimum code size of 8, code 256 is clear, 257 is end of information and new strings
// start at 258.
constexpr int kMinCodeSize = 8; // 256-entry palette
constexpr int kMaxCodes = 4096; // 12-bit LZW codes

struct WeightedColour {
    QRgb rgb;
    std::uint32_t count;
};

// Axis 0 is red and 1 is green; any other value reads blue.
int Channel(QRgb c, int axis)
{
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}

// One box of the median cut: a range of the colour list.
struct Box {
    std::size_t begin, end;
    std::uint64_t weight;
    int axis;  // the channel with the widest spread
    int range; // that spread
};

// A box records the total pixel count and its widest channel; ties keep the lower axis because of
// the strict comparison, so red wins over an equal green.
Box MakeBox(const std::vector<WeightedColour>& colours, std::size_t begin, std::size_t end)
{
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    std::uint64_t weight = 0;
    for (std::size_t i = begin; i < end; ++i) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], Channel(colours[i].rgb, a));
            hi[a] = std::max(hi[a], Channel(colours[i].rgb, a));
        }
        weight += colours[i].count;
    }
    Box box{begin, end, weight, 0, hi[0] - lo[0]};
    for (int a = 1; a < 3; ++a) {
        if (hi[a] - lo[a] > box.range) {
            box.axis = a;
            box.range = hi[a] - lo[a];
        }
    }
    return box;
}

// The mean is weighted by count and rounded by adding half the weight: red 10 once and red 13
// twice sum to 36 over weight 3, and (36 + 1) / 3 = 12.
QRgb MeanColour(const std::vector<WeightedColour>& colours, const Box& box)
{
    std::array<std::uint64_t, 3> sum{};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int a = 0; a < 3; ++a)
            sum[static_cast<std::size_t>(a)] +=
                std::uint64_t(Channel(colours[i].rgb, a)) * colours[i].count;
    const auto mean = [&](int a) {
        return static_cast<int>((sum[static_cast<std::size_t>(a)] + box.weight / 2) / box.weight);
    };
    return qRgb(mean(0), mean(1), mean(2));
}

// Perceptual enough for icon art: green counts most, blue least.
int Distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // The channel weights are 3, 4 and 2, so a difference of 10 costs 300 in red, 400 in green and
    // 200 in blue.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Pixels of one frame as palette indices; half-covered pixels blended onto the matte first.
QRgb Flatten(QRgb pixel, QRgb matte)
{
    // The mix rounds to nearest: white at alpha 128 over a black matte gives (255 * 128 + 127) /
    // 255 = 128.
    const int a = qAlpha(pixel);
    const auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(pixel), qRed(matte)), mix(qGreen(pixel), qGreen(matte)),
                mix(qBlue(pixel), qBlue(matte)));
}

// Codes are packed least significant bit first, as GIF reads them; fewer than 8 bits stay pending
// between calls, so a 12-bit code always fits in the 32-bit accumulator.
class BitWriter {
public:
    void Put(int code, int bits)
    {
        acc_ |= static_cast<std::uint32_t>(code) << count_;
        count_ += bits;
        while (count_ >= 8) {
            bytes_.push_back(static_cast<char>(acc_ & 0xFF));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // Pads any last partial byte with zero bits and resets the pending bits.
    QByteArray Finish()
    {
        if (count_ > 0)
            bytes_.push_back(static_cast<char>(acc_ & 0xFF));
        acc_ = 0;
        count_ = 0;
        return bytes_;
    }

private:
    QByteArray bytes_;
    std::uint32_t acc_ = 0;
    int count_ = 0;
};

// Variable-length LZW as GIF decoders expect it: the code width grows when the decoder's table
// reaches the next power of two, and the table starts over with a clear code when it is full.
QByteArray Lzw(const std::vector<std::uint8_t>& indices)
{
    constexpr int clear = 1 << kMinCodeSize;
    constexpr int end_of_info = clear + 1;
    // Entry [code * 256 + index] holds the code for the string `code` followed by `index`; 0 means
    // no entry, which cannot clash because new codes start at 258.
    std::vector<std::uint16_t> child(std::size_t(kMaxCodes) * 256, 0);
    BitWriter out;
    int code_size = kMinCodeSize + 1;
    int max_code = end_of_info;
    out.Put(clear, code_size);
    // EncodeGif only calls this with width * height indices, which its size check makes at least
    // one.
    int current = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t next = indices[i];
        std::uint16_t& slot = child[std::size_t(current) * 256 + next];
        if (slot != 0) {
            current = slot;
            continue;
        }
        out.Put(current, code_size);
        slot = static_cast<std::uint16_t>(++max_code);
        // Widening example: once code 512 is assigned while codes are 9 bits wide, the codes
        // written after it are 10 bits wide.
        if (max_code >= (1 << code_size) && code_size < 12)
            ++code_size;
        // At 4095 the 12-bit table is full: a clear code is sent at the current width, then the
        // table and the code width start over.
        if (max_code == kMaxCodes - 1) {
            out.Put(clear, code_size);
            std::fill(child.begin(), child.end(), 0);
            code_size = kMinCodeSize + 1;
            max_code = end_of_info;
        }
        current = next;
    }
    out.Put(current, code_size);
    // The decoder adds a table entry for that last code too, which may widen the next one.
    if (max_code + 1 >= (1 << code_size) && code_size < 12)
        ++code_size;
    out.Put(end_of_info, code_size);
    return out.Finish();
}

// Little-endian 16-bit word, the byte order of every GIF number.
void PutWord(QByteArray& out, int value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Data goes out in blocks of at most 255 bytes, each led by its length, and a zero-length block
// ends it; 600 bytes become 255, 255 and 90, then 0.
void PutSubBlocks(QByteArray& out, const QByteArray& data)
{
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.push_back(static_cast<char>(n));
        out.append(data.constData() + at, n);
    }
    out.push_back('\0');
}

} // namespace

std::vector<QRgb> AdaptivePalette(const std::vector<QRgb>& colours, std::size_t max_colours)
{
    // Alpha is forced to 0xFF so colours that differ only in coverage are counted as one.
    std::unordered_map<QRgb, std::uint32_t> histogram;
    for (QRgb c : colours)
        ++histogram[c | 0xFF000000u];
    std::vector<WeightedColour> list;
    list.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram)
        list.push_back({rgb, count});
    // Sorting by value makes the result independent of the hash map's order.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.rgb < b.rgb; });
    if (list.size() <= max_colours) {
        std::vector<QRgb> exact;
        for (const auto& c : list)
            exact.push_back(c.rgb);
        return exact;
    }
    std::vector<Box> boxes{MakeBox(list, 0, list.size())};
    while (boxes.size() < max_colours) {
        // Split where it buys the most: many pixels spread over a wide range.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.weight * std::uint64_t(a.range) < b.weight * std::uint64_t(b.range);
        });
        // Every box's weight is at least 1, so a zero product means every box holds a single
        // colour and further splits would produce nothing.
        if (widest->range == 0)
            break;
        const Box box = *widest;
        std::sort(list.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  list.begin() + static_cast<std::ptrdiff_t>(box.end), [&](auto& a, auto& b) {
                      return Channel(a.rgb, box.axis) < Channel(b.rgb, box.axis);
                  });
        // The cut goes after the first colour at which the running count reaches half the box's
        // weight, and is kept below the box's end so both halves hold colours; counts 5, 1, 1, 1
        // (weight 8) cut after the first.
        std::uint64_t half = 0;
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            half += list[i].count;
            cut = i + 1;
            if (half * 2 >= box.weight)
                break;
        }
        *widest = MakeBox(list, box.begin, cut);
        boxes.push_back(MakeBox(list, cut, box.end));
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes)
        palette.push_back(MeanColour(list, b));
    return palette;
}

QByteArray EncodeGif(const std::vector<QImage>& frames, const GifOptions& options)
{
    if (frames.empty())
        throw GifError("an animation needs at least one frame");
    const QSize size = frames.front().size();
    if (size.isEmpty() || size.width() > kMaxGifSide || size.height() > kMaxGifSide)
        throw GifError("frame size out of range");
    // The delay is written in hundredths of a second as a 16-bit word, so that value must fit.
    if (options.delay_ms < 0 || options.delay_ms / 10 > 65535)
        throw GifError("frame delay out of range");

    std::vector<QImage> argb;
    std::vector<QRgb> opaque;
    for (const QImage& f : frames) {
        if (f.size() != size)
            throw GifError("frames differ in size");
        // The converted frames are kept for the second pass, which writes the indices.
        argb.push_back(f.convertToFormat(QImage::Format_ARGB32));
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(argb.back().constScanLine(y));
            for (int x = 0; x < size.width(); ++x)
                if (qAlpha(row[x]) >= options.alpha_threshold)
                    opaque.push_back(Flatten(row[x], options.matte));
        }
    }
    // One palette is built from the flattened pixels of all frames that are at or above the
    // threshold.
    std::vector<QRgb> palette = AdaptivePalette(opaque, 255);
    opaque.clear();

    QByteArray out("GIF89a");
    PutWord(out, size.width());
    PutWord(out, size.height());
    // 0xF7 sets the global table flag, 8-bit colour resolution and a table size of 2^(7 + 1) = 256
    // entries.
    out.push_back(static_cast<char>(0xF7)); // global table of 256 entries, 8-bit colour
    out.push_back(static_cast<char>(kTransparentIndex)); // background: transparent
    out.push_back('\0');                                 // square pixels
    for (int i = 0; i < 256; ++i) {
        // Entries beyond the palette are filled with the matte, and since the palette holds at
        // most 255 colours, this always includes the transparent index 255.
        const QRgb c = i < int(palette.size()) ? palette[std::size_t(i)] : options.matte;
        out.push_back(static_cast<char>(qRed(c)));
        out.push_back(static_cast<char>(qGreen(c)));
        out.push_back(static_cast<char>(qBlue(c)));
    }
    if (options.loop)
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    // This cache is shared by all frames, so each distinct flattened colour is searched for in the
    // palette only once.
    std::unordered_map<QRgb, std::uint8_t> nearest;
    // Centiseconds rounded to nearest with a floor of 2: 70 ms gives 7, and 10 ms would give 1 but
    // becomes 2.
    const int delay_cs = std::max(2, (options.delay_ms + 5) / 10);
    for (const QImage& f : argb) {
        std::vector<std::uint8_t> indices;
        indices.reserve(std::size_t(size.width()) * std::size_t(size.height()));
        for (int y = 0; y < size.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (qAlpha(row[x]) < options.alpha_threshold) {
                    indices.push_back(kTransparentIndex);
                    continue;
                }
                const QRgb c = Flatten(row[x], options.matte);
                auto [it, fresh] = nearest.try_emplace(c, 0);
                if (fresh) {
                    std::size_t best = 0;
                    for (std::size_t p = 1; p < palette.size(); ++p)
                        if (Distance(c, palette[p]) < Distance(c, palette[best]))
                            best = p;
                    it->second = static_cast<std::uint8_t>(best);
                }
                indices.push_back(it->second);
            }
        }
        // Graphic control: each frame replaces the last one whole (dispose to background), so
        // its transparent pixels never show the frame before.
        out.append("\x21\xF9\x04", 3);
        // Disposal method 2 goes in bits 2 to 4, and bit 0 marks that the transparent index is
        // used.
        out.push_back(static_cast<char>((2 << 2) | 1));
        PutWord(out, delay_cs);
        out.push_back(static_cast<char>(kTransparentIndex));
        out.push_back('\0');
        // The image descriptor places every frame at 0,0 at full size.
        out.push_back(',');
        PutWord(out, 0);
        PutWord(out, 0);
        PutWord(out, size.width());
        PutWord(out, size.height());
        out.push_back('\0'); // no local table, not interlaced
        // The LZW minimum code size byte must come before the data blocks.
        out.push_back(static_cast<char>(kMinCodeSize));
        PutSubBlocks(out, Lzw(indices));
    }
    // The trailer byte ends the file.
    out.push_back(';');
    return out;
}

} // namespace vek::tools::vekimg
