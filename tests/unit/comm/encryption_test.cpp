// Encrypted traffic through the exported functions: the test plays the gateway's side of the
// key agreement with OpenSSL's big numbers and encrypts and decrypts message bodies with the
// OpenSSL oracle, so that both ends share nothing but the protocol.
#include "comm/crypt/key_context.h"
#include "comm/handle_table.h"
#include "crypto/crypto_settings.h"
#include "fake_gateway.h"
#include "unit/crypto/openssl_oracle.h"

#include <gtest/gtest.h>
#include <random>

namespace vek::comm::test {
namespace {

using Encryption = CommTest;

// The session key as the gateway cuts it: a circular window of bits over the secret, the top
// bit of its first byte first; two leading zero bytes become 0x55 0x55.
Bytes CutKey(const Bytes& secret, std::uint16_t offset, std::size_t keyLen)
{
    const std::size_t bits = 8 * secret.size();
    Bytes key(keyLen, 0);
    for (std::size_t i = 0; i < 8 * keyLen; ++i) {
        const std::size_t at = (offset % bits + i) % bits;
        const int bit = (secret[at / 8] >> (7 - at % 8)) & 1;
        key[i / 8] = static_cast<std::uint8_t>(key[i / 8] | (bit << (7 - i % 8)));
    }
    if (key[0] == 0 && key[1] == 0)
        key[0] = key[1] = 0x55;
    return key;
}

// The gateway's end of one encrypted session: its key, its chaining blocks, and the bodies
// it decrypted.
struct HostEnd {
    int cipher = 1;
    bool carry = false; // the client passed ChainIV 0
    Bytes key;
    Bytes encChain = Bytes(16, 0);
    Bytes decChain = Bytes(16, 0);
    std::vector<Bytes> got; // each message as the gateway read it

    Bytes Apply(Bytes message, bool encrypt)
    {
        if (message.size() <= kHeaderSize)
            return message;
        const Bytes body(message.begin() + kHeaderSize, message.end());
        const Bytes out = vek::test::OracleSession(cipher, key, encrypt ? encChain : decChain,
                                                   carry, encrypt, body);
        std::copy(out.begin(), out.end(), message.begin() + kHeaderSize);
        return message;
    }

    // Decrypts each message the client completes and answers with `plainReply` encrypted.
    void Serve(FakeGateway& gw, const Bytes& plainReply)
    {
        gw.intercept = [this, &gw, plainReply](const Packet& p) {
            if (p.h.service == kSvcData && p.h.moreFlag == 'N') {
                got.push_back(Apply(gw.messages.back(), false));
                gw.reply = Apply(plainReply, true);
            }
            return false;
        };
    }
};

struct Agreement {
    std::uint16_t cipher, keyLen, chainIV, publicKeyLen;
    int hostCipher;
    std::size_t hostKeyLen;
};

// Runs the key agreement as a caller does (VC_InitEncryption, VC_GetPublicKey, the host's
// key through VC_SetPublicKey, VC_GenLocalKey with the shared offset) and gives the host's
// end of it.
HostEnd Agree(VC_HANDLE h, const Agreement& a, std::mt19937& rng)
{
    const crypto::CryptoSettings s = crypto::CryptoSettingsInForce();
    const std::size_t len = a.publicKeyLen == 32 ? 32 : 64;
    const Bytes m(s.Prime.begin(), s.Prime.begin() + static_cast<std::ptrdiff_t>(len));
    const Bytes g{static_cast<std::uint8_t>(s.Generator >> 8),
                  static_cast<std::uint8_t>(s.Generator)};
    const Bytes y = vek::test::RandomBytes(rng, len);
    Bytes hostPublic = vek::test::OraclePowMod(g, y, m, len);

    const TCryptParams params{10, a.cipher, a.chainIV, a.keyLen, a.publicKeyLen};
    EXPECT_TRUE(VC_InitEncryption(h, &params));
    TKeyRef ref{};
    EXPECT_EQ(VC_GetPublicKey(h, &ref), &ref);
    HostEnd host;
    if (!ref.Data)
        return host;
    const Bytes clientPublic(ref.Data, ref.Data + len);
    TKeyRef hostRef{0, hostPublic.data()};
    EXPECT_TRUE(VC_SetPublicKey(h, &hostRef));
    EXPECT_TRUE(VC_GenLocalKey(h, s.SharedBitOffset));

    host.cipher = a.hostCipher;
    host.carry = a.chainIV == 0;
    host.key =
        CutKey(vek::test::OraclePowMod(clientPublic, y, m, len), s.SharedBitOffset, a.hostKeyLen);
    return host;
}

class EncryptedTraffic : public CommTest {
protected:
    EncryptedTraffic()
    {
        // Replies of several packets, joined before they are decrypted.
        connector.prepare = [](FakeGateway& gw) { gw.packetSize = 4096; };
    }

    // Writes `message`, waits for the reply and reads it back.
    Bytes Exchange(VC_HANDLE h, const Bytes& message, std::size_t replyLen)
    {
        EXPECT_TRUE(VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size())));
        EXPECT_TRUE(Poll(h, 400));
        Bytes got(replyLen);
        EXPECT_TRUE(VC_Read(h, got.data(), 0, static_cast<std::uint16_t>(replyLen)));
        return got;
    }
};

TEST_F(EncryptedTraffic, EveryCipherKeyLengthAndChainingRuleAgreesWithTheHost)
{
    // (cipher, key length as passed, public-key length) and what the host must then use;
    // each runs with fixed and with carried chaining.
    const Agreement cases[] = {
        {0, 8, 0, 64, 0, 8},   {0, 24, 0, 32, 0, 8},  {1, 8, 0, 64, 1, 8},   {1, 16, 0, 32, 1, 16},
        {1, 24, 0, 64, 1, 24}, {1, 12, 0, 48, 1, 24}, {7, 16, 0, 32, 1, 24}, {2, 16, 0, 64, 2, 16},
        {2, 24, 0, 32, 2, 24}, {2, 32, 0, 64, 2, 32}, {2, 20, 0, 32, 2, 32},
    };
    std::mt19937 rng(20240314);
    const VC_HANDLE h = Ready();
    const Bytes big = Message(16384, 3);
    const Bytes tiny = Message(23, 9);  // a body of one byte
    const Bytes single = Message(1, 5); // no body at all: travels as it is
    for (const Agreement& base : cases) {
        for (const std::uint16_t chainIV : {std::uint16_t{1}, std::uint16_t{0}}) {
            Agreement a = base;
            a.chainIV = chainIV;
            SCOPED_TRACE(testing::Message()
                         << "cipher " << a.cipher << " key " << a.keyLen << " public "
                         << a.publicKeyLen << " ChainIV " << chainIV);
            HostEnd host = Agree(h, a, rng);
            ASSERT_FALSE(host.key.empty());
            // Twice each, so that carried chaining must stay in step in both directions.
            for (const Bytes* m : {&big, &single, &tiny, &big, &tiny}) {
                const Bytes reply = Message(m->size(), 77);
                host.Serve(Gw(), reply);
                EXPECT_EQ(Exchange(h, *m, reply.size()), reply);
                ASSERT_FALSE(host.got.empty());
                EXPECT_EQ(host.got.back(), *m);
            }
            const Bytes& wire = Gw().messages.back();
            EXPECT_TRUE(std::equal(wire.begin(), wire.begin() + kHeaderSize, tiny.begin()))
                << "the header travels in clear";
            EXPECT_NE(Gw().messages[Gw().messages.size() - 2], big) << "the body does not";
        }
    }
}

TEST_F(EncryptedTraffic, LocalKeyFromTheSharedSeed)
{
    const crypto::CryptoSettings s = crypto::CryptoSettingsInForce();
    // The gateway's copy of the local key-byte generator.
    auto hostByte = [&s](std::uint16_t& seed) {
        std::uint32_t v = seed == 0 ? 1 : seed;
        v = v * s.LocalKeyMultiplier % s.LocalKeyModulus;
        if (v > s.LocalKeyThreshold)
            --v;
        seed = static_cast<std::uint16_t>(v);
        return static_cast<std::uint8_t>(255 * (v * 10000 / s.LocalKeyModulus) / 10000);
    };
    const std::uint16_t seed = 12345;
    std::uint16_t clientSeed = seed;
    std::uint16_t hostSeed = seed;
    std::uint8_t key[32];
    Bytes hostKey;
    for (auto& b : key) {
        b = static_cast<std::uint8_t>(UT_RandomInt(255, &clientSeed));
        hostKey.push_back(hostByte(hostSeed));
    }
    EXPECT_EQ(clientSeed, hostSeed);
    ASSERT_EQ(Bytes(key, key + 32), hostKey);
    EXPECT_EQ(UT_RandomInt(255, nullptr), 0);

    const VC_HANDLE h = Ready();
    const TCryptParams params{10, 2, 1, 16, 0}; // AES-128, no public key exchanged
    ASSERT_TRUE(VC_InitEncryption(h, &params));
    EXPECT_FALSE(Lib().encryptionOn);
    ASSERT_TRUE(VC_SetLocalKey(h, key));
    EXPECT_TRUE(Lib().encryptionOn);
    HostEnd host;
    host.cipher = 2;
    host.key = Bytes(hostKey.begin(), hostKey.begin() + 16);
    const Bytes reply = Message(1000, 40);
    host.Serve(Gw(), reply);
    const Bytes message = Message(500, 1);
    EXPECT_EQ(Exchange(h, message, reply.size()), reply);
    ASSERT_EQ(host.got.size(), 1u);
    EXPECT_EQ(host.got[0], message);
}

TEST_F(EncryptedTraffic, ForgedHostKeyIsRefusedAndNothingIsEncryptedUnderIt)
{
    const crypto::CryptoSettings s = crypto::CryptoSettingsInForce();
    const VC_HANDLE h = Ready();
    for (const std::uint16_t len : {std::uint16_t{64}, std::uint16_t{32}}) {
        const Bytes m(s.Prime.begin(), s.Prime.begin() + len);
        Bytes minusOne = m;
        minusOne.back() = static_cast<std::uint8_t>(minusOne.back() - 1);
        Bytes over = m;
        over.back() = static_cast<std::uint8_t>(over.back() + 1);
        Bytes one(len, 0);
        one.back() = 1;
        const Bytes forged[] = {Bytes(len, 0), one, minusOne, m, over, Bytes(len, 0xFF)};
        const TCryptParams params{10, 1, 1, 24, len};
        for (const Bytes& y : forged) {
            ASSERT_TRUE(VC_InitEncryption(h, &params));
            Bytes key = y;
            TKeyRef ref{0, key.data()};
            EXPECT_FALSE(VC_SetPublicKey(h, &ref));
            EXPECT_FALSE(VC_GenLocalKey(h, s.SharedBitOffset))
                << "no session key from a secret that was never agreed";
            EXPECT_FALSE(Lib().encryptionOn);
        }
    }
    Gw().reply = Message(40, 5);
    EXPECT_EQ(Exchange(h, Message(40), 40), Message(40, 5));
    EXPECT_EQ(Gw().messages.back(), Message(40)) << "still in clear";
}

TEST_F(EncryptedTraffic, OneSwitchForEveryConnection)
{
    std::mt19937 rng(7);
    const VC_HANDLE a = Ready();
    const VC_HANDLE b = Ready();
    const VC_HANDLE plain = Ready(); // no key context
    const Agreement aes{2, 32, 1, 64, 2, 32};
    HostEnd hostA = Agree(a, aes, rng);
    VC_ReSetEncryption();
    const Agreement des3{1, 16, 0, 32, 1, 16};
    HostEnd hostB = Agree(b, des3, rng);
    ASSERT_TRUE(Lib().encryptionOn);
    const Bytes reply = Message(64, 90);
    hostA.Serve(Gw(0), reply);
    hostB.Serve(Gw(1), reply);
    Gw(2).reply = reply;
    const Bytes message = Message(64);
    EXPECT_EQ(Exchange(a, message, 64), reply);
    EXPECT_EQ(Exchange(b, message, 64), reply);
    EXPECT_EQ(Exchange(plain, message, 64), reply);
    EXPECT_EQ(hostA.got.back(), message);
    EXPECT_EQ(hostB.got.back(), message);
    EXPECT_EQ(Gw(2).messages.back(), message) << "a connection without context stays in clear";

    // Closing one connection leaves the switch alone; checking one changes nothing.
    ASSERT_TRUE(VC_Disconnect(plain, 1));
    ASSERT_TRUE(VC_Complete(plain));
    EXPECT_TRUE(Lib().encryptionOn);
    auto& context = KeyContextOf(Lib().slots[b]->keyContext.get())->Context();
    const auto chains = std::make_pair(context.EncryptChain, context.DecryptChain);
    EXPECT_TRUE(VC_EncryptionNext(b));
    EXPECT_TRUE(VC_EncryptionAlways(b));
    EXPECT_TRUE(Lib().encryptionOn);
    EXPECT_EQ(std::make_pair(context.EncryptChain, context.DecryptChain), chains);

    // Switched off once, both connections send in clear and read replies as they come.
    VC_ReSetEncryption();
    for (const VC_HANDLE h : {a, b}) {
        FakeGateway& gw = Gw(h == a ? 0 : 1);
        gw.intercept = nullptr;
        gw.reply = reply;
        EXPECT_EQ(Exchange(h, message, 64), reply);
        EXPECT_EQ(gw.messages.back(), message);
    }
}

TEST_F(Encryption, ContextsBelongToTheirSlot)
{
    const TCryptParams params{10, 2, 1, 32, 64};
    const std::uint8_t key[32] = {1, 2, 3};
    const VC_HANDLE h = Connect();
    TKeyRef ref{};
    EXPECT_FALSE(VC_InitEncryption(h, nullptr));
    ASSERT_TRUE(VC_InitEncryption(h, &params));
    EXPECT_EQ(VC_GetPublicKey(h, nullptr), nullptr);
    EXPECT_FALSE(VC_SetPublicKey(h, nullptr));
    EXPECT_FALSE(VC_SetPublicKey(h, &ref)) << "no key bytes";
    EXPECT_FALSE(VC_SetLocalKey(h, nullptr));
    ASSERT_EQ(VC_GetPublicKey(h, &ref), &ref);
    const std::uint8_t* block = ref.Data;
    ASSERT_EQ(VC_GetPublicKey(h, &ref), &ref);
    EXPECT_EQ(ref.Data, block) << "one public-key block per context";

    // A new context takes the place of the old one: a fresh private key, a new public key.
    const Bytes first(block, block + 64);
    ASSERT_TRUE(VC_InitEncryption(h, &params));
    ASSERT_EQ(VC_GetPublicKey(h, &ref), &ref);
    EXPECT_NE(Bytes(ref.Data, ref.Data + 64), first);

    // The slot's context goes with it: the next connection on the same handle has none.
    ASSERT_TRUE(VC_Disconnect(h, 0));
    ASSERT_TRUE(VC_Complete(h));
    const VC_HANDLE again = Connect();
    ASSERT_EQ(again, h);
    EXPECT_EQ(VC_GetPublicKey(again, &ref), nullptr);
    EXPECT_FALSE(VC_SetLocalKey(again, key));
    EXPECT_FALSE(Lib().encryptionOn);
}

} // namespace
} // namespace vek::comm::test
