// The AES-NI form of AES-CBC. Only the functions that use the instructions are compiled for
// them (a target attribute each), so the rest of the library runs on any x86-64 processor.
#include "crypto/aes_instructions.h"

#include "platform/secrets/wipe.h"

#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>

#define VEK_AES_TARGET __attribute__((target("aes,sse2")))

namespace vek::crypto {
namespace {

constexpr int kMaxRounds = 14;

// SubWord of one key-schedule word held in memory byte order.
VEK_AES_TARGET std::uint32_t SubWordInMemoryOrder(std::uint32_t w)
{
    const __m128i r = _mm_aeskeygenassist_si128(_mm_set_epi32(0, 0, static_cast<int>(w), 0), 0);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(r));
}

// The encryption round keys of FIPS 197's key expansion; the number of rounds.
VEK_AES_TARGET int ExpandKey(std::span<const std::uint8_t> key, __m128i* k)
{
    const int nk = static_cast<int>(key.size() / 4);
    const int rounds = nk + 6;
    std::uint32_t w[4 * (kMaxRounds + 1)];
    std::memcpy(w, key.data(), key.size());
    std::uint32_t rcon = 1;
    for (int i = nk; i < 4 * (rounds + 1); ++i) {
        std::uint32_t t = w[i - 1];
        if (i % nk == 0) {
            // RotWord then SubWord, which is SubWord then RotWord: bytes move, each is substituted.
            t = std::rotr(SubWordInMemoryOrder(t), 8) ^ rcon;
            rcon = (rcon << 1) ^ ((rcon & 0x80) != 0 ? 0x11b : 0);
        } else if (nk > 6 && i % nk == 4) {
            t = SubWordInMemoryOrder(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    for (int r = 0; r <= rounds; ++r)
        k[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4 * r));
    platform::WipeSecret(w, sizeof w);
    return rounds;
}

VEK_AES_TARGET __m128i EncryptBlock(const __m128i* k, int rounds, __m128i x)
{
    x = _mm_xor_si128(x, k[0]);
    for (int r = 1; r < rounds; ++r)
        x = _mm_aesenc_si128(x, k[r]);
    return _mm_aesenclast_si128(x, k[rounds]);
}

VEK_AES_TARGET __m128i Load(const std::uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

VEK_AES_TARGET void Store(std::uint8_t* p, __m128i x)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x);
}

// Eight blocks side by side, written out so that each stays in a register.
template <std::size_t... J>
VEK_AES_TARGET void DecryptEight(__m128i* x, const __m128i* dk, int rounds,
                                 std::index_sequence<J...>)
{
    ((x[J] = _mm_xor_si128(x[J], dk[0])), ...);
    for (int r = 1; r < rounds; ++r) {
        const __m128i k = dk[r];
        ((x[J] = _mm_aesdec_si128(x[J], k)), ...);
    }
    ((x[J] = _mm_aesdeclast_si128(x[J], dk[rounds])), ...);
}

// Decryption of whole blocks: the block decryptions do not depend on each other, so eight run
// interleaved and the instruction latency is hidden.
VEK_AES_TARGET __m128i DecryptBlocks(const __m128i* k, int rounds, __m128i iv, std::uint8_t* p,
                                     std::size_t blocks)
{
    __m128i dk[kMaxRounds + 1];
    dk[0] = k[rounds];
    for (int r = 1; r < rounds; ++r)
        dk[r] = _mm_aesimc_si128(k[rounds - r]);
    dk[rounds] = k[0];
    std::size_t b = 0;
    constexpr std::size_t kWide = 8;
    for (; b + kWide <= blocks; b += kWide, p += 16 * kWide) {
        __m128i c[kWide], x[kWide];
        for (std::size_t j = 0; j < kWide; ++j)
            x[j] = c[j] = Load(p + 16 * j);
        DecryptEight(x, dk, rounds, std::make_index_sequence<kWide>{});
        Store(p, _mm_xor_si128(x[0], iv));
        for (std::size_t j = 1; j < kWide; ++j)
            Store(p + 16 * j, _mm_xor_si128(x[j], c[j - 1]));
        iv = c[kWide - 1];
    }
    for (; b < blocks; ++b, p += 16) {
        const __m128i c = Load(p);
        __m128i x = _mm_xor_si128(c, dk[0]);
        for (int r = 1; r < rounds; ++r)
            x = _mm_aesdec_si128(x, dk[r]);
        Store(p, _mm_xor_si128(_mm_aesdeclast_si128(x, dk[rounds]), iv));
        iv = c;
    }
    platform::WipeSecret(dk, sizeof dk);
    return iv;
}

VEK_AES_TARGET void Cbc(std::span<const std::uint8_t> key, std::uint8_t* chain, bool encrypt,
                        std::span<std::uint8_t> buffer)
{
    __m128i k[kMaxRounds + 1];
    const int rounds = ExpandKey(key, k);
    __m128i iv = Load(chain);
    std::uint8_t* p = buffer.data();
    const std::size_t blocks = buffer.size() / 16;
    if (encrypt) {
        for (std::size_t b = 0; b < blocks; ++b, p += 16) {
            iv = EncryptBlock(k, rounds, _mm_xor_si128(Load(p), iv));
            Store(p, iv);
        }
    } else {
        iv = DecryptBlocks(k, rounds, iv, p, blocks);
        p += 16 * blocks;
    }
    // The tail takes a key stream block from the chaining value and leaves that value alone.
    if (const std::size_t tail = buffer.size() % 16; tail != 0) {
        std::uint8_t pad[16];
        Store(pad, EncryptBlock(k, rounds, iv));
        for (std::size_t i = 0; i < tail; ++i)
            p[i] = static_cast<std::uint8_t>(p[i] ^ pad[i]);
        platform::WipeSecret(pad, sizeof pad);
    }
    Store(chain, iv);
    platform::WipeSecret(k, sizeof k);
}

bool DetectAesInstructions()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(1, &a, &b, &c, &d) != 0 && (c & bit_AES) != 0 && (d & bit_SSE2) != 0;
}

} // namespace

bool HaveAesInstructions()
{
    static const bool have = DetectAesInstructions();
    return have;
}

void AesCbcInstructions(std::span<const std::uint8_t> key, std::uint8_t* chain, bool encrypt,
                        std::span<std::uint8_t> buffer)
{
    Cbc(key, chain, encrypt, buffer);
}

} // namespace vek::crypto

#else

namespace vek::crypto {

bool HaveAesInstructions()
{
    return false;
}

void AesCbcInstructions(std::span<const std::uint8_t>, std::uint8_t*, bool, std::span<std::uint8_t>)
{}

} // namespace vek::crypto

#endif
