// Secret random bytes from the kernel (getrandom), and the interface through which the key
// agreement takes them, so that tests can hand it chosen bytes or a failing source.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace vek::crypto {

// Fills `out` completely and returns true, or returns false when the kernel gives no
// randomness; it never falls back to a weaker source.
using RandomSource = std::function<bool(std::span<std::uint8_t> out)>;

bool SystemRandom(std::span<std::uint8_t> out);

} // namespace vek::crypto
