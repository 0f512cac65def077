// Published known answers for DES, triple DES and AES, read from the vector files: every block
// of a file is one case, checked in both directions.
#include "aes_engines.h"
#include "crypto/cbc.h"
#include "crypto/session_cipher.h"
#include "vector_file.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace vek::crypto;
using vek::test::ReadVectorFile;
using vek::test::ToHex;
using vek::test::VectorBlock;
using Bytes = std::vector<std::uint8_t>;

// Comparing hex strings instead of byte vectors lets a failed check print both byte sequences in
// readable form.
std::string Hex(const Bytes& b)
{
    return ToHex(b.data(), b.size());
}

// One block each way through the block functions of a schedule.
template <class Schedule>
void CheckBlockFunctions(const Schedule& ks, const VectorBlock& b)
{
    // The output buffer takes the length of "In", one block, and is reused for the decryption
    // below.
    Bytes out(b.At("In").size());
    ks.EncryptBlock(b.At("In").data(), out.data());
    EXPECT_EQ(Hex(out), Hex(b.At("Out")));
    // Decryption starts from the expected "Out" and not from `out`, so each direction is checked
    // on its own.
    ks.DecryptBlock(b.At("Out").data(), out.data());
    EXPECT_EQ(Hex(out), Hex(b.At("In")));
}

void CheckDesEcb(const VectorBlock& b)
{
    const Bytes& key = b.At("Key");
    // ASSERT returns from this function before the fixed-extent span of 8 is built over a key of
    // another length.
    ASSERT_EQ(key.size(), kDesKeySize);
    CheckBlockFunctions(DesKeySchedule(std::span<const std::uint8_t, 8>(key.data(), 8)), b);
}

void CheckDesCbc(const VectorBlock& b)
{
    const Bytes& key = b.At("Key");
    const Bytes& in = b.At("In");
    const Bytes& expected = b.At("Out");
    // A copy, because DesCbc updates the chaining block in place.
    Bytes chain = b.At("IV");
    Bytes out(in.size());
    const std::span<const std::uint8_t, 8> k(key.data(), 8);
    ASSERT_EQ(
        DesCbc(k, std::span<std::uint8_t, 8>(chain.data(), 8), CbcDirection::Encrypt, in, out),
        kCbcOk);
    EXPECT_EQ(Hex(out), Hex(expected));
    // After encryption the chain must hold the last ciphertext block; for a 24-byte "Out" that is
    // bytes 16 to 23.
    EXPECT_EQ(Hex(chain), Hex(Bytes(expected.end() - 8, expected.end())));

    // Reset to the IV, because encryption moved the chain on.
    chain = b.At("IV");
    ASSERT_EQ(DesCbc(k, std::span<std::uint8_t, 8>(chain.data(), 8), CbcDirection::Decrypt,
                     expected, out),
              kCbcOk);
    EXPECT_EQ(Hex(out), Hex(in));
    // Decryption must leave the same chain as encryption: the last ciphertext block it read.
    EXPECT_EQ(Hex(chain), Hex(Bytes(expected.end() - 8, expected.end())));
}

// The session cipher's triple DES on a one-block body from the zero block is plain E-D-E.
void CheckTripleDesBlock(const VectorBlock& b)
{
    const Bytes& key = b.At("Key");
    // 24 bytes gives three separate 8-byte DES keys.
    ASSERT_EQ(key.size(), 24u);
    TCryptContext c;
    c.Cipher = kCipherTripleDes;
    c.KeyLen = 24;
    std::copy(key.begin(), key.end(), c.SessionKey.begin());
    // The session cipher works on the body in place, so decryption runs on the ciphertext left in
    // `body`.
    Bytes body = b.At("In");
    SessionEncrypt(c, body);
    EXPECT_EQ(Hex(body), Hex(b.At("Out")));
    SessionDecrypt(c, body);
    EXPECT_EQ(Hex(body), Hex(b.At("In")));
}

void CheckAesEcb(const VectorBlock& b)
{
    const AesKeySchedule ks(b.At("Key"));
    // Stops this case when Rounds() is zero, before the block functions are run.
    ASSERT_NE(ks.Rounds(), 0);
    CheckBlockFunctions(ks, b);
    // One block from the all-zero chaining block is the block function itself, in every form.
    for (const AesEngine engine : test::AesEngines()) {
        SCOPED_TRACE(test::EngineName(engine));
        // Each engine gets fresh copies, so each one starts from the same zero chain and the same
        // input.
        Bytes chain(16, 0);
        Bytes data = b.At("In");
        ASSERT_EQ(AesCbcWith(engine, b.At("Key"), std::span<std::uint8_t, 16>(chain.data(), 16),
                             CbcDirection::Encrypt, data),
                  kCbcOk);
        EXPECT_EQ(Hex(data), Hex(b.At("Out")));
        // Encryption left the ciphertext block in the chain, so it is zeroed again before
        // decrypting.
        chain.assign(16, 0);
        ASSERT_EQ(AesCbcWith(engine, b.At("Key"), std::span<std::uint8_t, 16>(chain.data(), 16),
                             CbcDirection::Decrypt, data),
                  kCbcOk);
        EXPECT_EQ(Hex(data), Hex(b.At("In")));
    }
}

void CheckAesCbc(const VectorBlock& b)
{
    const Bytes& expected = b.At("Out");
    // The final 16 bytes of the expected ciphertext, the chain value both directions must leave.
    const Bytes last(expected.end() - 16, expected.end());
    for (const AesEngine engine : test::AesEngines()) {
        SCOPED_TRACE(test::EngineName(engine));
        Bytes chain = b.At("IV");
        Bytes data = b.At("In");
        ASSERT_EQ(AesCbcWith(engine, b.At("Key"), std::span<std::uint8_t, 16>(chain.data(), 16),
                             CbcDirection::Encrypt, data),
                  kCbcOk);
        EXPECT_EQ(Hex(data), Hex(expected));
        EXPECT_EQ(Hex(chain), Hex(last));

        // `data` now holds the ciphertext, and decrypting it in place from the IV must restore
        // "In".
        chain = b.At("IV");
        ASSERT_EQ(AesCbcWith(engine, b.At("Key"), std::span<std::uint8_t, 16>(chain.data(), 16),
                             CbcDirection::Decrypt, data),
                  kCbcOk);
        EXPECT_EQ(Hex(data), Hex(b.At("In")));
        EXPECT_EQ(Hex(chain), Hex(last));
    }
}

void CheckBlock(const VectorBlock& b)
{
    // Every failure below carries the section and the line where its block starts in the file.
    SCOPED_TRACE("[" + b.Section + "] block at line " + std::to_string(b.Line));
    if (b.Section == "DES/ECB") {
        CheckDesEcb(b);
    } else if (b.Section == "DES/CBC") {
        CheckDesCbc(b);
    } else if (b.Section == "TDES/ECB") {
        CheckTripleDesBlock(b);
    } else if (b.Section == "AES/ECB") {
        CheckAesEcb(b);
    } else if (b.Section == "AES/CBC") {
        CheckAesCbc(b);
    } else {
        // A non-fatal failure, so the blocks after an unknown section are still checked.
        ADD_FAILURE() << "unknown section";
    }
}

struct VectorFileCase {
    const char* File;
    std::size_t Blocks; // so that a truncated file cannot pass
};

// Lets gtest print the parameter as its file name instead of raw bytes.
void PrintTo(const VectorFileCase& c, std::ostream* os)
{
    *os << c.File;
}

class KnownAnswers : public testing::TestWithParam<VectorFileCase> {};

TEST_P(KnownAnswers, EveryBlockOfTheFile)
{
    const auto blocks = ReadVectorFile(GetParam().File);
    // ASSERT stops the test here, so blocks are not checked when the count is wrong.
    ASSERT_EQ(blocks.size(), GetParam().Blocks);
    for (const auto& b : blocks) {
        CheckBlock(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KnownAnswers,
                         testing::Values(VectorFileCase{"des_cbc_fips81.vec", 1},
                                         VectorFileCase{"des_ecb_sp800_17.vec", 235},
                                         VectorFileCase{"tdes_sp800_67.vec", 1},
                                         VectorFileCase{"aes_fips197.vec", 4},
                                         VectorFileCase{"aes_cbc_sp800_38a.vec", 3}),
                         [](const auto& p) {
                             // The test name is the file name up to its first dot, for example
                             // "aes_fips197" from "aes_fips197.vec".
                             std::string n = p.param.File;
                             return n.substr(0, n.find('.'));
                         });

// Parity bits take no part in the key: flipping the low bit of every key byte changes nothing.
TEST(DesKey, ParityBitsAreIgnored)
{
    const auto blocks = ReadVectorFile("des_ecb_sp800_17.vec");
    // A stride of 17 samples blocks 0, 17, …, 221 of the 235, fourteen keys in all.
    for (std::size_t i = 0; i < blocks.size(); i += 17) {
        Bytes key = blocks[i].At("Key");
        for (auto& k : key) {
            // XOR with 1 changes every byte of the key, so the schedule sees a key that differs in
            // all eight positions.
            k ^= 1;
        }
        const DesKeySchedule ks(std::span<const std::uint8_t, 8>(key.data(), 8));
        // Only the encryption direction is checked here.
        Bytes out(8);
        ks.EncryptBlock(blocks[i].At("In").data(), out.data());
        EXPECT_EQ(Hex(out), Hex(blocks[i].At("Out"))) << "block at line " << blocks[i].Line;
    }
}

} // namespace
