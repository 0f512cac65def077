// A proof sheet of the whole bundle for the artist: every picture at 1x and 4x, grey twins beside
// their sources, and frames of every animation as the GIF decoder shows them.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace vek::tools::vekimg {

struct SheetEntry {
    QString name;
    QImage picture;       // a picture, or
    QByteArray animation; // an encoded GIF
};

QImage ContactSheet(const std::vector<SheetEntry>& entries);

} // namespace vek::tools::vekimg
