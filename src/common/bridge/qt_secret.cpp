// Secret conversions out of QString; see qt_secret.h.
#include "common/bridge/qt_secret.h"

#include "platform/text/utf8.h"

#include <QString>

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

} // namespace

platform::SecretString SecretUtf8(const QString& text)
{
    // Measured first, so the result is written once, at its final size.
    std::size_t length = 0;
    for (qsizetype i = 0; i < text.size();)
        length += platform::Utf8Length(NextCodePoint(text, i));
    platform::SecretString secret;
    char* out = secret.Overwrite(length).data();
    for (qsizetype i = 0; i < text.size();)
        out = platform::WriteUtf8(out, NextCodePoint(text, i));
    return secret;
}

platform::SecretString SecretHostText(const QString& text)
{
    platform::SecretString secret;
    const auto out = secret.Overwrite(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        out[static_cast<std::size_t>(i)] = unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return secret;
}

} // namespace vek::common
