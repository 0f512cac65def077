// The session cipher over the CBC routines.
#include "crypto/session_cipher.h"

#include <algorithm>

namespace vek::crypto {
namespace {

using DesKeyView = std::span<const std::uint8_t, kDesKeySize>;

// Takes the 8-byte key at offset 8 * index when KeyLen covers it, else the key at offset 0. With
// KeyLen 16, index 1 needs 16 bytes and reads offset 8, while index 2 needs 24 and falls back to
// offset 0.
DesKeyView DesKey(const TCryptContext& c, std::size_t index)
{
    // A shorter key stands in for its missing parts with K1.
    const std::size_t from = (8 * (index + 1) <= c.KeyLen) ? 8 * index : 0;
    return DesKeyView(c.SessionKey.data() + from, kDesKeySize);
}

// One single-DES pass from a copy of the stored block; returns the value it wrote back.
std::array<std::uint8_t, kDesBlockSize> DesPass(DesKeyView key,
                                                const std::array<std::uint8_t, kChainSize>& stored,
                                                CbcDirection direction,
                                                std::span<std::uint8_t> body)
{
    std::array<std::uint8_t, kDesBlockSize> chain;
    // Each pass starts from its own copy of the stored block's first kDesBlockSize bytes. So the
    // three triple-DES passes all chain from the same value, and the stored block changes only
    // after all of them.
    std::copy_n(stored.begin(), kDesBlockSize, chain.begin());
    DesCbc(key, chain, direction, body, body);
    return chain;
}

void RunSession(TCryptContext& c, CbcDirection direction, std::span<std::uint8_t> body)
{
    const bool encrypt = direction == CbcDirection::Encrypt;
    auto& stored = encrypt ? c.EncryptChain : c.DecryptChain;
    if (c.Cipher == kCipherAes) {
        // AES works on a copy so that a FixedChain context keeps its stored block untouched.
        std::array<std::uint8_t, kChainSize> chain = stored;
        // The AES key is the first KeyLen bytes of SessionKey.
        AesCbc(std::span<const std::uint8_t>(c.SessionKey).first(c.KeyLen), chain, direction, body);
        if (c.FixedChain == 0) {
            stored = chain;
        }
        return;
    }
    // The value the stored block takes afterwards, filled from the one pass whose write-back
    // counts.
    std::array<std::uint8_t, kDesBlockSize> next;
    if (c.Cipher == kCipherDes) {
        next = DesPass(DesKey(c, 0), stored, direction, body);
    } else if (encrypt) {
        DesPass(DesKey(c, 0), stored, CbcDirection::Encrypt, body);
        DesPass(DesKey(c, 1), stored, CbcDirection::Decrypt, body);
        next = DesPass(DesKey(c, 2), stored, CbcDirection::Encrypt, body);
    } else {
        next = DesPass(DesKey(c, 2), stored, CbcDirection::Decrypt, body);
        DesPass(DesKey(c, 1), stored, CbcDirection::Encrypt, body);
        DesPass(DesKey(c, 0), stored, CbcDirection::Decrypt, body);
    }
    if (c.FixedChain == 0) {
        // Only the first kDesBlockSize bytes of the stored block are replaced; any further bytes
        // stay as they were.
        std::copy(next.begin(), next.end(), stored.begin());
    }
}

} // namespace

void SessionCipher(TCryptContext& c, CbcDirection direction, std::span<std::uint8_t> body)
{
    // Also rejects a direction that is neither enumerator, such as a value cast in from an
    // integer.
    if (direction != CbcDirection::Encrypt && direction != CbcDirection::Decrypt) {
        return;
    }
    if (c.Cipher != kCipherDes && c.Cipher != kCipherTripleDes && c.Cipher != kCipherAes) {
        return;
    }
    if (!HasValidLengths(c)) {
        return;
    }
    // These bounds are checked before RunSession, so a refused body also leaves the stored
    // chaining block unchanged.
    if (body.empty() || body.size() > kMaxCbcLength) {
        return;
    }
    RunSession(c, direction, body);
}

void SessionEncrypt(TCryptContext& c, std::span<std::uint8_t> body)
{
    SessionCipher(c, CbcDirection::Encrypt, body);
}

void SessionDecrypt(TCryptContext& c, std::span<std::uint8_t> body)
{
    SessionCipher(c, CbcDirection::Decrypt, body);
}

} // namespace vek::crypto
