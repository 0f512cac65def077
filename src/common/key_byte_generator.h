// The local key-byte generator: a 16-bit state stepped by a multiplicative congruence. The session
// derives a local session key from the seed it sends the host, and the host derives the same
// bytes, so the constants must equal the gateway's. They are settings of the library with these
// defaults; a site sets them to its gateway's values.
#pragma once

#include <cstdint>

namespace vek::common {

struct KeyByteConstants {
    std::uint32_t multiplier; // below the modulus
    std::uint32_t modulus;    // below 2^15
    std::uint32_t threshold;  // a new state above it is lowered by one
};

// The library's defaults: a prime modulus with a primitive root as multiplier, so the state
// visits every value 1..m-1.
inline constexpr KeyByteConstants kDefaultKeyByteConstants{16807u, 32749u, 32000u};

// One step: returns a value in 0 .. limit-1 and advances `state` (a state of 0 becomes 1 first).
// All intermediates stay below 2^32.
int NextScaled(int limit, std::uint16_t& state,
               const KeyByteConstants& k = kDefaultKeyByteConstants);

} // namespace vek::common
