// The OpenSSL reference. It uses the low-level DES and AES block functions on purpose: they
// are the plain primitives, free of any mode logic that could hide a difference.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "openssl_oracle.h"

#include <memory>
#include <openssl/aes.h>
#include <openssl/bn.h>
#include <openssl/des.h>
#include <stdexcept>

namespace vek::test {
namespace {

// Either a DES schedule or a pair of AES schedules, chosen by `is_des`; `size` is the block
// length, 8 or 16.
struct BlockCipher {
    std::size_t size = 0;
    DES_key_schedule des{};
    AES_KEY aes_enc{};
    // AES_decrypt needs its own decryption schedule, so both are built up front.
    AES_KEY aes_dec{};
    bool is_des = false;

    void Run(bool encrypt, const std::uint8_t* in, std::uint8_t* out) const
    {
        if (is_des) {
            DES_cblock i;
            DES_cblock o;
            std::copy(in, in + 8, i);
            // The block goes through DES_cblock copies because that is the type the call takes,
            // and the schedule is cast to non-const for its signature.
            DES_ecb_encrypt(&i, &o, const_cast<DES_key_schedule*>(&des),
                            encrypt ? DES_ENCRYPT : DES_DECRYPT);
            std::copy(o, o + 8, out);
        } else if (encrypt) {
            AES_encrypt(in, out, &aes_enc);
        } else {
            AES_decrypt(in, out, &aes_dec);
        }
    }
    void Encrypt(const std::uint8_t* in, std::uint8_t* out) const { Run(true, in, out); }
    void Decrypt(const std::uint8_t* in, std::uint8_t* out) const { Run(false, in, out); }
};

// Precondition: for DES, the key holds at least 8 bytes, and only the first 8 are used.
BlockCipher MakeCipher(OracleCipher cipher, const Bytes& key)
{
    BlockCipher c;
    if (cipher == OracleCipher::Des) {
        c.is_des = true;
        c.size = 8;
        DES_cblock k;
        std::copy(key.begin(), key.begin() + 8, k);
        // The unchecked variant skips the parity and weak-key checks, so any random 8 bytes are
        // accepted.
        DES_set_key_unchecked(&k, &c.des);
    } else {
        c.size = 16;
        // Key lengths 16, 24 and 32 give 128, 192 and 256 bits; any other length fails key setup
        // and throws.
        const int bits = static_cast<int>(key.size() * 8);
        if (AES_set_encrypt_key(key.data(), bits, &c.aes_enc) != 0 ||
            AES_set_decrypt_key(key.data(), bits, &c.aes_dec) != 0) {
            throw std::runtime_error("bad AES key length");
        }
    }
    return c;
}

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

BnPtr Bn(const Bytes& b)
{
    // BN_bin2bn reads the bytes as big-endian, and the unique_ptr frees the number with BN_free.
    return BnPtr(BN_bin2bn(b.data(), static_cast<int>(b.size()), nullptr), &BN_free);
}

} // namespace

Bytes OracleCbc(OracleCipher cipher, const Bytes& key, Bytes& chain, bool encrypt,
                const Bytes& data)
{
    const BlockCipher c = MakeCipher(cipher, key);
    const std::size_t n = c.size;
    Bytes out(data.size());
    // Works on a copy of the chain and writes it back only at the end.
    Bytes v = chain;
    std::size_t i = 0;
    // Only whole blocks are chained; `i` stops at the largest multiple of `n` that fits. With DES
    // and 21 bytes: blocks at 0 and 8, then `i` is 16 with a 5-byte tail.
    for (; i + n <= data.size(); i += n) {
        // Sized for the larger block, AES's 16 bytes.
        std::uint8_t x[16];
        std::uint8_t y[16];
        if (encrypt) {
            for (std::size_t j = 0; j < n; ++j) {
                x[j] = data[i + j] ^ v[j];
            }
            c.Encrypt(x, y);
            std::copy(y, y + n, out.begin() + i);
            // When encrypting, the next chain is the ciphertext block just produced.
            v.assign(y, y + n);
        } else {
            c.Decrypt(&data[i], y);
            for (std::size_t j = 0; j < n; ++j) {
                out[i + j] = y[j] ^ v[j];
            }
            // When decrypting, the next chain is the ciphertext block just read, so both
            // directions end on the same chain.
            v.assign(data.begin() + i, data.begin() + i + n);
        }
    }
    // The tail is XORed with E_K(chain) in both directions, so it uses Encrypt even when
    // decrypting, and it does not move the chain.
    if (i < data.size()) {
        std::uint8_t pad[16];
        c.Encrypt(v.data(), pad);
        for (std::size_t j = 0; i + j < data.size(); ++j) {
            out[i + j] = data[i + j] ^ pad[j];
        }
    }
    chain = v;
    return out;
}

Bytes OracleSession(int cipher, const Bytes& key, Bytes& chain, bool carry, bool encrypt,
                    const Bytes& body)
{
    // Cipher 2 is AES, chained on the full 16-byte block.
    if (cipher == 2) {
        Bytes v = chain;
        // Works on a copy, so `chain` moves only when `carry` is set.
        Bytes out = OracleCbc(OracleCipher::Aes, key, v, encrypt, body);
        if (carry) {
            chain = v;
        }
        return out;
    }
    // The DES paths use only the 8-byte prefixes of the key and the chain.
    const Bytes k1(key.begin(), key.begin() + 8);
    if (cipher == 0) {
        Bytes v(chain.begin(), chain.begin() + 8);
        Bytes out = OracleCbc(OracleCipher::Des, k1, v, encrypt, body);
        if (carry) {
            std::copy(v.begin(), v.end(), chain.begin());
        }
        return out;
    }
    // Short keys reuse k1: an 8-byte key gives k1 = k2 = k3, and a 16-byte key gives k3 = k1.
    const Bytes k2 = key.size() >= 16 ? Bytes(key.begin() + 8, key.begin() + 16) : k1;
    const Bytes k3 = key.size() >= 24 ? Bytes(key.begin() + 16, key.begin() + 24) : k1;
    // All three passes start from the same 8-byte chain, each then moving its own copy.
    const Bytes start(chain.begin(), chain.begin() + 8);
    Bytes v1 = start;
    Bytes v2 = start;
    Bytes v3 = start;
    Bytes out;
    Bytes next;
    if (encrypt) {
        // Encryption is E under k1, then D under k2, then E under k3, each a full CBC pass; the
        // carried chain comes from the third pass, which produces the final ciphertext.
        out = OracleCbc(OracleCipher::Des, k1, v1, true, body);
        out = OracleCbc(OracleCipher::Des, k2, v2, false, out);
        out = OracleCbc(OracleCipher::Des, k3, v3, true, out);
        next = v3;
    } else {
        // Decryption reverses the passes; v1 belongs to the pass that reads the incoming
        // ciphertext, so it ends on the same block as the sender's v3.
        out = OracleCbc(OracleCipher::Des, k3, v1, false, body);
        out = OracleCbc(OracleCipher::Des, k2, v2, true, out);
        out = OracleCbc(OracleCipher::Des, k1, v3, false, out);
        next = v1;
    }
    if (carry) {
        // Only the first 8 bytes of `chain` are overwritten.
        std::copy(next.begin(), next.end(), chain.begin());
    }
    return out;
}

namespace {

using CtxPtr = std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)>;

Bytes ToWidth(const BIGNUM* r, std::size_t width)
{
    Bytes out(width);
    // BN_bn2binpad pads with leading zeros up to `width` and returns a negative value when the
    // number needs more bytes.
    if (BN_bn2binpad(r, out.data(), static_cast<int>(width)) < 0) {
        throw std::runtime_error("result too long");
    }
    return out;
}

} // namespace

Bytes OracleMultiply(const Bytes& a, const Bytes& b, std::size_t width)
{
    const BnPtr x = Bn(a);
    const BnPtr y = Bn(b);
    BnPtr r(BN_new(), &BN_free);
    CtxPtr ctx(BN_CTX_new(), &BN_CTX_free);
    // BN_mul returns 0 on failure.
    if (!BN_mul(r.get(), x.get(), y.get(), ctx.get())) {
        throw std::runtime_error("BN_mul failed");
    }
    return ToWidth(r.get(), width);
}

Bytes OraclePowMod(const Bytes& base, const Bytes& exponent, const Bytes& modulus,
                   std::size_t width)
{
    const BnPtr b = Bn(base);
    const BnPtr e = Bn(exponent);
    const BnPtr m = Bn(modulus);
    BnPtr r(BN_new(), &BN_free);
    CtxPtr ctx(BN_CTX_new(), &BN_CTX_free);
    if (!BN_mod_exp(r.get(), b.get(), e.get(), m.get(), ctx.get())) {
        throw std::runtime_error("BN_mod_exp failed");
    }
    return ToWidth(r.get(), width);
}

Bytes RandomBytes(std::mt19937& rng, std::size_t n)
{
    Bytes b(n);
    for (auto& x : b) {
        // Keeps the low 8 bits of each 32-bit output.
        x = static_cast<std::uint8_t>(rng());
    }
    return b;
}

} // namespace vek::test
