// The picture bundle's manifest: which pictures and animations the bundle holds, each as a stack
// of SVG layers. One entry per line; the format is described at the top of manifest.txt.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <stdexcept>
#include <vector>

namespace vek::tools::vekimg {

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An SVG drawn into `rect` of the canvas (the whole canvas when `rect` is empty). A badge is
// drawn over what lies below after cutting a thin gap around itself, so it reads at 16 px.
struct Layer {
    QString file;
    QRectF rect;
    bool badge = false;
};

struct Picture {
    QString name;
    QSize size;
    std::vector<Layer> layers;
};

// The grey twin of an earlier picture: same size, desaturated and lightened.
struct GreyTwin {
    QString name;
    QString source;
};

// Where a moving layer is at one frame; between two keys every value moves linearly.
struct Key {
    int frame = 0;
    QPointF centre;
    double rotation = 0; // degrees, clockwise, about the centre
    double opacity = 1;
    double scale = 1;
};

// An animation layer: still when it has no keys, otherwise shown from its first key's frame to
// its last key's frame only.
struct Sprite {
    Layer layer; // for a moving one, rect holds the size only
    std::vector<Key> keys;
};

struct Animation {
    QString name;
    QSize size;
    int frames = 0;
    int delay_ms = 0;
    std::vector<Sprite> sprites; // bottom first
};

struct Manifest {
    std::vector<Picture> pictures;
    std::vector<GreyTwin> greys;
    std::vector<Animation> animations;
};

// Parses the manifest text. Throws ManifestError naming the line of the first fault.
Manifest ParseManifest(const QString& text);

// The value of a key track at `frame`; false when the sprite is not shown on that frame.
bool KeyAt(const std::vector<Key>& keys, int frame, Key& out);

} // namespace vek::tools::vekimg
