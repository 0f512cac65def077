// The local key-byte generator; see key_byte_generator.h.
#include "key_byte_generator.h"

namespace vek::common {

int NextScaled(int limit, std::uint16_t& state, const KeyByteConstants& k)
{
    // A modulus of 0 or of 2^15 and more breaks the arithmetic; such settings fall back.
    const KeyByteConstants& c =
        (k.modulus == 0 || k.modulus >= 0x8000u) ? kDefaultKeyByteConstants : k;
    std::uint32_t s = state == 0 ? 1u : state;
    s = static_cast<std::uint32_t>((static_cast<std::uint64_t>(s) * c.multiplier) % c.modulus);
    if (s > c.threshold)
        --s;
    state = static_cast<std::uint16_t>(s);
    const std::uint32_t f = (s * 10000u) / c.modulus;
    return static_cast<int>((static_cast<std::uint32_t>(limit) * f) / 10000u);
}

} // namespace vek::common
