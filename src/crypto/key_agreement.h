// The key agreement of one connection: a context from the caller's parameters with a fresh
// private key, the public key, the host's public key turned into the shared secret, and the
// session key cut from that secret (or given by the caller).
#pragma once

#include "crypto/crypt_context.h"
#include "crypto/crypto_settings.h"
#include "crypto/random.h"

#include <memory>
#include <span>

namespace vek::crypto {

// The parameters applied to a fresh context: out-of-range values fall back to triple DES with
// a 24-byte key, a 64-byte public key and fixed chaining, as the caller may rely on.
void ApplyCryptParams(TCryptContext& context, const TCryptParams& params);

// A new context for `params` in the group of `settings`, with a private key of 64 random
// bytes whose first byte is then forced into 1..196 and whose last byte is made odd. Nothing
// when the random source fails or the settings are not usable.
std::unique_ptr<TCryptContext> InitEncryption(const TCryptParams& params,
                                              const CryptoSettings& settings,
                                              const RandomByteSource& random = SystemRandom);

// generator^x mod m, x being the first PublicKeyLen private-key bytes, into the context's
// public-key block; the first PublicKeyLen bytes of the returned block are the key, most
// significant first.
std::span<const std::uint8_t, kMaxPublicKeyLen> GetPublicKey(TCryptContext& context);

// Takes the host's public key (its first PublicKeyLen bytes), computes the shared secret and
// derives the session key with the context's bit offset. Refuses a key outside [2, m - 2],
// which would force a known secret, and a short buffer: false, and the context is unchanged.
bool SetPublicKey(TCryptContext& context, std::span<const std::uint8_t> host_key);

// Stores the bit offset and derives the session key again from the shared secret.
void GenLocalKey(TCryptContext& context, std::uint16_t bit_offset);

// The caller's own session key (32 bytes, of which the cipher uses KeyLen); bit offset 0.
void SetLocalKey(TCryptContext& context, std::span<const std::uint8_t, kSessionKeySize> key);

// Session key byte i is the 8 bits of `secret`, read as a circular bit string with the top
// bit of its first byte first, that start at bit (bit_offset mod 8 * size) + 8 * i. When the
// first two key bytes are both zero they become 0x55. False for an empty secret or a key of
// fewer than 2 bytes.
bool DeriveSessionKey(std::span<const std::uint8_t> secret, std::uint16_t bit_offset,
                      std::span<std::uint8_t> key);

} // namespace vek::crypto
