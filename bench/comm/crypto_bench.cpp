// Throughput of the session cipher on 16 KB message bodies and key agreements per second,
// each beside OpenSSL doing the same work on the same data in the same run; a table of the
// median ratios (ours / OpenSSL) of interleaved repetitions follows Google Benchmark's own
// report. Both sides use the processor's AES instructions where present (OpenSSL unless
// OPENSSL_ia32cap masks them); AES in its table form is shown beside them.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "crypto/aes_instructions.h"
#include "crypto/cbc.h"
#include "crypto/key_agreement.h"
#include "crypto/session_cipher.h"
#include "median_report.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <openssl/bn.h>
#include <openssl/des.h>
#include <openssl/evp.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vek::crypto;
using Bytes = std::vector<std::uint8_t>;

// A multiple of both the 8-byte DES block and the 16-byte AES block, so every side runs CBC over
// whole blocks with no padding.
constexpr std::size_t kBodySize = 16384;

// Deterministic bytes from a seeded generator, one byte per draw, so the key and body are the same
// for every case in every run.
Bytes Random(std::size_t n, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(rng());
    }
    return b;
}

// 32 bytes cover the longest key (AES-256); the shorter ciphers read a prefix of it, e.g. AES-128
// its first 16 bytes.
const Bytes kKey = Random(32, 1);
const Bytes kBody = Random(kBodySize, 2);

struct CipherCase {
    const char* Name;
    std::uint16_t Cipher;
    std::uint16_t KeyLen;
};

// The two AES rows share one cipher code and differ only in key length, which is what OpenSslAes
// tests to choose between 128 and 256 bits.
constexpr CipherCase kCiphers[] = {
    {"DES", kCipherDes, 8},
    {"3DES", kCipherTripleDes, 24},
    {"AES-128", kCipherAes, 16},
    {"AES-256", kCipherAes, 32},
};

// Messages start from the all-zero chaining block, as the client sends them.
void Ours(benchmark::State& state, CipherCase c, CbcDirection direction)
{
    TCryptContext ctx;
    ctx.Cipher = c.Cipher;
    ctx.KeyLen = c.KeyLen;
    ctx.FixedChain = 1;
    std::copy(kKey.begin(), kKey.end(), ctx.SessionKey.begin());
    // The body is transformed in place, so each iteration works on the previous one's output; its
    // size stays kBodySize, and the OpenSSL sides do the same.
    Bytes body = kBody;
    for (auto _ : state) {
        SessionCipher(ctx, direction, body);
        benchmark::DoNotOptimize(body.data());
    }
    // Becomes the bytes_per_second counter, which MedianReporter keeps as the case's rate.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void OpenSslDes(benchmark::State& state, CipherCase c, CbcDirection direction)
{
    // Three schedules from consecutive 8-byte slices of kKey; single DES uses only the first, and
    // the unchecked form skips parity and weak-key checks.
    DES_key_schedule ks[3];
    for (int i = 0; i < 3; ++i) {
        DES_cblock k;
        std::copy(kKey.begin() + 8 * i, kKey.begin() + 8 * i + 8, k);
        DES_set_key_unchecked(&k, &ks[i]);
    }
    const int enc = direction == CbcDirection::Encrypt ? DES_ENCRYPT : DES_DECRYPT;
    Bytes body = kBody;
    for (auto _ : state) {
        // Reset each iteration because OpenSSL's CBC calls write the last block back into iv;
        // without this, every message after the first would chain from the previous one.
        DES_cblock iv = {};
        if (c.Cipher == kCipherDes) {
            DES_ncbc_encrypt(body.data(), body.data(), kBodySize, &ks[0], &iv, enc);
        } else {
            DES_ede3_cbc_encrypt(body.data(), body.data(), kBodySize, &ks[0], &ks[1], &ks[2], &iv,
                                 enc);
        }
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void OpenSslAes(benchmark::State& state, CipherCase c, CbcDirection direction)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    // Key length 16 selects AES-128; any other length, 32 in kCiphers, selects AES-256.
    const EVP_CIPHER* cipher = c.KeyLen == 16 ? EVP_aes_128_cbc() : EVP_aes_256_cbc();
    const int enc = direction == CbcDirection::Encrypt ? 1 : 0;
    const std::uint8_t iv[16] = {};
    if (!EVP_CipherInit_ex(ctx.get(), cipher, nullptr, kKey.data(), iv, enc)) {
        state.SkipWithError("EVP_CipherInit_ex failed");
        return;
    }
    // With padding on, decryption would hold back the last block for EVP_CipherFinal and
    // encryption would need an extra block; off, one update handles all 16384 bytes.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Bytes body = kBody;
    for (auto _ : state) {
        int out = 0;
        // Only the IV is given again, so the chain restarts at zero while the key schedule set up
        // above is kept.
        EVP_CipherInit_ex(ctx.get(), nullptr, nullptr, nullptr, iv, enc);
        EVP_CipherUpdate(ctx.get(), body.data(), &out, body.data(), static_cast<int>(kBodySize));
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

// One whole agreement: a new private key, the public key, and the secret from the peer's key.
void OursAgreement(benchmark::State& state, std::uint16_t len)
{
    const CryptoSettings settings;
    const TCryptParams params{10, kCipherAes, 1, 32, len};
    // The peer is made once, outside the timing, and its public key is the fixed input of every
    // iteration's SetPublicKey.
    const auto peer = InitEncryption(params, settings);
    const auto peer_pub = GetPublicKey(*peer);
    const Bytes peer_key(peer_pub.begin(), peer_pub.end());
    for (auto _ : state) {
        const auto c = InitEncryption(params, settings);
        benchmark::DoNotOptimize(GetPublicKey(*c).data());
        // A refused key ends the case with an error instead of timing a partial agreement.
        if (!SetPublicKey(*c, peer_key)) {
            state.SkipWithError("agreement refused");
            return;
        }
    }
    // Each iteration counts as one item, so the rate is agreements per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

using BnPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

void OpenSslAgreement(benchmark::State& state, std::uint16_t len)
{
    // The modulus is the first `len` bytes of kDefaultPrime and the generator is 2; with len 32
    // the numbers are 256 bits.
    BnPtr m(BN_bin2bn(kDefaultPrime.data(), len, nullptr), &BN_free);
    BnPtr g(BN_new(), &BN_free);
    BN_set_word(g.get(), 2);
    std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> bn(BN_CTX_new(), &BN_CTX_free);
    BnPtr x(BN_new(), &BN_free);
    BnPtr peer(BN_new(), &BN_free);
    BnPtr pub(BN_new(), &BN_free);
    BnPtr secret(BN_new(), &BN_free);
    // A random odd exponent of exactly 8*len bits; g^x mod m is the peer's public key, computed
    // once before the loop.
    BN_rand(x.get(), 8 * len, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ODD);
    BN_mod_exp(peer.get(), g.get(), x.get(), m.get(), bn.get());
    for (auto _ : state) {
        // Each iteration draws a new exponent, then computes the public key and the shared secret:
        // two modular exponentiations per agreement.
        BN_rand(x.get(), 8 * len, BN_RAND_TOP_ONE, BN_RAND_BOTTOM_ODD);
        BN_mod_exp(pub.get(), g.get(), x.get(), m.get(), bn.get());
        BN_mod_exp(secret.get(), peer.get(), x.get(), m.get(), bn.get());
        benchmark::DoNotOptimize(secret.get());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Medians of the rates: "ours / OpenSSL" for each pair, and for AES the table form too.
void PrintRatios(const vek::bench::MedianReporter& r)
{
    // Printed because this variable can hide the AES instructions from OpenSSL, which changes what
    // the ratios compare.
    const char* cap = std::getenv("OPENSSL_ia32cap");
    std::printf("\nMedian rates, ours / OpenSSL (OPENSSL_ia32cap=%s, AES instructions %s)\n",
                cap ? cap : "unset", HaveAesInstructions() ? "present" : "absent");
    std::printf("%-28s %14s %14s %8s\n", "case", "ours", "OpenSSL", "ratio");
    for (const auto& [name, m] : r.medians()) {
        // A name "encrypt/AES-128/tables" splits into "encrypt/AES-128" and "tables"; its
        // reference row is "encrypt/AES-128/openssl". OpenSSL rows and rows with no reference are
        // skipped.
        const auto slash = name.rfind('/');
        const std::string what = name.substr(0, slash);
        const std::string side = name.substr(slash + 1);
        const auto ref = r.medians().find(what + "/openssl");
        if (side == "openssl" || ref == r.medians().end())
            continue;
        // Agreement rates are already per second; byte rates are divided by 1e6, so 1.6e9 B/s
        // prints as 1600.0 MB/s.
        const bool agreement = what.rfind("agreement", 0) == 0;
        const double scale = agreement ? 1 : 1e6;
        const std::string label = side == "ours" ? what : what + " (" + side + ")";
        std::printf("%-28s %11.1f %s %11.1f %s %8.2f\n", label.c_str(), m.rate / scale,
                    agreement ? "/s " : "MB/s", ref->second.rate / scale,
                    agreement ? "/s " : "MB/s", m.rate / ref->second.rate);
    }
}

// One message body through AES-CBC in a given form, from the all-zero chaining block.
void OursAes(benchmark::State& state, CipherCase c, CbcDirection direction, AesEngine engine)
{
    const std::span<const std::uint8_t> key(kKey.data(), c.KeyLen);
    Bytes body = kBody;
    for (auto _ : state) {
        // A fresh all-zero chain for each message, the same starting point as the other sides.
        std::uint8_t chain[16] = {};
        AesCbcWith(engine, key, chain, direction, body);
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void RegisterAll()
{
    // Names are direction/cipher/side, e.g. "decrypt/3DES/openssl"; only the AES ciphers also get
    // a "tables" case, run through AesEngine::Tables.
    for (const CbcDirection d : {CbcDirection::Encrypt, CbcDirection::Decrypt}) {
        const std::string dir = d == CbcDirection::Encrypt ? "encrypt" : "decrypt";
        for (const CipherCase& c : kCiphers) {
            const std::string base = dir + "/" + c.Name + "/";
            benchmark::RegisterBenchmark((base + "ours").c_str(), Ours, c, d);
            if (c.Cipher == kCipherAes) {
                benchmark::RegisterBenchmark((base + "openssl").c_str(), OpenSslAes, c, d);
                benchmark::RegisterBenchmark((base + "tables").c_str(), OursAes, c, d,
                                             AesEngine::Tables);
            } else {
                benchmark::RegisterBenchmark((base + "openssl").c_str(), OpenSslDes, c, d);
            }
        }
    }
    // Lengths in bytes, so the names read "agreement/256-bit/..." and "agreement/512-bit/...".
    for (const std::uint16_t len : {32, 64}) {
        const std::string base = "agreement/" + std::to_string(8 * len) + "-bit/";
        benchmark::RegisterBenchmark((base + "ours").c_str(), OursAgreement, len);
        benchmark::RegisterBenchmark((base + "openssl").c_str(), OpenSslAgreement, len);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    // Five repetitions unless the command line says otherwise; PrintRatios then reads the medians.
    return vek::bench::RunWithMedians(argc, argv, "5", PrintRatios);
}
