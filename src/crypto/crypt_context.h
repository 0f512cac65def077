// The caller's encryption parameter record and the encryption context of one connection.
#pragma once

#include "crypto/bignum.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vek::crypto {

// Cipher numbers of the parameter record and the context.
inline constexpr std::uint16_t kCipherDes = 0;
inline constexpr std::uint16_t kCipherTripleDes = 1;
inline constexpr std::uint16_t kCipherAes = 2;

// The parameter record as the caller passes it: five little-endian 16-bit words.
struct TCryptParams {
    std::uint16_t ParamVer = 0;     // not read
    std::uint16_t Cipher = 0;       // 0 DES, 1 triple DES, 2 AES; others mean triple DES
    std::uint16_t ChainIV = 0;      // 0: chaining blocks carry over between messages
    std::uint16_t KeyLen = 0;       // session key bytes, clamped per cipher
    std::uint16_t PublicKeyLen = 0; // 32 or 64; others mean 64
};
inline constexpr std::size_t kCryptParamsSize = 10;
static_assert(sizeof(TCryptParams) == kCryptParamsSize);
static_assert(offsetof(TCryptParams, Cipher) == 2 && offsetof(TCryptParams, ChainIV) == 4 &&
              offsetof(TCryptParams, KeyLen) == 6 && offsetof(TCryptParams, PublicKeyLen) == 8);

TCryptParams ParseCryptParams(std::span<const std::uint8_t, kCryptParamsSize> record);

inline constexpr std::size_t kMaxPublicKeyLen = 64;
inline constexpr std::size_t kSessionKeySize = 32;
inline constexpr std::size_t kChainSize = 16;

// One connection's encryption state. The library owns it with the connection's slot; all key
// material is wiped when it is destroyed, so replacing or freeing a context leaves nothing.
struct TCryptContext {
    TCryptContext() = default;
    ~TCryptContext();
    TCryptContext(const TCryptContext&) = delete;
    TCryptContext& operator=(const TCryptContext&) = delete;

    std::uint8_t FormatMarker = 1;
    std::uint16_t PublicKeyLen = 64;
    std::uint16_t KeyLen = 24;
    std::uint16_t Cipher = kCipherTripleDes;
    std::uint16_t FixedChain = 1; // 1: every message starts from the all-zero block
    std::array<std::uint8_t, kMaxPublicKeyLen> SharedSecret{}; // first PublicKeyLen bytes
    std::array<std::uint8_t, kMaxPublicKeyLen> PrivateKey{};
    std::array<std::uint8_t, kSessionKeySize> SessionKey{}; // the cipher uses KeyLen bytes
    std::uint16_t KeyBitOffset = 0;
    std::array<std::uint8_t, kChainSize> EncryptChain{}; // DES and triple DES use 8 bytes
    std::array<std::uint8_t, kChainSize> DecryptChain{};

    // Kept per context rather than for the whole library, so that one connection's key
    // agreement never runs in another's group: the public-key block handed to the caller
    // (one per context), the generator, and the modulus in use.
    std::array<std::uint8_t, kMaxPublicKeyLen> PublicKey{};
    std::uint16_t Generator = 2;
    std::optional<Modulus> Group;
};

// True when the lengths of `c` fit its buffers: PublicKeyLen 32 or 64, KeyLen 8 to 32. Every
// function on a context checks this first and leaves a context that fails it alone.
bool HasValidLengths(const TCryptContext& c);

} // namespace vek::crypto
