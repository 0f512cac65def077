// Secret conversions out of QString; see qt_secret.h.
#include "common/bridge/qt_secret.h"

#include <QString>
#include <cstdint>

namespace vek::common {

namespace {

constexpr char32_t kReplacement = '?';

// The code point at `i`, moving `i` past it; a lone surrogate reads as "?".
char32_t NextCodePoint(const QString& text, qsizetype& i)
{
    const char16_t unit = text.at(i++).unicode();
    if (unit < 0xD800 || unit > 0xDFFF)
        return unit;
    if (unit <= 0xDBFF && i < text.size()) {
        const char16_t low = text.at(i).unicode();
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++i;
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return kReplacement;
}

std::size_t Utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

char* PutUtf8(char* out, char32_t c)
{
    const auto byte = [](char32_t v) { return static_cast<char>(static_cast<std::uint8_t>(v)); };
    switch (Utf8Length(c)) {
    case 1:
        *out++ = byte(c);
        break;
    case 2:
        *out++ = byte(0xC0 | (c >> 6));
        *out++ = byte(0x80 | (c & 0x3F));
        break;
    case 3:
        *out++ = byte(0xE0 | (c >> 12));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
        break;
    default:
        *out++ = byte(0xF0 | (c >> 18));
        *out++ = byte(0x80 | ((c >> 12) & 0x3F));
        *out++ = byte(0x80 | ((c >> 6) & 0x3F));
        *out++ = byte(0x80 | (c & 0x3F));
        break;
    }
    return out;
}

} // namespace

platform::SecretString SecretUtf8(const QString& text)
{
    // Measured first, so the result is written once, at its final size.
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size();)
        length += Utf8Length(NextCodePoint(text, i));
    platform::SecretString secret;
    char* out = secret.overwrite(length).data();
    for (qsizetype i = 0; i < text.size();)
        out = PutUtf8(out, NextCodePoint(text, i));
    return secret;
}

platform::SecretString SecretHostText(const QString& text)
{
    platform::SecretString secret;
    const auto out = secret.overwrite(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        out[static_cast<std::size_t>(i)] = unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return secret;
}

} // namespace vek::common
