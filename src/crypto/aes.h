// AES (FIPS 197) on single 128-bit blocks with 16-, 24- or 32-byte keys: the encryption schedule
// and the schedule of the equivalent inverse cipher, and the two block functions.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vek::crypto {

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::size_t kAesMaxKeySize = 32;

// True for the key lengths AES defines: 16, 24 and 32 bytes.
constexpr bool IsAesKeyLength(std::size_t n)
{
    return n == 16 || n == 24 || n == 32;
}

// Both round-key schedules of one key. The caller passes a key of a length IsAesKeyLength
// accepts (the constructor leaves an all-zero schedule otherwise). The destructor wipes them.
class AesKeySchedule {
public:
    explicit AesKeySchedule(std::span<const std::uint8_t> key);
    ~AesKeySchedule();
    AesKeySchedule(const AesKeySchedule&) = delete;
    AesKeySchedule& operator=(const AesKeySchedule&) = delete;

    int Rounds() const { return rounds_; }

    // One block held as its four big-endian state words, in place.
    void EncryptWords(std::uint32_t s[4]) const;
    void DecryptWords(std::uint32_t s[4]) const;
    // Four independent blocks at once (CBC decryption has no chain between its block
    // decryptions), several times faster than one by one.
    void DecryptWords4(std::uint32_t s[4][4]) const;

    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

private:
    int rounds_ = 0;
    std::array<std::uint32_t, 60> enc_{};
    std::array<std::uint32_t, 60> dec_{};
};

} // namespace vek::crypto
