// The source of secret random bytes the key agreement draws from: the kernel's generator, or in
// tests chosen bytes or a failing source.
#pragma once

#include "platform/secrets/secure_random.h"

#include <cstdint>
#include <functional>
#include <span>

namespace vek::crypto {

// Fills `out` completely and returns true, or returns false when no randomness is to be had.
using RandomByteSource = std::function<bool(std::span<std::uint8_t> out)>;

// The kernel's generator; it never falls back to a weaker source.
inline bool SystemRandom(std::span<std::uint8_t> out)
{
    return platform::TryFillSecureRandom(std::as_writable_bytes(out));
}

} // namespace vek::crypto
