// Random numbers from the kernel (getrandom) for secrets: generated passwords, seeds, keys, and
// for names no other process may guess.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::platform {

// Fills `out` from getrandom(2), retrying on interruption and short reads. False, with errno
// set, when the kernel cannot supply randomness; nothing weaker is ever used instead.
bool TryFillSecureRandom(std::span<std::byte> out) noexcept;
// The same, throwing std::system_error when the kernel cannot supply randomness.
void FillSecureRandom(std::span<std::byte> out);

// Source of uniform random integers; tests substitute a scripted one.
class UniformRandom {
public:
    virtual ~UniformRandom() = default;
    // A value in 0 .. n-1, each equally likely; n must be at least 1.
    virtual std::uint32_t Below(std::uint32_t n) = 0;
};

// The kernel's generator, with rejection sampling so that no value of 0 .. n-1 is favoured.
class SecureRandom final : public UniformRandom {
public:
    std::uint32_t Below(std::uint32_t n) override;
};

} // namespace vek::platform
