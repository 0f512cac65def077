// The session cipher of a key context.
#include "comm/crypt/key_context.h"

#include "crypto/session_cipher.h"

namespace vek::comm {

void KeyContext::Encrypt(std::span<std::uint8_t> body)
{
    crypto::SessionEncrypt(*context_, body);
}

void KeyContext::Decrypt(std::span<std::uint8_t> body)
{
    crypto::SessionDecrypt(*context_, body);
}

KeyContext* KeyContextOf(BodyCipher* cipher)
{
    return dynamic_cast<KeyContext*>(cipher);
}

} // namespace vek::comm
