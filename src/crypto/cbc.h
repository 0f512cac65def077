// Cipher block chaining over a buffer of any length up to 32000 bytes, for DES and AES. Whole
// blocks are chained as usual; a tail shorter than a block is XORed with the encryption of the
// running chaining block, in both directions, so the length of the data never changes.
#pragma once

#include "crypto/aes.h"
#include "crypto/des.h"

#include <cstdint>
#include <span>

namespace vek::crypto {

enum class CbcDirection : int {
    Encrypt = 0,
    Decrypt = 1,
};

inline constexpr std::size_t kMaxCbcLength = 32000;

// Results of the CBC routines.
inline constexpr std::int16_t kCbcOk = 0;
inline constexpr std::int16_t kCbcBadLength = -1;    // 0 or above 32000 bytes, or no room
inline constexpr std::int16_t kCbcBadDirection = -2; // neither Encrypt nor Decrypt
inline constexpr std::int16_t kCbcBadKey = -3;       // an AES key of another length

// Runs DES under `key` over `source` into `destination`, which must be at least as long and
// may be the same buffer. `chain` gives the starting chaining block and receives the last
// full ciphertext block (it stays as it was when the data is shorter than a block). On any
// error nothing is touched.
std::int16_t DesCbc(std::span<const std::uint8_t, kDesKeySize> key,
                    std::span<std::uint8_t, kDesBlockSize> chain, CbcDirection direction,
                    std::span<const std::uint8_t> source, std::span<std::uint8_t> destination);

// The same with AES under a key of 16, 24 or 32 bytes, in place on `buffer`. It runs on the
// processor's AES instructions where they exist, else on the tables.
std::int16_t AesCbc(std::span<const std::uint8_t> key, std::span<std::uint8_t, kAesBlockSize> chain,
                    CbcDirection direction, std::span<std::uint8_t> buffer);

// The two forms of AES that AesCbc chooses from, for tests and benchmarks that check or time
// each; Instructions must only be asked for when HaveAesInstructions() is true.
enum class AesEngine { Tables, Instructions };
std::int16_t AesCbcWith(AesEngine engine, std::span<const std::uint8_t> key,
                        std::span<std::uint8_t, kAesBlockSize> chain, CbcDirection direction,
                        std::span<std::uint8_t> buffer);

} // namespace vek::crypto
