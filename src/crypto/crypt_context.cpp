// Reading the parameter record, and wiping a context.
#include "crypto/crypt_context.h"

#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"

namespace vek::crypto {

// The five words sit at byte offsets 0, 2, 4, 6 and 8 in field order, so bytes 02 00 at offset 2
// give Cipher 2 (AES).
TCryptParams ParseCryptParams(std::span<const std::uint8_t, kCryptParamsSize> record)
{
    using platform::GetLe16;
    return TCryptParams{GetLe16(record, 0), GetLe16(record, 2), GetLe16(record, 4),
                        GetLe16(record, 6), GetLe16(record, 8)};
}

bool HasValidLengths(const TCryptContext& c)
{
    // Bounding both lengths keeps every first(PublicKeyLen) and first(KeyLen) view inside the
    // 64-byte and 32-byte arrays.
    return (c.PublicKeyLen == 32 || c.PublicKeyLen == 64) && c.KeyLen >= 8 &&
           c.KeyLen <= kSessionKeySize;
}

TCryptContext::~TCryptContext()
{
    // Each buffer that held key material is zeroed through WipeSecret before the memory of the
    // context is released.
    platform::WipeSecret(SharedSecret.data(), SharedSecret.size());
    platform::WipeSecret(PrivateKey.data(), PrivateKey.size());
    platform::WipeSecret(SessionKey.data(), SessionKey.size());
    platform::WipeSecret(EncryptChain.data(), EncryptChain.size());
    platform::WipeSecret(DecryptChain.data(), DecryptChain.size());
    platform::WipeSecret(PublicKey.data(), PublicKey.size());
    platform::WipeSecret(&KeyBitOffset, sizeof KeyBitOffset);
}

} // namespace vek::crypto
