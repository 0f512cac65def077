// Draws the manifest's entries: pictures from their layers, grey twins, animation frames.
#pragma once

#include "tools/vekimg/manifest.h"

#include <QDir>
#include <QImage>
#include <map>
#include <memory>

class QSvgRenderer;

namespace vek::tools::vekimg {

class Composer {
public:
    explicit Composer(QDir assets);
    ~Composer();
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    QImage RenderPicture(const Picture& picture);
    std::vector<QImage> RenderAnimation(const Animation& animation);

private:
    QSvgRenderer& Source(const QString& file);
    void DrawLayer(QImage& canvas, const Layer& layer);

    QDir assets_;
    std::map<QString, std::unique_ptr<QSvgRenderer>> sources_;
};

// The button's inactive look: grey (equal channels), lighter, same coverage.
QImage GreyTwinOf(const QImage& picture);

} // namespace vek::tools::vekimg
