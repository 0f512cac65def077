// A small GIF89a writer for the picture bundle's animations: one adaptive palette shared by all
// frames, 1-bit transparency with a matte for soft edges, LZW coding and an endless loop.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace vek::tools::vekimg {

class GifError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct GifOptions {
    int delay_ms = 70; // shown time of every frame; GIF counts in hundredths of a second
    QRgb matte = qRgb(239, 239, 239); // colour that half-covered edge pixels are blended onto
    int alpha_threshold = 96;         // pixels less covered than this become transparent
    bool loop = true;                 // NETSCAPE2.0 block asking viewers to repeat without end
};

// At most 255 colours, chosen by median cut over the colours of every frame (weighted by how
// often they occur); the 256th palette entry is the transparent one. `colours` may be any size.
std::vector<QRgb> AdaptivePalette(const std::vector<QRgb>& colours, std::size_t max_colours);

// The whole GIF file. Every frame must have the size of the first; at least one frame; sizes up
// to 65535 pixels a side. Throws GifError on anything else.
QByteArray EncodeGif(const std::vector<QImage>& frames, const GifOptions& options);

} // namespace vek::tools::vekimg
