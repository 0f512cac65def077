// AES in the 32-bit table form: each round is sixteen look-ups in four tables that combine
// SubBytes, ShiftRows and MixColumns; the tables are computed at compile time from GF(2^8).
#include "crypto/aes.h"

#include "crypto/block_words.h"
#include "platform/secrets/wipe.h"

#include <bit>

namespace vek::crypto {
namespace {

constexpr std::uint8_t Xtime(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

constexpr std::uint8_t GfMul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t p = 0;
    while (b) {
        if (b & 1) {
            p ^= a;
        }
        a = Xtime(a);
        b >>= 1;
    }
    return p;
}

using ByteTable = std::array<std::uint8_t, 256>;

// Multiplicative inverses from the powers of 3, a generator of the field's multiplicative group:
// 3^i has the inverse 3^(255 - i). One walk over the group instead of a search per element
// keeps the constant evaluation within every compiler's step limit.
constexpr ByteTable MakeFieldInverses()
{
    ByteTable power{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        p = static_cast<std::uint8_t>(p ^ Xtime(p)); // p * 3
    }
    ByteTable inv{};
    inv[power[0]] = 1;
    for (int i = 1; i < 255; ++i) {
        inv[power[i]] = power[255 - i];
    }
    return inv;
}

constexpr ByteTable kFieldInverse = MakeFieldInverses();

// Checks the table against plain multiplication, which also proves that 3 generates the group.
constexpr bool AreFieldInverses(const ByteTable& inv)
{
    if (inv[0] != 0) {
        return false;
    }
    for (int x = 1; x < 256; ++x) {
        if (GfMul(static_cast<std::uint8_t>(x), inv[x]) != 1) {
            return false;
        }
    }
    return true;
}
static_assert(AreFieldInverses(kFieldInverse));

// The S-box: the multiplicative inverse followed by the affine map of the standard.
constexpr ByteTable MakeSbox()
{
    ByteTable s{};
    for (int x = 0; x < 256; ++x) {
        std::uint8_t b = kFieldInverse[x];
        std::uint8_t r = 0x63;
        for (int i = 0; i < 5; ++i) {
            r ^= b;
            b = static_cast<std::uint8_t>((b << 1) | (b >> 7));
        }
        s[x] = r;
    }
    return s;
}

constexpr ByteTable MakeInverse(const ByteTable& s)
{
    ByteTable inv{};
    for (int x = 0; x < 256; ++x) {
        inv[s[x]] = static_cast<std::uint8_t>(x);
    }
    return inv;
}

constexpr ByteTable kSbox = MakeSbox();
constexpr ByteTable kInvSbox = MakeInverse(kSbox);
static_assert(kSbox[0x00] == 0x63 && kSbox[0x53] == 0xed && kSbox[0xff] == 0x16);

using WordTable = std::array<std::uint32_t, 256>;
using WordTables = std::array<WordTable, 4>;

constexpr std::uint32_t Pack(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d)
{
    return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d;
}

// Te[n][x]: the MixColumns column (2s, s, s, 3s) of s = S(x), rotated right by 8n bits.
constexpr WordTables MakeEncTables()
{
    WordTables t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = kSbox[x];
        const std::uint32_t w = Pack(GfMul(s, 2), s, s, GfMul(s, 3));
        for (int n = 0; n < 4; ++n) {
            t[n][x] = std::rotr(w, 8 * n);
        }
    }
    return t;
}

// Td[n][x]: the InvMixColumns column (14s, 9s, 13s, 11s) of s = S^-1(x), rotated likewise.
constexpr WordTables MakeDecTables()
{
    WordTables t{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = kInvSbox[x];
        const std::uint32_t w = Pack(GfMul(s, 14), GfMul(s, 9), GfMul(s, 13), GfMul(s, 11));
        for (int n = 0; n < 4; ++n) {
            t[n][x] = std::rotr(w, 8 * n);
        }
    }
    return t;
}

constexpr WordTables kTe = MakeEncTables();
constexpr WordTables kTd = MakeDecTables();

constexpr std::uint32_t SubWord(std::uint32_t w)
{
    return Pack(kSbox[w >> 24], kSbox[(w >> 16) & 0xff], kSbox[(w >> 8) & 0xff], kSbox[w & 0xff]);
}

inline std::uint8_t B(std::uint32_t w, int n)
{
    return static_cast<std::uint8_t>(w >> (24 - 8 * n));
}

} // namespace

AesKeySchedule::AesKeySchedule(std::span<const std::uint8_t> key)
{
    if (!IsAesKeyLength(key.size())) {
        return;
    }
    const int nk = static_cast<int>(key.size() / 4);
    rounds_ = nk + 6;
    const int total = 4 * (rounds_ + 1);
    for (int i = 0; i < nk; ++i) {
        enc_[i] = platform::GetBe32(key, 4 * static_cast<std::size_t>(i));
    }
    std::uint8_t rcon = 1;
    for (int i = nk; i < total; ++i) {
        std::uint32_t t = enc_[i - 1];
        if (i % nk == 0) {
            t = SubWord(std::rotl(t, 8)) ^ (std::uint32_t{rcon} << 24);
            rcon = Xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = SubWord(t);
        }
        enc_[i] = enc_[i - nk] ^ t;
    }
    // The equivalent inverse cipher takes the round keys in reverse order, with InvMixColumns
    // applied to all but the first and the last.
    for (int r = 0; r <= rounds_; ++r) {
        for (int c = 0; c < 4; ++c) {
            const std::uint32_t w = enc_[4 * (rounds_ - r) + c];
            dec_[4 * r + c] = (r == 0 || r == rounds_)
                                  ? w
                                  : kTd[0][kSbox[B(w, 0)]] ^ kTd[1][kSbox[B(w, 1)]] ^
                                        kTd[2][kSbox[B(w, 2)]] ^ kTd[3][kSbox[B(w, 3)]];
        }
    }
}

AesKeySchedule::~AesKeySchedule()
{
    platform::WipeSecret(enc_.data(), sizeof enc_);
    platform::WipeSecret(dec_.data(), sizeof dec_);
}

namespace {

// The rounds of either direction over N independent blocks at once, so that the look-ups of
// one block fill the wait for those of another. Output column i takes its four bytes from the
// columns i, i + step, i + 2 step and i + 3 step: step 1 is ShiftRows, step 3 its inverse. The
// loops are unrolled so that the state stays in registers.
template <int Step, int N>
void RunRounds(const WordTables& t, const ByteTable& last, const std::uint32_t* rk, int rounds,
               std::uint32_t (*s)[4])
{
    std::uint32_t x[N][4];
#pragma GCC unroll 16
    for (int b = 0; b < N; ++b) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            x[b][i] = s[b][i] ^ rk[i];
        }
    }
    for (int r = 1; r < rounds; ++r) {
        rk += 4;
        std::uint32_t y[N][4];
#pragma GCC unroll 16
        for (int b = 0; b < N; ++b) {
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                y[b][i] = t[0][x[b][i] >> 24] ^ t[1][(x[b][(i + Step) % 4] >> 16) & 0xff] ^
                          t[2][(x[b][(i + 2 * Step) % 4] >> 8) & 0xff] ^
                          t[3][x[b][(i + 3 * Step) % 4] & 0xff] ^ rk[i];
            }
        }
#pragma GCC unroll 16
        for (int b = 0; b < N; ++b) {
#pragma GCC unroll 4
            for (int i = 0; i < 4; ++i) {
                x[b][i] = y[b][i];
            }
        }
    }
    rk += 4;
#pragma GCC unroll 16
    for (int b = 0; b < N; ++b) {
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            s[b][i] = Pack(last[x[b][i] >> 24], last[(x[b][(i + Step) % 4] >> 16) & 0xff],
                           last[(x[b][(i + 2 * Step) % 4] >> 8) & 0xff],
                           last[x[b][(i + 3 * Step) % 4] & 0xff]) ^
                      rk[i];
        }
    }
}

} // namespace

void AesKeySchedule::EncryptWords(std::uint32_t s[4]) const
{
    RunRounds<1, 1>(kTe, kSbox, enc_.data(), rounds_, reinterpret_cast<std::uint32_t(*)[4]>(s));
}

void AesKeySchedule::DecryptWords(std::uint32_t s[4]) const
{
    RunRounds<3, 1>(kTd, kInvSbox, dec_.data(), rounds_, reinterpret_cast<std::uint32_t(*)[4]>(s));
}

void AesKeySchedule::DecryptWords4(std::uint32_t s[4][4]) const
{
    RunRounds<3, 4>(kTd, kInvSbox, dec_.data(), rounds_, s);
}

void AesKeySchedule::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CryptBlock<4>(in, out, [this](std::uint32_t* s) { EncryptWords(s); });
}

void AesKeySchedule::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    CryptBlock<4>(in, out, [this](std::uint32_t* s) { DecryptWords(s); });
}

} // namespace vek::crypto
