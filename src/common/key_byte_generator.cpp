// The local key-byte generator; see key_byte_generator.h. The library's generator is the one
// implementation, so both ends of a connection step the same way.
#include "key_byte_generator.h"

#include "comm/crypto/local_key.h"

namespace vek::common {

int NextScaled(int limit, std::uint16_t& state, const KeyByteConstants& k)
{
    // A modulus of 0 or of 2^15 and more breaks the arithmetic; such settings fall back.
    const KeyByteConstants& c =
        (k.modulus == 0 || k.modulus >= 0x8000u) ? kDefaultKeyByteConstants : k;
    comm::crypto::CryptoSettings settings;
    settings.LocalKeyMultiplier = static_cast<std::uint16_t>(c.multiplier);
    settings.LocalKeyModulus = static_cast<std::uint16_t>(c.modulus);
    settings.LocalKeyThreshold = static_cast<std::uint16_t>(c.threshold);
    return comm::crypto::RandomInt(static_cast<std::uint16_t>(limit), state, settings);
}

} // namespace vek::common
