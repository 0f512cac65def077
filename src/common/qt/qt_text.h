// The one conversion between the programs' own texts (UTF-8 in std::string) and Qt's strings.
// Host texts are 8-bit and have their own conversion at the host boundary.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vek::common {

inline QString ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string ToStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

} // namespace vek::common
