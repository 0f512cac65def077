// An independent reference built only from OpenSSL's single-block primitives and big-number
// functions: CBC with the residual-block tail rule, the three-pass triple DES of the session
// cipher, and modular exponentiation. Test use only.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vek::test {

using Bytes = std::vector<std::uint8_t>;

enum class OracleCipher { Des, Aes };

// CBC over `data` from `chain`, whole blocks chained, a short tail XORed with E_K(chain); the
// chaining value after the call goes back into `chain`.
Bytes OracleCbc(OracleCipher cipher, const Bytes& key, Bytes& chain, bool encrypt,
                const Bytes& data);

// One message body through the session cipher (cipher 0 DES, 1 triple DES, 2 AES) from the
// stored block `chain`, which moves on when `carry` is set.
Bytes OracleSession(int cipher, const Bytes& key, Bytes& chain, bool carry, bool encrypt,
                    const Bytes& body);

// base^exponent mod modulus, all big-endian; the result in `width` bytes.
Bytes OraclePowMod(const Bytes& base, const Bytes& exponent, const Bytes& modulus,
                   std::size_t width);

// a * b, big-endian, in `width` bytes.
Bytes OracleMultiply(const Bytes& a, const Bytes& b, std::size_t width);

Bytes RandomBytes(std::mt19937& rng, std::size_t n);

} // namespace vek::test
