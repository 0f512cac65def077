// The CBC routines: one chaining loop serves both ciphers, over their state words.
#include "crypto/cbc.h"

#include "crypto/aes_instructions.h"
#include "crypto/block_words.h"
#include "platform/secrets/wipe.h"

namespace vek::crypto {
namespace {

// W is the number of 32-bit words in a block: 2 for DES, 4 for AES. `src` and `dst` are the
// same buffer or do not overlap; each input block is read in full before its output is written.
template <std::size_t W, class Schedule>
void RunCbc(const Schedule& ks, std::uint8_t* chain, CbcDirection direction,
            const std::uint8_t* src, std::uint8_t* dst, std::size_t length)
{
    constexpr std::size_t kBlock = 4 * W;
    std::uint32_t v[W];
    LoadWords(chain, v);
    const std::size_t full = length / kBlock;
    if (direction == CbcDirection::Encrypt) {
        for (std::size_t b = 0; b < full; ++b, src += kBlock, dst += kBlock) {
            std::uint32_t p[W];
            LoadWords(src, p);
            for (std::size_t w = 0; w < W; ++w) {
                v[w] ^= p[w];
            }
            ks.EncryptWords(v);
            StoreWords(v, dst);
        }
    } else {
        std::size_t b = 0;
        if constexpr (requires(std::uint32_t(*x)[4]) { ks.DecryptWords4(x); }) {
            // Block decryptions do not depend on each other: four at a time.
            for (; b + 4 <= full; b += 4, src += 4 * kBlock, dst += 4 * kBlock) {
                std::uint32_t x[4][W];
                for (std::size_t j = 0; j < 4; ++j) {
                    LoadWords(src + kBlock * j, x[j]);
                }
                ks.DecryptWords4(x);
                for (std::size_t j = 0; j < 4; ++j) {
                    std::uint32_t c[W];
                    LoadWords(src + kBlock * j, c);
                    for (std::size_t w = 0; w < W; ++w) {
                        x[j][w] ^= v[w];
                        v[w] = c[w];
                    }
                    StoreWords(x[j], dst + kBlock * j);
                }
            }
        }
        for (; b < full; ++b, src += kBlock, dst += kBlock) {
            std::uint32_t c[W];
            std::uint32_t x[W];
            LoadWords(src, c);
            for (std::size_t w = 0; w < W; ++w) {
                x[w] = c[w];
            }
            ks.DecryptWords(x);
            for (std::size_t w = 0; w < W; ++w) {
                x[w] ^= v[w];
                v[w] = c[w];
            }
            StoreWords(x, dst);
        }
    }
    // The tail takes a key stream block from the chaining value and leaves that value alone,
    // so decryption meets the same block and undoes the XOR.
    if (const std::size_t tail = length % kBlock; tail != 0) {
        std::uint32_t k[W];
        for (std::size_t w = 0; w < W; ++w) {
            k[w] = v[w];
        }
        ks.EncryptWords(k);
        std::uint8_t pad[kBlock];
        StoreWords(k, pad);
        for (std::size_t i = 0; i < tail; ++i) {
            dst[i] = static_cast<std::uint8_t>(src[i] ^ pad[i]);
        }
        platform::WipeSecret(k, sizeof k);
        platform::WipeSecret(pad, sizeof pad);
    }
    StoreWords(v, chain);
}

std::int16_t CheckCall(CbcDirection direction, std::size_t length, std::size_t room)
{
    if (length == 0 || length > kMaxCbcLength || room < length) {
        return kCbcBadLength;
    }
    if (direction != CbcDirection::Encrypt && direction != CbcDirection::Decrypt) {
        return kCbcBadDirection;
    }
    return kCbcOk;
}

} // namespace

std::int16_t DesCbc(std::span<const std::uint8_t, kDesKeySize> key,
                    std::span<std::uint8_t, kDesBlockSize> chain, CbcDirection direction,
                    std::span<const std::uint8_t> source, std::span<std::uint8_t> destination)
{
    if (const auto rc = CheckCall(direction, source.size(), destination.size()); rc != kCbcOk) {
        return rc;
    }
    const DesKeySchedule ks(key);
    RunCbc<2>(ks, chain.data(), direction, source.data(), destination.data(), source.size());
    return kCbcOk;
}

std::int16_t AesCbcWith(AesEngine engine, std::span<const std::uint8_t> key,
                        std::span<std::uint8_t, kAesBlockSize> chain, CbcDirection direction,
                        std::span<std::uint8_t> buffer)
{
    if (const auto rc = CheckCall(direction, buffer.size(), buffer.size()); rc != kCbcOk) {
        return rc;
    }
    if (!IsAesKeyLength(key.size())) {
        return kCbcBadKey;
    }
    if (engine == AesEngine::Instructions) {
        AesCbcInstructions(key, chain.data(), direction == CbcDirection::Encrypt, buffer);
        return kCbcOk;
    }
    const AesKeySchedule ks(key);
    RunCbc<4>(ks, chain.data(), direction, buffer.data(), buffer.data(), buffer.size());
    return kCbcOk;
}

std::int16_t AesCbc(std::span<const std::uint8_t> key, std::span<std::uint8_t, kAesBlockSize> chain,
                    CbcDirection direction, std::span<std::uint8_t> buffer)
{
    static const AesEngine engine =
        HaveAesInstructions() ? AesEngine::Instructions : AesEngine::Tables;
    return AesCbcWith(engine, key, chain, direction, buffer);
}

} // namespace vek::crypto
