// Host request and reply headers; see host_header.h.
#include "client/session/road/host_header.h"

#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstring>

namespace vek::session {

void InitRequestHeader(std::span<std::uint8_t> buffer, std::uint16_t productCode,
                       std::string_view node, std::uint32_t value, std::uint16_t messageCode)
{
    // The length check comes first so that the fill and copies below never write past the span.
    if (buffer.size() < kHostHeaderSize)
        return;
    std::fill_n(buffer.begin(), kHostHeaderSize, std::uint8_t{0});
    platform::PutBe16(buffer, 0, productCode);
    platform::PutBe16(buffer, 2, messageCode);
    // For example, a value of 1 becomes the bytes 01 00 00 00 on a little-endian machine.
    std::memcpy(buffer.data() + 4, &value, sizeof value);
    const std::size_t n = std::min(kHeaderNodeLength, node.size());
    // A shorter node keeps the zero fill after it: "NODE1" takes bytes 8 to 12, and bytes 13 to 17
    // stay 0. A 10-character node gets no terminator.
    std::memcpy(buffer.data() + kHeaderNodeOffset, node.data(), n);
}

std::uint16_t MessageCodeOf(std::span<const std::uint8_t> message)
{
    return message.size() >= 4 ? platform::GetBe16(message, 2) : 0;
}

std::string NodeFieldOf(std::span<const std::uint8_t> message)
{
    if (message.size() < kHostHeaderSize)
        return {};
    return FieldText(message, kHeaderNodeOffset, kHeaderNodeLength);
}

ReplyStatus ParseReplyStatus(std::span<const std::uint8_t> header)
{
    if (header.size() < 12)
        return {};
    // The status sits at +10 and comes first to match the struct. A zero from a short header looks
    // like kStatusOk, so callers check ReplyHolds first.
    return {platform::GetBe16(header, 10), platform::GetBe16(header, 8)};
}

std::string ReplyText(std::span<const std::uint8_t> reply, std::size_t textOffset)
{
    // An offset at or past the end yields empty text instead of an out-of-range subspan.
    if (textOffset >= reply.size())
        return {};
    const auto tail = reply.subspan(textOffset);
    const auto end = std::find(tail.begin(), tail.end(), std::uint8_t{0});
    return platform::Trim(std::string(tail.begin(), end));
}

std::string FieldText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length)
{
    if (bytes.size() <= at)
        return {};
    // The length is clipped to the bytes left. With 20 bytes, at 8 and length 61, the field is 12
    // bytes.
    const auto field = bytes.subspan(at, std::min(length, bytes.size() - at));
    return {field.begin(), std::find(field.begin(), field.end(), std::uint8_t{0})};
}

std::string CutAtNulTrimmed(std::string_view text)
{
    // find returns npos when there is no NUL, and min turns that into the whole text.
    return platform::Trim(text.substr(0, std::min(text.find('\0'), text.size())));
}

std::string HostTextToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            // Each byte from 0x80 up becomes two bytes, so 0xE9 becomes C3 A9, and the output can
            // reach twice the reserved size.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

} // namespace vek::session
