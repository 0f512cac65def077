// The protocol constants of the encryption that both ends of a connection must share: the
// Diffie-Hellman group, the bit offsets of the key derivation and the constants of the local
// key-byte generator. The defaults are this project's own values; a site sets them to those
// of its host gateway.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vek::crypto {

inline constexpr std::size_t kPrimeBytes = 64;

// The default Diffie-Hellman prime: a 512-bit safe prime p (p and (p - 1) / 2 both prime,
// p mod 24 = 23, so 2 generates the subgroup of prime order (p - 1) / 2). It was made once
// for this project with `openssl dhparam -2 512` and checked with Miller-Rabin in Python.
inline constexpr std::array<std::uint8_t, kPrimeBytes> kDefaultPrime = {
    0xbc, 0xdc, 0x87, 0xaf, 0x63, 0xda, 0x74, 0x86, 0xef, 0xeb, 0x65, 0x0e, 0xb2, 0x1b, 0xe1, 0x94,
    0x0d, 0x8a, 0x65, 0x55, 0x63, 0xe9, 0x47, 0x80, 0x00, 0xcc, 0xd8, 0xa0, 0x19, 0x2b, 0x3d, 0x20,
    0x08, 0xb2, 0xe7, 0x6c, 0x4c, 0xa2, 0x9c, 0xdb, 0x72, 0x17, 0x0e, 0xcd, 0x59, 0xdf, 0xc1, 0x5d,
    0xcd, 0x6b, 0x42, 0xb0, 0xda, 0xe9, 0x20, 0x9f, 0x22, 0x8f, 0xe5, 0x5d, 0xbd, 0x4c, 0x46, 0x6f};

struct CryptoSettings {
    std::array<std::uint8_t, kPrimeBytes> Prime = kDefaultPrime; // big-endian, 512 bits
    std::uint16_t Generator = 2;
    // The bit offset of a key derived before any is given, and the one that client and
    // gateway pass after the key agreement.
    std::uint16_t DefaultBitOffset = 0;
    std::uint16_t SharedBitOffset = 133;
    // Local key-byte generator: seed := seed * multiplier mod modulus, then a seed above the
    // threshold is lowered by one. 32749 is the largest prime below 2^15 and 16807 one of
    // its primitive roots, so the seeds run through a full cycle.
    std::uint16_t LocalKeyMultiplier = 16807;
    std::uint16_t LocalKeyModulus = 32749;
    std::uint16_t LocalKeyThreshold = 32000;

    bool operator==(const CryptoSettings&) const = default;
};

// Nothing when `s` can be used, otherwise why not. The rules: the prime has its top bit set
// and is odd; the generator is at least 2 (it is then below both moduli); the local-key
// modulus lies in 2..32767, the multiplier in 2..modulus - 1 and the threshold below the
// modulus. The bit offsets take any value.
std::optional<std::string> CheckCryptoSettings(const CryptoSettings& s);

// The settings of the whole library, read by every new encryption context.
CryptoSettings CryptoSettingsInForce();

// Puts `s` in force when it passes the check; otherwise keeps the settings in force, stores
// the reason in `why` (when given) and returns false. This is the one entry for the library's
// configuration reader: it passes the values it read with the rest of the configuration, and
// every later VC_InitEncryption and UT_RandomInt uses them.
bool SetCryptoSettings(const CryptoSettings& s, std::string* why = nullptr);

} // namespace vek::crypto
