// Random numbers from the kernel (getrandom) for secrets: generated passwords, seeds, keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::platform {

// Fills `out` from getrandom(2), retrying on interruption and short reads. Throws
// std::system_error when the kernel cannot supply randomness.
void FillSecureRandom(std::span<std::byte> out);

// Source of uniform random integers; tests substitute a scripted one.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in 0 .. n-1, each equally likely; n must be at least 1.
    virtual std::uint32_t Below(std::uint32_t n) = 0;
};

// The kernel's generator, with rejection sampling so that no value of 0 .. n-1 is favoured.
class SecureRandom final : public RandomSource {
public:
    std::uint32_t Below(std::uint32_t n) override;
};

} // namespace vek::platform
