// The session cipher's keying options and its two chaining rules.
#include "crypto/session_cipher.h"
#include "vector_file.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace vek::crypto;
using vek::test::FromHex;
using Bytes = std::vector<std::uint8_t>;

void Key(TCryptContext& c, std::uint16_t cipher, const Bytes& key, std::uint16_t fixed = 1)
{
    c.Cipher = cipher;
    c.KeyLen = static_cast<std::uint16_t>(key.size());
    c.FixedChain = fixed;
    std::copy(key.begin(), key.end(), c.SessionKey.begin());
}

const Bytes kMessage = FromHex("4E6F772069732074 68652074696D6520 666F7220616C6C20 0102030405");

Bytes Encrypted(std::uint16_t cipher, const Bytes& key)
{
    TCryptContext c;
    Key(c, cipher, key);
    Bytes body = kMessage;
    SessionEncrypt(c, body);
    return body;
}

// With an 8-byte key the first two passes cancel, so triple DES is single DES.
TEST(SessionCipher, TripleDesWithOneKeyIsDes)
{
    const Bytes key = FromHex("0123456789ABCDEF");
    EXPECT_EQ(Encrypted(kCipherTripleDes, key), Encrypted(kCipherDes, key));
    EXPECT_NE(Encrypted(kCipherDes, key), kMessage);
}

// A 16-byte key is K1 K2 K1, so it matches the 24-byte key that spells that out.
TEST(SessionCipher, TwoKeyTripleDesReusesK1)
{
    EXPECT_EQ(
        Encrypted(kCipherTripleDes, FromHex("0123456789ABCDEF 23456789ABCDEF01")),
        Encrypted(kCipherTripleDes, FromHex("0123456789ABCDEF 23456789ABCDEF01 0123456789ABCDEF")));
}

class ChainRules : public testing::TestWithParam<std::uint16_t> {};

// FixedChain set: equal messages give equal ciphertext and the stored blocks never move.
// FixedChain 0: they differ, and the receiver reads them back only in the order sent.
TEST_P(ChainRules, EqualMessagesAndOrder)
{
    const std::uint16_t cipher = GetParam();
    const Bytes key(cipher == kCipherAes ? 32 : 24, 0x5A);
    for (const std::uint16_t fixed : {1, 0}) {
        SCOPED_TRACE("FixedChain " + std::to_string(fixed));
        TCryptContext sender;
        Key(sender, cipher, key, fixed);
        Bytes first = kMessage;
        Bytes second = kMessage;
        SessionEncrypt(sender, first);
        SessionEncrypt(sender, second);
        if (fixed) {
            EXPECT_EQ(first, second);
            EXPECT_EQ(sender.EncryptChain, decltype(sender.EncryptChain){});
        } else {
            EXPECT_NE(first, second);
        }

        TCryptContext in_order;
        Key(in_order, cipher, key, fixed);
        Bytes a = first;
        Bytes b = second;
        SessionDecrypt(in_order, a);
        SessionDecrypt(in_order, b);
        EXPECT_EQ(a, kMessage);
        EXPECT_EQ(b, kMessage);

        TCryptContext reversed;
        Key(reversed, cipher, key, fixed);
        Bytes c = second;
        SessionDecrypt(reversed, c);
        EXPECT_EQ(c == kMessage, fixed == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Ciphers, ChainRules,
                         testing::Values(kCipherDes, kCipherTripleDes, kCipherAes));

// A body below one block leaves a carried-over chain where it was.
TEST(SessionCipher, ShortBodyKeepsTheCarriedChain)
{
    TCryptContext c;
    Key(c, kCipherAes, Bytes(16, 1), 0);
    Bytes first(20, 2);
    SessionEncrypt(c, first);
    const auto after_first = c.EncryptChain;
    Bytes short_body(5, 3);
    SessionEncrypt(c, short_body);
    EXPECT_EQ(c.EncryptChain, after_first);
}

// What the CBC routine refuses, and a context with no known cipher, leave the body as it is.
TEST(SessionCipher, BodiesItCannotProcessStayAsTheyAre)
{
    TCryptContext c;
    Key(c, kCipherTripleDes, Bytes(24, 1), 0);
    Bytes too_long(32001, 7);
    SessionEncrypt(c, too_long);
    EXPECT_EQ(too_long, Bytes(32001, 7));
    EXPECT_EQ(c.EncryptChain, decltype(c.EncryptChain){});

    Bytes empty;
    SessionEncrypt(c, empty);

    TCryptContext unknown;
    Key(unknown, 7, Bytes(24, 1));
    Bytes body = kMessage;
    SessionEncrypt(unknown, body);
    SessionCipher(unknown, static_cast<CbcDirection>(2), body);
    EXPECT_EQ(body, kMessage);

    TCryptContext too_long_key;
    Key(too_long_key, kCipherAes, Bytes(32, 1));
    too_long_key.KeyLen = 40;
    SessionEncrypt(too_long_key, body);
    EXPECT_EQ(body, kMessage);
}

} // namespace
