// The CBC routines and the session cipher against the OpenSSL reference, on random lengths
// from 1 to 32000 bytes and on the lengths around block boundaries and the limit.
#include "aes_engines.h"
#include "crypto/cbc.h"
#include "crypto/session_cipher.h"
#include "openssl_oracle.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace vek::crypto;
using vek::test::Bytes;
using vek::test::OracleCbc;
using vek::test::OracleCipher;
using vek::test::OracleSession;
using vek::test::RandomBytes;

// A fixed seed makes the random lengths, keys and data the same on every run.
constexpr std::uint32_t kSeed = 20261215;

std::vector<std::size_t> Lengths(std::mt19937& rng)
{
    // Lengths on both sides of the 8- and 16-byte boundaries, short tails, and the two largest
    // lengths near the limit.
    std::vector<std::size_t> n = {1,  5,  7,   8,   9,   15,  16,    17,   21,
                                  31, 33, 127, 128, 129, 144, 31999, 32000};
    // Adds 40 random lengths from 1 to kMaxCbcLength inclusive, 57 lengths in all.
    std::uniform_int_distribution<std::size_t> any(1, kMaxCbcLength);
    for (int i = 0; i < 40; ++i) {
        n.push_back(any(rng));
    }
    return n;
}

TEST(CbcAgainstOracle, DesBothDirections)
{
    // All data comes from this one generator in a fixed order: the lengths first, then the key, IV
    // and plaintext for each length.
    std::mt19937 rng(kSeed);
    for (const std::size_t n : Lengths(rng)) {
        SCOPED_TRACE("length " + std::to_string(n));
        const Bytes key = RandomBytes(rng, 8);
        const Bytes iv = RandomBytes(rng, 8);
        const Bytes plain = RandomBytes(rng, n);
        // The reference moves this chain, and the implementation's chain must end on the same
        // value.
        Bytes oracle_chain = iv;
        const Bytes expected = OracleCbc(OracleCipher::Des, key, oracle_chain, true, plain);

        Bytes chain = iv;
        Bytes out(n);
        const std::span<const std::uint8_t, 8> k(key.data(), 8);
        ASSERT_EQ(DesCbc(k, std::span<std::uint8_t, 8>(chain.data(), 8), CbcDirection::Encrypt,
                         plain, out),
                  kCbcOk);
        ASSERT_EQ(out, expected);
        ASSERT_EQ(chain, oracle_chain);

        chain = iv;
        ASSERT_EQ(
            DesCbc(k, std::span<std::uint8_t, 8>(chain.data(), 8), CbcDirection::Decrypt, out, out),
            kCbcOk);
        ASSERT_EQ(out, plain);
        ASSERT_EQ(chain, oracle_chain);
    }
}

TEST(CbcAgainstOracle, AesEveryKeyLengthBothDirections)
{
    std::mt19937 rng(kSeed + 1);
    // Lengths is called again for each key size, so each key size draws its own random lengths.
    for (const std::size_t key_len : {16u, 24u, 32u}) {
        for (const std::size_t n : Lengths(rng)) {
            SCOPED_TRACE("key " + std::to_string(key_len) + ", length " + std::to_string(n));
            const Bytes key = RandomBytes(rng, key_len);
            const Bytes iv = RandomBytes(rng, 16);
            const Bytes plain = RandomBytes(rng, n);
            Bytes oracle_chain = iv;
            const Bytes expected = OracleCbc(OracleCipher::Aes, key, oracle_chain, true, plain);

            // One reference result is shared by every engine.
            for (const AesEngine engine : test::AesEngines()) {
                SCOPED_TRACE(test::EngineName(engine));
                Bytes chain = iv;
                Bytes data = plain;
                ASSERT_EQ(AesCbcWith(engine, key, std::span<std::uint8_t, 16>(chain.data(), 16),
                                     CbcDirection::Encrypt, data),
                          kCbcOk);
                ASSERT_EQ(data, expected);
                ASSERT_EQ(chain, oracle_chain);

                chain = iv;
                ASSERT_EQ(AesCbcWith(engine, key, std::span<std::uint8_t, 16>(chain.data(), 16),
                                     CbcDirection::Decrypt, data),
                          kCbcOk);
                ASSERT_EQ(data, plain);
                ASSERT_EQ(chain, oracle_chain);
            }
        }
    }
}

struct SessionCase {
    std::uint16_t Cipher;
    std::uint16_t KeyLen;
    std::uint16_t FixedChain;
};

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << "cipher " << c.Cipher << " key " << c.KeyLen << " fixed " << c.FixedChain;
}

class SessionAgainstOracle : public testing::TestWithParam<SessionCase> {};

// A sender and a receiver context exchange a run of messages; each ciphertext must equal the
// reference, and the receiver must get every message back, also when the chain carries over.
TEST_P(SessionAgainstOracle, RunOfMessages)
{
    const SessionCase& p = GetParam();
    // The seed mixes in the parameters, so each case gets its own key and messages.
    std::mt19937 rng(kSeed + 2 + p.Cipher * 100 + p.KeyLen + p.FixedChain);
    const Bytes key = RandomBytes(rng, p.KeyLen);
    TCryptContext sender;
    TCryptContext receiver;
    for (TCryptContext* c : {&sender, &receiver}) {
        c->Cipher = p.Cipher;
        c->KeyLen = p.KeyLen;
        c->FixedChain = p.FixedChain;
        std::copy(key.begin(), key.end(), c->SessionKey.begin());
    }
    // Both reference chains start as 16 zero bytes; the per-message chain checks require the
    // contexts to start from the same block.
    Bytes oracle_enc(16, 0);
    Bytes oracle_dec(16, 0);
    std::vector<std::size_t> lengths = Lengths(rng);
    // Keeps only the first 20 lengths: the 17 fixed ones and 3 random ones.
    lengths.resize(20);
    for (const std::size_t n : lengths) {
        SCOPED_TRACE("length " + std::to_string(n));
        const Bytes plain = RandomBytes(rng, n);
        // A zero FixedChain means the chain carries over from one message to the next; otherwise
        // it stays put.
        const bool carry = p.FixedChain == 0;
        const Bytes expected = OracleSession(p.Cipher, key, oracle_enc, carry, true, plain);
        Bytes body = plain;
        SessionEncrypt(sender, body);
        ASSERT_EQ(body, expected);
        ASSERT_EQ(Bytes(sender.EncryptChain.begin(), sender.EncryptChain.end()), oracle_enc);

        // Only the reference decryption chain is used here; its output is discarded.
        OracleSession(p.Cipher, key, oracle_dec, carry, false, expected);
        SessionDecrypt(receiver, body);
        ASSERT_EQ(body, plain);
        ASSERT_EQ(Bytes(receiver.DecryptChain.begin(), receiver.DecryptChain.end()), oracle_dec);
    }
}

// Twelve cases: DES, triple DES with 8-, 16- and 24-byte keys, and AES, with both a fixed and a
// carried chain.
INSTANTIATE_TEST_SUITE_P(
    Ciphers, SessionAgainstOracle,
    testing::Values(SessionCase{kCipherDes, 8, 1}, SessionCase{kCipherDes, 8, 0},
                    SessionCase{kCipherTripleDes, 8, 1}, SessionCase{kCipherTripleDes, 16, 1},
                    SessionCase{kCipherTripleDes, 24, 1}, SessionCase{kCipherTripleDes, 8, 0},
                    SessionCase{kCipherTripleDes, 16, 0}, SessionCase{kCipherTripleDes, 24, 0},
                    SessionCase{kCipherAes, 16, 1}, SessionCase{kCipherAes, 24, 0},
                    SessionCase{kCipherAes, 32, 1}, SessionCase{kCipherAes, 32, 0}));

} // namespace
