// The key agreement: parameter fall-backs, the private key's form, agreement between two ends
// and with the OpenSSL oracle, refusal of forced public keys, the derivation of the session
// key, and the wiping of a context.
#include "crypto/key_agreement.h"
#include "openssl_oracle.h"
#include "vector_file.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace vek::crypto;
using vek::test::Bytes;
using vek::test::FromHex;
using vek::test::OraclePowMod;

// Holds an input TCryptParams and the four context fields that ApplyCryptParams must set from it.
struct ClampCase {
    TCryptParams In;
    std::uint16_t Cipher;
    std::uint16_t KeyLen;
    std::uint16_t PublicKeyLen;
    std::uint16_t FixedChain;
};

void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << "Cipher " << c.In.Cipher << " KeyLen " << c.In.KeyLen << " PublicKeyLen "
        << c.In.PublicKeyLen << " ChainIV " << c.In.ChainIV;
}

class ParamFallbacks : public testing::TestWithParam<ClampCase> {};

TEST_P(ParamFallbacks, OutOfRangeFallsBackToTheDefaults)
{
    // From the table: PublicKeyLen 48 or 0 becomes 64 and 32 stays; cipher 2 keeps KeyLen 16 or 24
    // but turns 20 into 32; cipher 1 turns 12 into 24; cipher 0 forces 8; cipher 7 falls back to
    // cipher 1 with 24; ChainIV 0 gives FixedChain 0, and 1 or 5 give 1.
    const ClampCase& p = GetParam();
    TCryptContext c;
    ApplyCryptParams(c, p.In);
    EXPECT_EQ(c.Cipher, p.Cipher);
    EXPECT_EQ(c.KeyLen, p.KeyLen);
    EXPECT_EQ(c.PublicKeyLen, p.PublicKeyLen);
    EXPECT_EQ(c.FixedChain, p.FixedChain);
    EXPECT_EQ(c.FormatMarker, 1);
}

// Fields: ParamVer, Cipher, ChainIV, KeyLen, PublicKeyLen.
INSTANTIATE_TEST_SUITE_P(
    Table, ParamFallbacks,
    testing::Values(
        ClampCase{{10, 1, 1, 24, 64}, 1, 24, 64, 1}, ClampCase{{10, 1, 1, 24, 48}, 1, 24, 64, 1},
        ClampCase{{10, 1, 1, 24, 32}, 1, 24, 32, 1}, ClampCase{{10, 2, 1, 20, 64}, 2, 32, 64, 1},
        ClampCase{{10, 2, 1, 16, 64}, 2, 16, 64, 1}, ClampCase{{10, 2, 1, 24, 64}, 2, 24, 64, 1},
        ClampCase{{10, 0, 1, 24, 64}, 0, 8, 64, 1}, ClampCase{{10, 7, 1, 16, 64}, 1, 24, 64, 1},
        ClampCase{{10, 1, 1, 8, 64}, 1, 8, 64, 1}, ClampCase{{10, 1, 1, 16, 64}, 1, 16, 64, 1},
        ClampCase{{10, 1, 1, 12, 64}, 1, 24, 64, 1}, ClampCase{{10, 1, 0, 24, 0}, 1, 24, 64, 0},
        ClampCase{{10, 0, 5, 8, 32}, 0, 8, 32, 1}));

TEST(CryptParams, ReadAsFiveLittleEndianWords)
{
    // Ten bytes read as five little-endian 16-bit words: 0A00 is 10, 1800 is 24 and 2000 is 32.
    const Bytes raw = FromHex("0A00 0200 0000 1800 2000");
    const TCryptParams p = ParseCryptParams(std::span<const std::uint8_t, 10>(raw.data(), 10));
    EXPECT_EQ(p.ParamVer, 10);
    EXPECT_EQ(p.Cipher, 2);
    EXPECT_EQ(p.ChainIV, 0);
    EXPECT_EQ(p.KeyLen, 24);
    EXPECT_EQ(p.PublicKeyLen, 32);
}

// A random source that hands out a script of bytes and fails when the script runs out.
RandomByteSource Script(std::deque<std::uint8_t> bytes)
{
    // The queue sits behind a shared_ptr, so every copy of the returned function draws from one
    // script and bytes once consumed stay consumed.
    auto queue = std::make_shared<std::deque<std::uint8_t>>(std::move(bytes));
    return [queue](std::span<std::uint8_t> out) {
        for (auto& b : out) {
            if (queue->empty()) {
                // Bytes already written to out stay written when the script runs dry.
                return false;
            }
            b = queue->front();
            queue->pop_front();
        }
        return true;
    };
}

std::deque<std::uint8_t> KeyBytes(std::uint8_t first, std::uint8_t last)
{
    // 64 bytes, one private key's worth of draws, with chosen first and last bytes.
    std::deque<std::uint8_t> d(64, 0x42);
    d.front() = first;
    d.back() = last;
    return d;
}

const TCryptParams kDefaultParams{10, 1, 1, 24, 64};

TEST(PrivateKey, FirstByteInRangeAndLastOddFromTheSystemSource)
{
    for (int i = 0; i < 200; ++i) {
        const auto c = InitEncryption(kDefaultParams, CryptoSettings{});
        ASSERT_TRUE(c);
        EXPECT_GE(c->PrivateKey.front(), 1);
        EXPECT_LE(c->PrivateKey.front(), 196);
        EXPECT_EQ(c->PrivateKey.back() & 1, 1);
    }
}

struct FirstByteCase {
    std::uint8_t First;
    std::deque<std::uint8_t> Draws;
    std::uint8_t Expected;
};

class PrivateKeyFirstByte : public testing::TestWithParam<FirstByteCase> {};

// A first byte of 0 or above 196 is drawn again below 196 until it is not 0.
TEST_P(PrivateKeyFirstByte, IsRedrawnUntilInRange)
{
    const auto& p = GetParam();
    // The last byte 0x10 comes back as 0x11, so its low bit is set rather than the byte being
    // redrawn.
    auto bytes = KeyBytes(p.First, 0x10);
    bytes.insert(bytes.end(), p.Draws.begin(), p.Draws.end());
    const auto c = InitEncryption(kDefaultParams, CryptoSettings{}, Script(bytes));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->PrivateKey.front(), p.Expected);
    EXPECT_EQ(c->PrivateKey.back(), 0x11);
}

// Tracing 0 with redraws {250, 196, 0, 77}: 250 is above 196, 196 is not below 196, 0 is refused,
// so 77 is kept; 196 is accepted as a first draw but not as a redraw.
INSTANTIATE_TEST_SUITE_P(Cases, PrivateKeyFirstByte,
                         testing::Values(FirstByteCase{1, {}, 1}, FirstByteCase{196, {}, 196},
                                         FirstByteCase{0, {250, 196, 0, 77}, 77},
                                         FirstByteCase{197, {195}, 195},
                                         FirstByteCase{255, {0, 1}, 1}));

TEST(PrivateKey, NoContextWithoutRandomness)
{
    // An empty script fails at once; KeyBytes(0, 1) supplies the key but nothing for the redraw
    // its 0 needs; an empty RandomByteSource fails; and generator 1 also gives no context.
    EXPECT_FALSE(InitEncryption(kDefaultParams, CryptoSettings{}, Script({})));
    EXPECT_FALSE(InitEncryption(kDefaultParams, CryptoSettings{}, Script(KeyBytes(0, 1))));
    EXPECT_FALSE(InitEncryption(kDefaultParams, CryptoSettings{}, RandomByteSource{}));
    CryptoSettings bad;
    bad.Generator = 1;
    EXPECT_FALSE(InitEncryption(kDefaultParams, bad));
}

Bytes Modulus(std::size_t len)
{
    // Takes the first len bytes of the default prime, the modulus that a len-byte public key is
    // checked against.
    return Bytes(kDefaultPrime.begin(), kDefaultPrime.begin() + len);
}

class Agreement : public testing::TestWithParam<std::uint16_t> {};

// Both ends of an exchange reach the same secret and key, and each public key and the secret
// agree with BN_mod_exp.
TEST_P(Agreement, TwoEndsAndTheOracleAgree)
{
    const std::uint16_t len = GetParam();
    const TCryptParams params{10, 2, 1, 32, len};
    const CryptoSettings settings;
    const auto a = InitEncryption(params, settings);
    const auto b = InitEncryption(params, settings);
    ASSERT_TRUE(a && b);
    const Bytes mod = Modulus(len);
    // Only the first len bytes of each private key are used as the exponent, matching the len-byte
    // modulus given to the oracle.
    const Bytes xa(a->PrivateKey.begin(), a->PrivateKey.begin() + len);
    const Bytes xb(b->PrivateKey.begin(), b->PrivateKey.begin() + len);

    const auto pa = GetPublicKey(*a);
    const auto pb = GetPublicKey(*b);
    EXPECT_EQ(Bytes(pa.begin(), pa.begin() + len), OraclePowMod({2}, xa, mod, len));
    // The public key block is 64 bytes, and every byte past len is zero.
    EXPECT_EQ(Bytes(pa.begin() + len, pa.end()), Bytes(64 - len, 0));

    ASSERT_TRUE(SetPublicKey(*a, pb));
    ASSERT_TRUE(SetPublicKey(*b, pa));
    const Bytes yb(pb.begin(), pb.begin() + len);
    EXPECT_EQ(Bytes(a->SharedSecret.begin(), a->SharedSecret.begin() + len),
              OraclePowMod(yb, xa, mod, len));
    // Each end raises the other's public key to its own private key, so both reach 2^(xa*xb) and
    // therefore the same secret and session key.
    EXPECT_EQ(a->SharedSecret, b->SharedSecret);
    EXPECT_EQ(a->SessionKey, b->SessionKey);

    // Deriving again at SharedBitOffset keeps both ends equal and records that offset in
    // KeyBitOffset.
    GenLocalKey(*a, settings.SharedBitOffset);
    GenLocalKey(*b, settings.SharedBitOffset);
    EXPECT_EQ(a->SessionKey, b->SessionKey);
    EXPECT_EQ(a->KeyBitOffset, settings.SharedBitOffset);
}

INSTANTIATE_TEST_SUITE_P(PublicKeyLengths, Agreement, testing::Values(32, 64));

// Public keys that force the secret to 0, 1 or +-1 are refused, as is anything at or above the
// modulus; the context keeps what it had.
TEST_P(Agreement, ForcedPublicKeysAreRefused)
{
    const std::uint16_t len = GetParam();
    const auto c = InitEncryption(TCryptParams{10, 1, 1, 24, len}, CryptoSettings{});
    ASSERT_TRUE(c);
    // Filling the key with 0xEE makes any overwrite by a refused call visible.
    c->SessionKey.fill(0xEE);
    const auto key_before = c->SessionKey;
    const auto secret_before = c->SharedSecret;

    const Bytes mod = Modulus(len);
    auto minus = [&](std::uint8_t d) {
        Bytes v = mod;
        v.back() = static_cast<std::uint8_t>(v.back() - d); // no borrow: the low byte is big
        return v;
    };
    auto small = [&](std::uint8_t v) {
        Bytes b(len, 0);
        b.back() = v;
        return b;
    };
    // 0 and 1 force the secret to 0 or 1, and p - 1 forces it to +-1; p itself and len bytes of
    // 0xff are at or above the modulus.
    for (const Bytes& y : {small(0), small(1), minus(1), mod, Bytes(len, 0xff)}) {
        EXPECT_FALSE(SetPublicKey(*c, y)) << vek::test::ToHex(y.data(), y.size());
        EXPECT_EQ(c->SessionKey, key_before);
        EXPECT_EQ(c->SharedSecret, secret_before);
    }
    // A key one byte short of len is refused; 2 and p - 2, the values nearest to those refused,
    // are accepted.
    EXPECT_FALSE(SetPublicKey(*c, Bytes(len - 1, 5)));
    EXPECT_TRUE(SetPublicKey(*c, small(2)));
    EXPECT_TRUE(SetPublicKey(*c, minus(2)));
}

TEST(Agreement, DerivesWithTheDefaultOffsetUntilGivenAnother)
{
    CryptoSettings s;
    s.DefaultBitOffset = 12;
    // GenLocalKey is never called, so the session key comes from SetPublicKey alone, using KeyLen
    // 32 and DefaultBitOffset 12.
    const auto c = InitEncryption(TCryptParams{10, 2, 1, 32, 64}, s);
    const auto peer = InitEncryption(TCryptParams{10, 2, 1, 32, 64}, s);
    ASSERT_TRUE(SetPublicKey(*c, GetPublicKey(*peer)));
    Bytes want(32);
    DeriveSessionKey(c->SharedSecret, 12, want);
    EXPECT_EQ(Bytes(c->SessionKey.begin(), c->SessionKey.end()), want);
}

// The public key lives in one block per context: asking again reuses it.
TEST(Agreement, OnePublicKeyBlockPerContext)
{
    const auto c = InitEncryption(kDefaultParams, CryptoSettings{});
    const auto first = GetPublicKey(*c);
    const Bytes copy(first.begin(), first.end());
    const auto second = GetPublicKey(*c);
    // GetPublicKey returns a view into the context's own PublicKey array, so both calls give the
    // same address.
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first.data(), c->PublicKey.data());
    EXPECT_EQ(Bytes(second.begin(), second.end()), copy);
}

// A context that never went through InitEncryption has no group, and one whose lengths do
// not fit its buffers is left alone: nothing is computed, nothing is read or written past them.
TEST(Agreement, UnusableContextsAreLeftAlone)
{
    TCryptContext c;
    // A default-built context yields 64 zero bytes and refuses any peer key.
    const auto pub = GetPublicKey(c);
    EXPECT_EQ(Bytes(pub.begin(), pub.end()), Bytes(64, 0));
    EXPECT_FALSE(SetPublicKey(c, Bytes(64, 9)));

    const auto bad = InitEncryption(kDefaultParams, CryptoSettings{});
    const auto peer = InitEncryption(kDefaultParams, CryptoSettings{});
    const auto peer_pub = GetPublicKey(*peer);
    // A PublicKeyLen past the 64-byte buffer gives zeros and a refusal; a KeyLen of 40, past the
    // 32-byte SessionKey, makes SetPublicKey fail and GenLocalKey leave both the key and
    // KeyBitOffset alone.
    bad->PublicKeyLen = 100;
    EXPECT_EQ(Bytes(GetPublicKey(*bad).begin(), GetPublicKey(*bad).end()), Bytes(64, 0));
    EXPECT_FALSE(SetPublicKey(*bad, Bytes(100, 9)));
    bad->PublicKeyLen = 64;
    bad->KeyLen = 40;
    EXPECT_FALSE(SetPublicKey(*bad, peer_pub));
    bad->SessionKey.fill(0x77);
    const auto key_before = bad->SessionKey;
    GenLocalKey(*bad, 5);
    EXPECT_EQ(bad->SessionKey, key_before);
    EXPECT_EQ(bad->KeyBitOffset, 0);
}

TEST(LocalKey, SetLocalKeyTakesAllThirtyTwoBytes)
{
    const auto c = InitEncryption(kDefaultParams, CryptoSettings{});
    GenLocalKey(*c, 99);
    Bytes key(32);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<std::uint8_t>(i + 1);
    }
    SetLocalKey(*c, std::span<const std::uint8_t, 32>(key.data(), 32));
    // SetLocalKey replaces the key set by GenLocalKey(99) and resets KeyBitOffset to 0.
    EXPECT_EQ(c->KeyBitOffset, 0);
    EXPECT_EQ(Bytes(c->SessionKey.begin(), c->SessionKey.end()), key);
}

// The key as a window on the secret written out as a string of bits: an independent
// statement of the derivation.
Bytes BitWindow(const Bytes& s, std::size_t offset, std::size_t n)
{
    // Bits are laid out most significant first, byte by byte; rotating left by offset % total bits
    // makes offsets wrap, so 259 on a 32-byte secret starts at bit 3.
    std::string bits;
    for (const auto b : s) {
        for (int i = 7; i >= 0; --i) {
            bits += ((b >> i) & 1) ? '1' : '0';
        }
    }
    const std::size_t start = offset % bits.size();
    bits = bits.substr(start) + bits.substr(0, start);
    // Doubling covers keys with more bits than the secret, so the read wraps back to the start
    // again.
    while (bits.size() < 8 * n) {
        bits += bits;
    }
    Bytes key(n);
    for (std::size_t i = 0; i < n; ++i) {
        key[i] = static_cast<std::uint8_t>(std::stoi(bits.substr(8 * i, 8), nullptr, 2));
    }
    // A key whose first two bytes are both zero gets 0x55 in each, and the rest of the key stays.
    if (key[0] == 0 && key[1] == 0) {
        key[0] = key[1] = 0x55;
    }
    return key;
}

TEST(Derivation, EdgeCases)
{
    Bytes s(32);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::uint8_t>(0x10 + i);
    }
    s[31] = 0xAB;
    Bytes key(32);
    // At offset 0, a 32-byte key is the 32-byte secret itself.
    ASSERT_TRUE(DeriveSessionKey(s, 0, key));
    EXPECT_EQ(key, s);

    Bytes k3(24);
    Bytes k_wrap(24);
    DeriveSessionKey(s, 3, k3);
    // 8 * 32 + 3 = 259, which wraps to 3 on a 256-bit secret.
    DeriveSessionKey(s, 8 * 32 + 3, k_wrap);
    EXPECT_EQ(k3, k_wrap);

    // L = 32, KeyLen 32, offset 4: the last byte joins the low half of S[31] and the high
    // half of S[0].
    DeriveSessionKey(s, 4, key);
    EXPECT_EQ(key[31], 0xB1);

    Bytes zeros = s;
    zeros[5] = zeros[6] = 0;
    Bytes k(8);
    // Offset 40 is byte 5, so the key opens with zeros[5] and zeros[6], both 0, which become 0x55
    // 0x55 while k[2] stays zeros[7]; with zeros[6] = 1, the pair 00 01 is kept.
    DeriveSessionKey(zeros, 40, k);
    EXPECT_EQ(k[0], 0x55);
    EXPECT_EQ(k[1], 0x55);
    EXPECT_EQ(k[2], zeros[7]);
    zeros[6] = 1;
    DeriveSessionKey(zeros, 40, k);
    EXPECT_EQ(k[0], 0);
    EXPECT_EQ(k[1], 1);

    // An empty secret and a one-byte key are both refused.
    EXPECT_FALSE(DeriveSessionKey({}, 0, key));
    Bytes one(1);
    EXPECT_FALSE(DeriveSessionKey(s, 0, one));
}

TEST(Derivation, AgreesWithTheBitStringModel)
{
    std::mt19937 rng(5);
    for (const std::size_t len : {32u, 64u}) {
        for (const std::size_t key_len : {8u, 16u, 24u, 32u}) {
            for (int i = 0; i < 20; ++i) {
                const Bytes s = vek::test::RandomBytes(rng, len);
                // Random 16-bit offsets reach far past the 256 or 512 secret bits, so wrapping is
                // exercised.
                const auto offset = static_cast<std::uint16_t>(rng());
                Bytes key(key_len);
                DeriveSessionKey(s, offset, key);
                EXPECT_EQ(key, BitWindow(s, offset, key_len)) << "offset " << offset;
            }
        }
    }
}

// Destroying a context leaves no key material in its storage.
TEST(ContextLifetime, DestructionWipesTheKeys)
{
    // The context lives in raw storage, so its bytes can still be read through storage after
    // destroy_at ends its lifetime.
    alignas(TCryptContext) std::uint8_t storage[sizeof(TCryptContext)];
    TCryptContext* c = std::construct_at(reinterpret_cast<TCryptContext*>(storage));
    c->SharedSecret.fill(0x11);
    c->PrivateKey.fill(0x22);
    c->SessionKey.fill(0x33);
    c->PublicKey.fill(0x44);
    c->EncryptChain.fill(0x55);
    c->DecryptChain.fill(0x66);
    // Field addresses are taken before destruction and turned into offsets into storage; sizes
    // lists each field's length in bytes.
    const std::uint8_t* fields[] = {c->SharedSecret.data(), c->PrivateKey.data(),
                                    c->SessionKey.data(),   c->PublicKey.data(),
                                    c->EncryptChain.data(), c->DecryptChain.data()};
    const std::size_t sizes[] = {64, 64, 32, 64, 16, 16};
    std::destroy_at(c);
    for (std::size_t f = 0; f < 6; ++f) {
        const std::size_t at = static_cast<std::size_t>(fields[f] - storage);
        for (std::size_t i = 0; i < sizes[f]; ++i) {
            ASSERT_EQ(storage[at + i], 0) << "field " << f << " byte " << i;
        }
    }
}

} // namespace
