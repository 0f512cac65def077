// Small text and number helpers.
#include "comm/util/text.h"

#include "comm/util/cat.h"
#include "comm/util/clock.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace vek::comm {

std::string IntToStr(std::int32_t value)
{
    return Cat(value);
}

std::string TwoDigits(int value)
{
    // Only 0 to 9 are padded, so 7 gives "07", while -5 gives "-5" and 123 gives "123" as they
    // are.
    return value >= 0 && value < 10 ? Cat('0', value) : Cat(value);
}

std::string HexDump(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // The dump stops after 120 bytes whatever the span holds, so the reserved 240 characters are
    // always enough.
    const std::size_t n = std::min<std::size_t>(bytes.size(), 120);
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // The high nibble comes first, so the byte 0x3A gives "3A".
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

std::uint16_t RandomPacketWord()
{
    // Not a secret: a fresh generator from the clock at every call, as the field only needs to
    // vary.
    std::minstd_rand gen(static_cast<std::uint32_t>(MonotonicMs()));
    return PacketWordFrom(static_cast<std::uint32_t>(gen()));
}

std::uint16_t PacketWordFrom(std::uint32_t draw)
{
    constexpr std::uint32_t kBlanks = 0x2020;
    constexpr std::uint32_t kAllowed = 32767 - 1; // 1..32767 without kBlanks
    // draw % 32766 gives 0..32765, and adding 1 gives 1..32766; every value from 0x2020 (8224) up
    // moves one higher, so 8224 is skipped and 32767 can be reached. For example, a draw of 8222
    // gives 8223 and a draw of 8223 gives 8225.
    const std::uint32_t value = 1 + draw % kAllowed;
    return static_cast<std::uint16_t>(value < kBlanks ? value : value + 1);
}

bool CopyCut(char* dest, std::size_t room, std::string_view text)
{
    if (room == 0 || !dest)
        return false;
    // room - 1 keeps a place for the NUL: with room 1 only the NUL is written, and the result is
    // true only for empty text.
    const std::size_t n = std::min(room - 1, text.size());
    if (n > 0)
        std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
    return n == text.size();
}

std::string FieldText(std::span<const std::uint8_t> field)
{
    // A field with no NUL gives its whole length.
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

} // namespace vek::comm
