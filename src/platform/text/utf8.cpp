// UTF-8 steps; see utf8.h.
#include "platform/text/utf8.h"

#include <array>

namespace vek::platform {

Utf8Step NextUtf8(std::string_view text, std::size_t at)
{
    // The caller keeps at below text.size(). Continuation bytes are read only after the length
    // check below, so a step never reads past the end.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above only codes
    // beyond U+10FFFF. Those leads, and bare continuation bytes 0x80 to 0xBF, all fall to the
    // invalid branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return {lead, 1, false};
    }
    if (text.size() - at < length)
        return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return {lead, 1, false};
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong three- and four-byte forms are caught by the smallest code each length may hold: E0
    // 80 80 builds 0, which is below 0x800, so it is one invalid byte.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {lead, 1, false};
    return {code, length, true};
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = NextUtf8(text, at);
        if (!step.valid)
            return false;
        at += step.length;
    }
    return true;
}

std::size_t Utf8CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    // An invalid step still has length one, so the loop always moves on, and each stray byte
    // counts as one character.
    for (std::size_t at = 0; at < text.size(); ++count)
        at += NextUtf8(text, at).length;
    return count;
}

std::size_t Utf8CutPoint(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    std::size_t at = 0;
    // Steps are taken only while they end at or before maxBytes. For "aé" (3 bytes) and maxBytes
    // 2, 'a' ends at 1 and 'é' would end at 3, so the cut is at 1.
    while (at < maxBytes) {
        const std::size_t next = at + NextUtf8(text, at).length;
        if (next > maxBytes)
            break;
        at = next;
    }
    return at;
}

std::size_t Utf8Length(char32_t code)
{
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

char* WriteUtf8(char* out, char32_t code)
{
    const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
    switch (Utf8Length(code)) {
    case 1:
        *out++ = byte(code);
        break;
    case 2:
        *out++ = byte(0xC0 | (code >> 6));
        *out++ = byte(0x80 | (code & 0x3F));
        break;
    case 3:
        *out++ = byte(0xE0 | (code >> 12));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
        break;
    default:
        *out++ = byte(0xF0 | (code >> 18));
        *out++ = byte(0x80 | ((code >> 12) & 0x3F));
        *out++ = byte(0x80 | ((code >> 6) & 0x3F));
        *out++ = byte(0x80 | (code & 0x3F));
        break;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code)
{
    std::array<char, 4> bytes{};
    // Four bytes is the most Utf8Length gives, so the buffer holds any sequence. append takes the
    // bytes up to the end that WriteUtf8 returns.
    out.append(bytes.data(), WriteUtf8(bytes.data(), code));
}

} // namespace vek::platform
