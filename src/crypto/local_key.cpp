// The local key-byte generator, in 32-bit arithmetic so that no step can overflow.
#include "crypto/local_key.h"

namespace vek::crypto {

std::uint16_t RandomInt(std::uint16_t range, std::uint16_t& seed, const CryptoSettings& settings)
{
    const std::uint32_t modulus = settings.LocalKeyModulus;
    if (modulus < 2) {
        return 0;
    }
    std::uint32_t s = seed == 0 ? 1 : seed;
    s = s * settings.LocalKeyMultiplier % modulus;
    if (s > settings.LocalKeyThreshold) {
        --s;
    }
    seed = static_cast<std::uint16_t>(s);
    const std::uint32_t f = s * 10000 / modulus;
    return static_cast<std::uint16_t>(std::uint32_t{range} * f / 10000);
}

} // namespace vek::crypto
