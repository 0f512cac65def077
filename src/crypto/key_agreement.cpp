// Diffie-Hellman over the configured 512-bit prime (or its top 256 bits for 32-byte keys),
// and the cutting of the session key from the shared secret.
#include "crypto/key_agreement.h"

#include "platform/secrets/wipe.h"

namespace vek::crypto {
namespace {

// First private-key bytes are kept in 1..196. Replacement draws come from 0..195, and
// MakePrivateKey's loop rejects 0 again.
constexpr std::uint8_t kFirstByteLimit = 196;

// A uniform value in 0..bound - 1 from whole random bytes, rejecting those above the range.
bool DrawBelow(const RandomByteSource& random, std::uint8_t bound, std::uint8_t& out)
{
    for (;;) {
        std::uint8_t b = 0;
        if (!random(std::span<std::uint8_t>(&b, 1))) {
            return false;
        }
        // Rejecting out-of-range bytes instead of reducing them keeps every accepted value equally
        // likely.
        if (b < bound) {
            out = b;
            return true;
        }
    }
}

bool MakePrivateKey(TCryptContext& c, const RandomByteSource& random)
{
    // All 64 bytes are filled even when PublicKeyLen is 32; only the first PublicKeyLen of them
    // form the exponent.
    if (!random(c.PrivateKey)) {
        return false;
    }
    // The host expects the key's first byte in 1..196 and its last byte odd.
    while (c.PrivateKey.front() == 0 || c.PrivateKey.front() > kFirstByteLimit) {
        if (!DrawBelow(random, kFirstByteLimit, c.PrivateKey.front())) {
            return false;
        }
    }
    c.PrivateKey.back() |= 1;
    return true;
}

std::span<const std::uint8_t> Exponent(const TCryptContext& c)
{
    return std::span<const std::uint8_t>(c.PrivateKey).first(c.PublicKeyLen);
}

void WipeNumber(Number& n)
{
    platform::WipeSecret(n.Limbs.data(), sizeof n.Limbs);
    n.Length = 0;
}

} // namespace

void ApplyCryptParams(TCryptContext& c, const TCryptParams& p)
{
    // Every field is reset first, so any value that the switch leaves alone falls back to triple
    // DES, a 24-byte key, a 64-byte public key and fixed chaining.
    c.FormatMarker = 1;
    c.PublicKeyLen = 64;
    c.KeyLen = 24;
    c.Cipher = kCipherTripleDes;
    c.FixedChain = 1;
    if (p.PublicKeyLen == 32 || p.PublicKeyLen == 64) {
        c.PublicKeyLen = p.PublicKeyLen;
    }
    // Example: Cipher 1 with KeyLen 12 keeps 24; Cipher 2 with KeyLen 20 becomes 32; Cipher 7
    // ignores KeyLen and stays triple DES with 24; DES always takes 8.
    switch (p.Cipher) {
    case kCipherDes:
        c.Cipher = kCipherDes;
        c.KeyLen = 8;
        break;
    case kCipherTripleDes:
        if (p.KeyLen == 8 || p.KeyLen == 16 || p.KeyLen == 24) {
            c.KeyLen = p.KeyLen;
        }
        break;
    case kCipherAes:
        c.Cipher = kCipherAes;
        c.KeyLen = (p.KeyLen == 16 || p.KeyLen == 24 || p.KeyLen == 32) ? p.KeyLen : 32;
        break;
    default:
        break;
    }
    if (p.ChainIV == 0) {
        c.FixedChain = 0;
    }
}

std::unique_ptr<TCryptContext> InitEncryption(const TCryptParams& params,
                                              const CryptoSettings& settings,
                                              const RandomByteSource& random)
{
    if (CheckCryptoSettings(settings) || !random) {
        return nullptr;
    }
    auto c = std::make_unique<TCryptContext>();
    ApplyCryptParams(*c, params);
    c->Generator = settings.Generator;
    // For 32-byte keys the modulus is the top half of the prime.
    const auto m = FromBytes(std::span<const std::uint8_t>(settings.Prime).first(c->PublicKeyLen));
    // An empty Group from Modulus::Make ends initialisation with no context, as does a failing
    // random source.
    c->Group = Modulus::Make(*m);
    if (!c->Group || !MakePrivateKey(*c, random)) {
        return nullptr;
    }
    c->KeyBitOffset = settings.DefaultBitOffset;
    return c;
}

std::span<const std::uint8_t, kMaxPublicKeyLen> GetPublicKey(TCryptContext& c)
{
    // Clearing first means that a context failing the checks or the power gets a zeroed block, and
    // that for 32-byte keys bytes 32 to 63 stay zero.
    c.PublicKey.fill(0);
    if (c.Group && HasValidLengths(c)) {
        if (const auto y = PowMod(Number::Small(c.Generator), Exponent(c), *c.Group)) {
            ToBytes(*y, std::span<std::uint8_t>(c.PublicKey).first(c.PublicKeyLen));
        }
    }
    return c.PublicKey;
}

bool SetPublicKey(TCryptContext& c, std::span<const std::uint8_t> host_key)
{
    if (!c.Group || !HasValidLengths(c) || host_key.size() < c.PublicKeyLen) {
        return false;
    }
    const auto y = FromBytes(host_key.first(c.PublicKeyLen));
    const auto upper = Subtract(c.Group->Value(), Number::Small(2));
    // Accepting only 2..m - 2 excludes 0, 1 and m - 1, whose powers can only be 0, 1 or m - 1.
    if (!y || !upper || Compare(*y, Number::Small(2)) < 0 || Compare(*y, *upper) > 0) {
        return false;
    }
    auto s = PowMod(*y, Exponent(c), *c.Group);
    if (!s) {
        return false;
    }
    // Clearing before the write leaves no bytes of an earlier secret past PublicKeyLen. The big
    // number holding the secret is wiped right after.
    c.SharedSecret.fill(0);
    ToBytes(*s, std::span<std::uint8_t>(c.SharedSecret).first(c.PublicKeyLen));
    WipeNumber(*s);
    GenLocalKey(c, c.KeyBitOffset);
    return true;
}

void GenLocalKey(TCryptContext& c, std::uint16_t bit_offset)
{
    if (!HasValidLengths(c)) {
        return;
    }
    c.KeyBitOffset = bit_offset;
    // Zeroing first leaves the bytes past KeyLen clear, as derivation fills only KeyLen of them.
    c.SessionKey.fill(0);
    DeriveSessionKey(std::span<const std::uint8_t>(c.SharedSecret).first(c.PublicKeyLen),
                     bit_offset, std::span<std::uint8_t>(c.SessionKey).first(c.KeyLen));
}

void SetLocalKey(TCryptContext& c, std::span<const std::uint8_t, kSessionKeySize> key)
{
    c.KeyBitOffset = 0;
    std::copy(key.begin(), key.end(), c.SessionKey.begin());
}

bool DeriveSessionKey(std::span<const std::uint8_t> secret, std::uint16_t bit_offset,
                      std::span<std::uint8_t> key)
{
    if (secret.empty() || key.size() < 2) {
        return false;
    }
    const std::size_t bits = 8 * secret.size();
    // Example: a 64-byte secret has 512 bits, and offset 133 gives start 133, so key[0] begins at
    // bit 5 of byte 16: (s[16] << 5 | s[17] >> 3), cut to 8 bits.
    const std::size_t start = bit_offset % bits;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::size_t bit = (start + 8 * i) % bits;
        const std::size_t at = bit / 8;
        const unsigned shift = bit % 8;
        const unsigned hi = secret[at];
        // Taking the next byte modulo size wraps the bit string, so a window that starts in the
        // last byte borrows the top bits of byte 0.
        const unsigned lo = secret[(at + 1) % secret.size()];
        key[i] = static_cast<std::uint8_t>(shift == 0 ? hi : (hi << shift) | (lo >> (8 - shift)));
    }
    // Only the first two bytes are tested: a key starting 00 00 gets 55 55 there and keeps the
    // rest of its bytes.
    if (key[0] == 0 && key[1] == 0) {
        key[0] = key[1] = 0x55;
    }
    return true;
}

} // namespace vek::crypto
