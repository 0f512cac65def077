// Encryption and decryption of one message body in place with a connection's context.
#pragma once

#include "crypto/cbc.h"
#include "crypto/crypt_context.h"

#include <span>

namespace vek::crypto {

// AES and DES are one CBC pass. Triple DES is three whole single-DES CBC passes over the body,
// each from the same stored chaining block: encryption under K1, decryption under K2,
// encryption under K3 (K2 = K1 for an 8-byte key, K3 = K1 for an 8- or 16-byte key), and the
// reverse to decrypt. Unless FixedChain is set, the stored block then moves on: to the value
// the last pass wrote back when encrypting, to the one the first pass wrote back (the last
// full block received) when decrypting. A body the CBC routine refuses (empty or above 32000
// bytes) stays as it was; a context with an unknown cipher or with lengths that do not fit
// its buffers leaves every body alone.
void SessionEncrypt(TCryptContext& context, std::span<std::uint8_t> body);
void SessionDecrypt(TCryptContext& context, std::span<std::uint8_t> body);
void SessionCipher(TCryptContext& context, CbcDirection direction, std::span<std::uint8_t> body);

} // namespace vek::crypto
