// Reading the parameter record, and wiping a context.
#include "crypto/crypt_context.h"

#include "platform/wipe.h"

namespace vek::crypto {
namespace {

std::uint16_t Le16(std::span<const std::uint8_t, kCryptParamsSize> r, std::size_t at)
{
    return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8));
}

} // namespace

TCryptParams ParseCryptParams(std::span<const std::uint8_t, kCryptParamsSize> record)
{
    return TCryptParams{Le16(record, 0), Le16(record, 2), Le16(record, 4), Le16(record, 6),
                        Le16(record, 8)};
}

bool HasValidLengths(const TCryptContext& c)
{
    return (c.PublicKeyLen == 32 || c.PublicKeyLen == 64) && c.KeyLen >= 8 &&
           c.KeyLen <= kSessionKeySize;
}

TCryptContext::~TCryptContext()
{
    platform::WipeSecret(SharedSecret.data(), SharedSecret.size());
    platform::WipeSecret(PrivateKey.data(), PrivateKey.size());
    platform::WipeSecret(SessionKey.data(), SessionKey.size());
    platform::WipeSecret(EncryptChain.data(), EncryptChain.size());
    platform::WipeSecret(DecryptChain.data(), DecryptChain.size());
    platform::WipeSecret(PublicKey.data(), PublicKey.size());
    platform::WipeSecret(&KeyBitOffset, sizeof KeyBitOffset);
}

} // namespace vek::crypto
