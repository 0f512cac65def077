// DES (the Data Encryption Standard) on single 64-bit blocks: the key schedule and the block
// function. The modes that run it over a buffer live in cbc.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vek::crypto {

inline constexpr std::size_t kDesBlockSize = 8;
inline constexpr std::size_t kDesKeySize = 8;

// The 16 round keys of one DES key, each as two 32-bit words laid out for the round function.
// The lowest bit of every key byte (its parity bit) plays no part. The destructor wipes them.
class DesKeySchedule {
public:
    explicit DesKeySchedule(std::span<const std::uint8_t, kDesKeySize> key);
    ~DesKeySchedule();
    DesKeySchedule(const DesKeySchedule&) = delete;
    DesKeySchedule& operator=(const DesKeySchedule&) = delete;

    // One block held as its two big-endian halves, in place.
    void EncryptWords(std::uint32_t s[2]) const;
    void DecryptWords(std::uint32_t s[2]) const;

    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    std::array<std::uint32_t, 32> round_keys_{};
};

} // namespace vek::crypto
