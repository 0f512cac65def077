// DES after FIPS 46-3. The round function runs on halves rotated left by 5 bits, so that the
// eight 6-bit groups of the expansion step fall on byte boundaries of two words; the combined
// substitution-and-permutation tables are built at compile time from the standard S-boxes and P.
#include "crypto/des.h"

#include "crypto/block_words.h"
#include "platform/secrets/wipe.h"

#include <bit>

namespace vek::crypto {
namespace {

// Bit positions are those of the standard: 1 is the most significant bit of the input.
constexpr std::uint8_t kIp[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::uint8_t kPc1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                   10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                   63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                   14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr std::uint8_t kPc2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                   26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                   51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// S-boxes as printed: four rows of sixteen; the row is bits 1 and 6 of the group, the column
// bits 2 to 5.
constexpr std::uint8_t kDesSbox[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit j of a permutation is input bit table[j]; widths are counted from the top.
constexpr std::uint64_t Permute(std::uint64_t in, int in_bits, const std::uint8_t* table,
                                int out_bits)
{
    std::uint64_t out = 0;
    for (int j = 0; j < out_bits; ++j) {
        out = (out << 1) | ((in >> (in_bits - table[j])) & 1);
    }
    return out;
}

constexpr void SwapMove(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask)
{
    const std::uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// The initial permutation and its inverse as five exchanges of bit groups between the halves.
constexpr void InitialPermutation(std::uint32_t& l, std::uint32_t& r)
{
    SwapMove(l, r, 4, 0x0f0f0f0f);
    SwapMove(l, r, 16, 0x0000ffff);
    SwapMove(r, l, 2, 0x33333333);
    SwapMove(r, l, 8, 0x00ff00ff);
    SwapMove(l, r, 1, 0x55555555);
}

constexpr void FinalPermutation(std::uint32_t& l, std::uint32_t& r)
{
    SwapMove(l, r, 1, 0x55555555);
    SwapMove(r, l, 8, 0x00ff00ff);
    SwapMove(r, l, 2, 0x33333333);
    SwapMove(l, r, 16, 0x0000ffff);
    SwapMove(l, r, 4, 0x0f0f0f0f);
}

// A permutation is linear, so agreeing on every single-bit input proves the exchanges right.
constexpr bool ExchangesMatchTable()
{
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t in = std::uint64_t{1} << bit;
        auto l = static_cast<std::uint32_t>(in >> 32);
        auto r = static_cast<std::uint32_t>(in);
        InitialPermutation(l, r);
        if (((std::uint64_t{l} << 32) | r) != Permute(in, 64, kIp, 64)) {
            return false;
        }
        FinalPermutation(l, r);
        if (((std::uint64_t{l} << 32) | r) != in) {
            return false;
        }
    }
    return true;
}
static_assert(ExchangesMatchTable());

using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

// SP[i][v]: S-box i applied to the group v, moved by P, in the rotated layout of the halves.
constexpr SpTables MakeSpTables()
{
    SpTables sp{};
    for (int i = 0; i < 8; ++i) {
        for (int v = 0; v < 64; ++v) {
            const int row = ((v >> 4) & 2) | (v & 1);
            const int col = (v >> 1) & 0xf;
            const std::uint64_t s = std::uint64_t{kDesSbox[i][row * 16 + col]} << (28 - 4 * i);
            sp[i][v] = std::rotl(static_cast<std::uint32_t>(Permute(s, 32, kP, 32)), 5);
        }
    }
    return sp;
}
constexpr SpTables kSp = MakeSpTables();

constexpr int kHalfRotation = 5;

// One round on rotated halves: the groups 0, 6, 4, 2 sit in the bytes of `r`, the groups
// 7, 5, 3, 1 in those of `r` rotated right by 4.
inline void Round(std::uint32_t& l, std::uint32_t r, const std::uint32_t* k)
{
    const std::uint32_t u = r ^ k[0];
    const std::uint32_t t = std::rotr(r, 4) ^ k[1];
    l ^= kSp[0][u & 0x3f] ^ kSp[6][(u >> 8) & 0x3f] ^ kSp[4][(u >> 16) & 0x3f] ^
         kSp[2][(u >> 24) & 0x3f] ^ kSp[7][t & 0x3f] ^ kSp[5][(t >> 8) & 0x3f] ^
         kSp[3][(t >> 16) & 0x3f] ^ kSp[1][(t >> 24) & 0x3f];
}

} // namespace

DesKeySchedule::DesKeySchedule(std::span<const std::uint8_t, kDesKeySize> key)
{
    std::uint64_t k = platform::LoadBe64(key);
    const std::uint64_t cd = Permute(k, 64, kPc1, 56); // C in the top 28 bits, D below
    auto c = static_cast<std::uint32_t>(cd >> 28);
    auto d = static_cast<std::uint32_t>(cd & 0x0fffffff);
    for (int round = 0; round < 16; ++round) {
        const int s = kShifts[round];
        c = ((c << s) | (c >> (28 - s))) & 0x0fffffff;
        d = ((d << s) | (d >> (28 - s))) & 0x0fffffff;
        const std::uint64_t sub = Permute((std::uint64_t{c} << 28) | d, 56, kPc2, 48);
        std::uint32_t g[8];
        for (int i = 0; i < 8; ++i) {
            g[i] = static_cast<std::uint32_t>(sub >> (42 - 6 * i)) & 0x3f;
        }
        round_keys_[2 * round] = g[0] | (g[6] << 8) | (g[4] << 16) | (g[2] << 24);
        round_keys_[2 * round + 1] = g[7] | (g[5] << 8) | (g[3] << 16) | (g[1] << 24);
        platform::WipeSecret(g, sizeof g);
    }
    platform::WipeSecret(&k, sizeof k);
    platform::WipeSecret(&c, sizeof c);
    platform::WipeSecret(&d, sizeof d);
}

DesKeySchedule::~DesKeySchedule()
{
    platform::WipeSecret(round_keys_.data(), sizeof round_keys_);
}

namespace {

// Sixteen rounds with the round keys in order (encryption) or in reverse (decryption).
template <bool Reverse>
void Crypt(const std::uint32_t* k, std::uint32_t s[2])
{
    std::uint32_t l = s[0];
    std::uint32_t r = s[1];
    InitialPermutation(l, r);
    l = std::rotl(l, kHalfRotation);
    r = std::rotl(r, kHalfRotation);
#pragma GCC unroll 8
    for (int i = 0; i < 32; i += 4) {
        const int a = Reverse ? 30 - i : i;
        const int b = Reverse ? 28 - i : i + 2;
        Round(l, r, k + a);
        Round(r, l, k + b);
    }
    // The halves leave the last round swapped: the output block is R16 L16.
    l = std::rotr(l, kHalfRotation);
    r = std::rotr(r, kHalfRotation);
    FinalPermutation(r, l);
    s[0] = r;
    s[1] = l;
}

} // namespace

void DesKeySchedule::EncryptWords(std::uint32_t s[2]) const
{
    Crypt<false>(round_keys_.data(), s);
}

void DesKeySchedule::DecryptWords(std::uint32_t s[2]) const
{
    Crypt<true>(round_keys_.data(), s);
}

void DesKeySchedule::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CryptBlock<2>(in, out, [this](std::uint32_t* s) { EncryptWords(s); });
}

void DesKeySchedule::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CryptBlock<2>(in, out, [this](std::uint32_t* s) { DecryptWords(s); });
}

} // namespace vek::crypto
