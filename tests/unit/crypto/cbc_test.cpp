// The CBC routines' limits, their tail rule on short bodies, and the chaining value they
// write back.
#include "crypto/cbc.h"
#include "vector_file.h"

#include <array>
#include <gtest/gtest.h>

namespace {

using namespace vek::crypto;
using vek::test::FromHex;
using Bytes = std::vector<std::uint8_t>;

// Each test copies kIv into its own chain buffer, because the routines write the chaining value
// back into the block they are given.
const Bytes kKey = FromHex("0123456789ABCDEF");
const Bytes kIv = FromHex("1234567890ABCDEF");

// Gives a fixed-extent view of the first 8 bytes; k must hold at least 8.
std::span<const std::uint8_t, 8> DesKeyOf(const Bytes& k)
{
    return std::span<const std::uint8_t, 8>(k.data(), 8);
}

// 21 bytes: two full blocks, then five bytes XORed with the encryption of the second
// ciphertext block, which is also the chaining value written back.
TEST(DesCbcTail, TwentyOneBytes)
{
    const Bytes plain = FromHex("4E6F772069732074 68652074696D6520 666F722061");
    Bytes chain = kIv;
    Bytes out(plain.size());
    ASSERT_EQ(DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain.data(), 8),
                     CbcDirection::Encrypt, plain, out),
              kCbcOk);
    const Bytes c2 = FromHex("43E934008C389C0F");
    // The first 16 bytes are ordinary CBC output, and the chaining value written back is the last
    // full ciphertext block, c2.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), FromHex("E5C7CDDE872BF27C 43E934008C389C0F"));
    EXPECT_EQ(chain, c2);

    const DesKeySchedule ks(DesKeyOf(kKey));
    std::uint8_t pad[8];
    // The key schedule alone computes E(c2) here; the 5-byte tail must be the plaintext XORed with
    // its first five bytes.
    ks.EncryptBlock(c2.data(), pad);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(out[16 + i], plain[16 + i] ^ pad[i]) << "tail byte " << i;
    }

    chain = kIv;
    // Decrypting in place, with one buffer as both source and destination, restores the text; the
    // chain again ends at c2, the last full ciphertext block.
    ASSERT_EQ(DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain.data(), 8),
                     CbcDirection::Decrypt, out, out),
              kCbcOk);
    EXPECT_EQ(out, plain);
    EXPECT_EQ(chain, c2);
}

// Shorter than a block: only the tail rule applies, with the chaining block itself, which
// stays as it was.
TEST(AesCbcTail, FiveBytesLeaveTheChainAlone)
{
    const Bytes key = FromHex("2B7E151628AED2A6ABF7158809CF4F3C");
    const Bytes iv = FromHex("000102030405060708090A0B0C0D0E0F");
    const Bytes plain = FromHex("0102030405");
    Bytes chain = iv;
    Bytes data = plain;
    ASSERT_EQ(
        AesCbc(key, std::span<std::uint8_t, 16>(chain.data(), 16), CbcDirection::Encrypt, data),
        kCbcOk);
    EXPECT_EQ(chain, iv);
    const AesKeySchedule ks(key);
    std::uint8_t pad[16];
    // The pad is E(iv), because no full block comes before the five bytes.
    ks.EncryptBlock(iv.data(), pad);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(data[i], plain[i] ^ pad[i]);
    }
    ASSERT_EQ(
        AesCbc(key, std::span<std::uint8_t, 16>(chain.data(), 16), CbcDirection::Decrypt, data),
        kCbcOk);
    EXPECT_EQ(data, plain);
    EXPECT_EQ(chain, iv);
}

struct LimitCase {
    std::size_t Length;
    // Held as an int so that values outside CbcDirection, such as 2 and -1, can be cast in.
    int Direction;
    std::int16_t Result;
};

class CbcLimits : public testing::TestWithParam<LimitCase> {};

// A refused call touches neither the data nor the chaining block.
TEST_P(CbcLimits, RefusedCallsTouchNothing)
{
    const auto [length, direction, result] = GetParam();
    const Bytes original(length, 0xA5);
    const auto dir = static_cast<CbcDirection>(direction);

    Bytes data = original;
    Bytes chain = kIv;
    EXPECT_EQ(DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain.data(), 8), dir, data, data),
              result);
    EXPECT_EQ(data, original);
    EXPECT_EQ(chain, kIv);

    // A 32-byte AES key has a valid length, so only the length or the direction can cause the
    // refusal; the AES call sees the untouched data left by the DES call.
    const Bytes aes_key(32, 7);
    Bytes aes_chain(16, 3);
    EXPECT_EQ(AesCbc(aes_key, std::span<std::uint8_t, 16>(aes_chain.data(), 16), dir, data),
              result);
    EXPECT_EQ(data, original);
    EXPECT_EQ(aes_chain, Bytes(16, 3));
}

// Lengths 0 and 32001 are refused in directions 0 and 1, and directions 2 and -1 are refused even
// on an acceptable 16-byte body.
INSTANTIATE_TEST_SUITE_P(Cases, CbcLimits,
                         testing::Values(LimitCase{0, 0, kCbcBadLength},
                                         LimitCase{32001, 0, kCbcBadLength},
                                         LimitCase{32001, 1, kCbcBadLength},
                                         LimitCase{16, 2, kCbcBadDirection},
                                         LimitCase{16, -1, kCbcBadDirection}));

TEST(CbcLimits, LongestBodyIsAccepted)
{
    Bytes data(kMaxCbcLength, 1);
    Bytes chain = kIv;
    EXPECT_EQ(DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain.data(), 8),
                     CbcDirection::Encrypt, data, data),
              kCbcOk);
    // The output differs from the input, which shows the longest body was processed and not just
    // accepted.
    EXPECT_NE(data, Bytes(kMaxCbcLength, 1));
}

TEST(CbcLimits, DestinationTooShortIsRefused)
{
    const Bytes src(16, 1);
    // A destination one byte shorter than the source is refused before anything is written.
    Bytes dst(15, 0);
    Bytes chain = kIv;
    EXPECT_EQ(DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain.data(), 8),
                     CbcDirection::Encrypt, src, dst),
              kCbcBadLength);
    EXPECT_EQ(dst, Bytes(15, 0));
}

TEST(CbcLimits, AesKeyOfAnotherLengthIsRefused)
{
    // Key lengths 0, 8, 20 and 33 are refused, while 16 and 32 are accepted elsewhere in this
    // file.
    for (const std::size_t n : {0u, 8u, 20u, 33u}) {
        const Bytes key(n, 1);
        Bytes chain(16, 0);
        Bytes data(32, 9);
        EXPECT_EQ(
            AesCbc(key, std::span<std::uint8_t, 16>(chain.data(), 16), CbcDirection::Encrypt, data),
            kCbcBadKey)
            << n;
        EXPECT_EQ(data, Bytes(32, 9));
    }
}

// Separate source and destination give the same result as working in place, and the source
// is left alone.
TEST(DesCbcBuffers, SeparateAndInPlaceAgree)
{
    // 45 bytes make five full DES blocks and a five-byte tail, so both paths cover the chaining
    // and the tail rule.
    const Bytes plain(45, 0x3C);
    Bytes chain_a = kIv;
    Bytes chain_b = kIv;
    Bytes out(plain.size());
    Bytes in_place = plain;
    DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain_a.data(), 8), CbcDirection::Encrypt,
           plain, out);
    DesCbc(DesKeyOf(kKey), std::span<std::uint8_t, 8>(chain_b.data(), 8), CbcDirection::Encrypt,
           in_place, in_place);
    EXPECT_EQ(out, in_place);
    EXPECT_EQ(chain_a, chain_b);
    EXPECT_EQ(plain, Bytes(45, 0x3C));
}

} // namespace
