// The conversions between std::string and Qt's strings: the programs' own texts are UTF-8; host
// texts (names, attributes, replies, what the wire and the store carry) are 8-bit, shown as
// Latin-1.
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

// A host text as Qt shows it: every byte one Latin-1 character.
inline QString FromHostText(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

// What a box holds as a host text; a character beyond Latin-1 becomes "?".
inline std::string ToHostText(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

} // namespace vek::common
