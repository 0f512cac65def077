// The multi-precision arithmetic against OpenSSL's big numbers, with the edge values of the
// modulus and the exponent.
#include "crypto/bignum.h"
#include "crypto/crypto_settings.h"
#include "openssl_oracle.h"
#include "vector_file.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::crypto;
using vek::test::Bytes;
using vek::test::FromHex;
using vek::test::OracleMultiply;
using vek::test::OraclePowMod;
using vek::test::RandomBytes;

// Turns big-endian bytes into a Number, records a test failure if FromBytes refuses them, and
// hands back a default-built Number so the caller can carry on.
Number N(const Bytes& b)
{
    const auto n = FromBytes(b);
    EXPECT_TRUE(n.has_value());
    return n.value_or(Number{});
}

// Writes n into exactly width bytes, most significant first, so results keep their leading zeros
// and compare byte for byte with the oracle's fixed-width output; a ToBytes that fails because n
// is too long is recorded as a test failure.
Bytes B(const Number& n, std::size_t width)
{
    Bytes out(width);
    EXPECT_TRUE(ToBytes(n, out));
    return out;
}

// Bytes are most significant first, so bits count from the last byte: bit 511 in 64 bytes sets
// b[0] to 1 << 7 = 0x80, and bit 32 in 5 bytes gives 01 00 00 00 00. bit / 8 must be below width.
Bytes PowerOfTwo(std::size_t bit, std::size_t width)
{
    Bytes b(width, 0);
    b[width - 1 - bit / 8] = static_cast<std::uint8_t>(1u << (bit % 8));
    return b;
}

Bytes AllOnes(std::size_t bytes)
{
    return Bytes(bytes, 0xff);
}

TEST(NumberBytes, RoundTripAndPadding)
{
    // Two leading zero bytes leave 11 significant bytes, which are stored as 11 rounded up to
    // whole limbs; writing back at 13 bytes restores the zeros.
    const Bytes b = FromHex("00000102030405060708090A0B");
    const Number n = N(b);
    EXPECT_EQ(n.Length, (11 + kLimbBytes - 1) / kLimbBytes);
    EXPECT_EQ(B(n, b.size()), b);
    // Ten bytes cannot hold 11 significant ones, and the refused write leaves the buffer as it
    // was.
    Bytes narrow(10);
    EXPECT_FALSE(ToBytes(n, narrow));
    EXPECT_EQ(narrow, Bytes(10, 0));
    EXPECT_TRUE(N(Bytes(64, 0)).IsZero());
    EXPECT_FALSE(FromBytes(Bytes(kLimbBytes * kNumberLimbs + 1, 1)).has_value());
}

TEST(NumberArithmetic, CompareAddSubtract)
{
    // The largest one-limb value, and a one followed by kLimbBytes zero bytes, which is the
    // smallest two-limb value and exactly one more.
    const Number one_limb = N(Bytes(kLimbBytes, 0xff));
    Bytes next_power(kLimbBytes + 1, 0);
    next_power[0] = 1;
    const Number two_limbs = N(next_power);
    EXPECT_TRUE(Compare(one_limb, two_limbs) < 0);
    EXPECT_TRUE(Compare(two_limbs, two_limbs) == 0);
    // A carry out of the top limb makes the sum one limb longer.
    const auto sum = Add(one_limb, Number::Small(1));
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->Length, 2u);
    EXPECT_TRUE(Compare(*sum, two_limbs) == 0);
    const auto back = Subtract(*sum, Number::Small(1));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Compare(*back, one_limb) == 0);
    // Subtract returns nothing rather than a negative result, and equal operands give zero.
    EXPECT_FALSE(Subtract(one_limb, two_limbs).has_value());
    EXPECT_TRUE(Subtract(two_limbs, two_limbs)->IsZero());
}

TEST(NumberArithmetic, MultiplyAndSquareAgreeWithOracle)
{
    std::mt19937 rng(7);
    // Thirty random pairs of 1 to 68 bytes each; their products reach at most 136 bytes, the width
    // used for the comparison with OpenSSL.
    for (int i = 0; i < 30; ++i) {
        const Bytes a = RandomBytes(rng, 1 + rng() % 68);
        const Bytes b = RandomBytes(rng, 1 + rng() % 68);
        const auto prod = Multiply(N(a), N(b));
        ASSERT_TRUE(prod);
        EXPECT_EQ(B(*prod, 136), OracleMultiply(a, b, 136));
        const auto sq = Square(N(a));
        ASSERT_TRUE(sq);
        EXPECT_EQ(B(*sq, 136), OracleMultiply(a, a, 136));
    }
    // Factors that are each longer than half the capacity make both Multiply and Square return
    // nothing.
    const Bytes over_half(kLimbBytes * kNumberLimbs / 2 + 1, 1);
    EXPECT_FALSE(Multiply(N(over_half), N(over_half)).has_value());
    EXPECT_FALSE(Square(N(over_half)).has_value());
}

TEST(ModulusReduce, BelowModulusAndModulusItself)
{
    const Bytes p(kDefaultPrime.begin(), kDefaultPrime.end());
    const auto m = Modulus::Make(N(p));
    ASSERT_TRUE(m);
    const Number below = N(FromHex("1234567890"));
    // A value below the modulus is unchanged, and both p and 2p reduce to zero; a 129-byte input
    // is refused.
    EXPECT_TRUE(Compare(*m->Reduce(below), below) == 0);
    EXPECT_TRUE(m->Reduce(N(p))->IsZero());
    const auto twice = Add(N(p), N(p));
    EXPECT_TRUE(m->Reduce(*twice)->IsZero());
    EXPECT_FALSE(m->Reduce(N(Bytes(129, 1))).has_value());
}

TEST(ModulusMake, RefusesWhatItCannotReduceBy)
{
    // Zero and one are refused as moduli and 2 is accepted; 2^512 - 1 is accepted, while 2^512,
    // one bit past 512, is refused.
    EXPECT_FALSE(Modulus::Make(Number{}).has_value());
    EXPECT_FALSE(Modulus::Make(Number::Small(1)).has_value());
    EXPECT_TRUE(Modulus::Make(Number::Small(2)).has_value());
    EXPECT_TRUE(Modulus::Make(N(AllOnes(64))).has_value());
    EXPECT_FALSE(Modulus::Make(N(PowerOfTwo(512, 65))).has_value());
}

struct ModulusCase {
    const char* Name;
    Bytes Value;
};

std::vector<ModulusCase> EdgeModuli()
{
    // The smallest moduli, all-ones values, powers of two at limb boundaries (all even), 2^511 + 1
    // with only its end bits set, and the default prime with its top 32 bytes.
    const Bytes p(kDefaultPrime.begin(), kDefaultPrime.end());
    return {
        {"two", {2}},
        {"three", {3}},
        {"one limb, all ones", AllOnes(4)},
        {"2^32", PowerOfTwo(32, 5)},
        {"2^64, a whole power of the limb base", PowerOfTwo(64, 9)},
        {"2^128", PowerOfTwo(128, 17)},
        {"2^32 + 1", FromHex("0100000001")},
        {"2^255, even", PowerOfTwo(255, 32)},
        {"2^256 - 1", AllOnes(32)},
        {"2^511", PowerOfTwo(511, 64)},
        {"2^511 + 1",
         [] {
             Bytes b = PowerOfTwo(511, 64);
             b.back() = 1;
             return b;
         }()},
        {"2^512 - 1", AllOnes(64)},
        {"the default prime", p},
        {"its top 256 bits (even)", Bytes(p.begin(), p.begin() + 32)},
    };
}

// Random bases and exponents, plus the exponents 0, 1, all-zero bytes, ...0001 and all ones,
// against BN_mod_exp for every edge modulus.
TEST(PowMod, AgreesWithOracleOnEdgeModuli)
{
    std::mt19937 rng(11);
    for (const auto& mc : EdgeModuli()) {
        SCOPED_TRACE(mc.Name);
        const auto m = Modulus::Make(N(mc.Value));
        ASSERT_TRUE(m);
        const std::size_t width = mc.Value.size();
        // Zero is given in three forms (no bytes, one byte, 32 bytes), and each of them must yield
        // 1.
        std::vector<Bytes> exponents = {{},
                                        {0},
                                        Bytes(32, 0),
                                        [] {
                                            Bytes e(64, 0);
                                            e.back() = 1;
                                            return e;
                                        }(),
                                        AllOnes(64),
                                        RandomBytes(rng, 32),
                                        RandomBytes(rng, 64)};
        for (const Bytes& e : exponents) {
            for (int i = 0; i < 3; ++i) {
                Bytes base = RandomBytes(rng, width);
                // The first base is 3, which is at or above the moduli two and three, and random
                // width-byte bases can exceed the modulus too, so PowMod must reduce its base
                // itself.
                if (i == 0) {
                    base = {3};
                }
                const Bytes want = OraclePowMod(base, e, mc.Value, width);
                const auto got = PowMod(N(base), e, *m);
                ASSERT_TRUE(got);
                EXPECT_EQ(B(*got, width), want) << "exponent bytes " << e.size();
            }
        }
    }
}

// An exponent of 0 is 1, not an empty number; exponent ...0001 gives the base mod m.
TEST(PowMod, ZeroAndOneExponents)
{
    const Bytes p(kDefaultPrime.begin(), kDefaultPrime.end());
    const auto m = Modulus::Make(N(p));
    const Number base = N(FromHex("DEADBEEF"));
    EXPECT_TRUE(Compare(*PowMod(base, Bytes{}, *m), Number::Small(1)) == 0);
    EXPECT_TRUE(Compare(*PowMod(base, Bytes(64, 0), *m), Number::Small(1)) == 0);
    Bytes one(64, 0);
    one.back() = 1;
    EXPECT_TRUE(Compare(*PowMod(base, one, *m), base) == 0);
    // p + base has the same residue as base, so with exponent 1 the result must equal base.
    const auto pplus = Add(N(p), base);
    EXPECT_TRUE(Compare(*PowMod(*pplus, one, *m), base) == 0);
}

TEST(PowMod, RandomOddExponentsBothModulusLengths)
{
    std::mt19937 rng(13);
    const Bytes p(kDefaultPrime.begin(), kDefaultPrime.end());
    for (const std::size_t len : {32u, 64u}) {
        // Uses the prime's first 32 bytes and then the whole prime; setting the last byte's low
        // bit makes every exponent odd.
        const Bytes mod(p.begin(), p.begin() + len);
        const auto m = Modulus::Make(N(mod));
        for (int i = 0; i < 20; ++i) {
            Bytes e = RandomBytes(rng, len);
            e.back() |= 1;
            const Bytes base = RandomBytes(rng, len);
            EXPECT_EQ(B(*PowMod(N(base), e, *m), len), OraclePowMod(base, e, mod, len));
        }
    }
}

TEST(PowMod, RefusesTooLongInputs)
{
    const auto m = Modulus::Make(N(AllOnes(32)));
    // With a 32-byte modulus, both a 65-byte exponent and a 65-byte base are refused, while
    // 64-byte exponents pass in the edge-modulus test.
    EXPECT_FALSE(PowMod(Number::Small(2), Bytes(65, 1), *m).has_value());
    EXPECT_FALSE(PowMod(N(Bytes(65, 1)), Bytes{1}, *m).has_value());
}

} // namespace
