// The local key-byte generator: a small congruential generator on a 16-bit seed that the
// client and the gateway both run from the seed the client sends, to make the same session
// key without a key agreement. It gives no secrecy against anyone who sees that seed.
#pragma once

#include "crypto/crypto_settings.h"

#include <cstdint>

namespace vek::crypto {

// One step: a seed of 0 becomes 1, then seed := seed * multiplier mod modulus, lowered by one
// when above the threshold; the result is range * ((seed * 10000) div modulus) div 10000, so
// it lies in 0..range - 1. Returns 0 and leaves the seed alone for settings whose modulus is
// below 2.
std::uint16_t RandomInt(std::uint16_t range, std::uint16_t& seed, const CryptoSettings& settings);

} // namespace vek::crypto
