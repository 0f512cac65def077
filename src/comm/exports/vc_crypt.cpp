// The encryption exports. Each checks its handle, and all but VC_InitEncryption the
// connection's key context, before touching anything: a bad handle or a missing context gives
// false (or NULL) rather than a crash. The group and the other protocol constants are the
// library's settings in force when the context is made; the encryption switch is one flag for
// every connection of the process.
#include "DavUvavX.h"
#include "comm/crypt/key_context.h"
#include "comm/exports/on_port.h"
#include "crypto/key_agreement.h"

using namespace vek::comm;
namespace crypto = vek::crypto;

namespace {

// The connection's key context when the handle passes the full check and it has one.
KeyContext* Keyed(VC_HANDLE h)
{
    ComInst* c = CheckHandle(h);
    return c ? KeyContextOf(c->keyContext.get()) : nullptr;
}

crypto::TCryptParams FromCaller(const TCryptParams& p)
{
    return crypto::TCryptParams{p.ParamVer, p.Cipher, p.ChainIV, p.KeyLen, p.PublicKeyLen};
}

} // namespace

extern "C" {

bool VC_EncryptionAlways(VC_HANDLE h)
{
    return OnPort(h, "VC_EncryptAlways: Invalid handle=", [](ComInst& c) {
        return c.comType == VC_COMTYPE_TCP;
    });
}

bool VC_EncryptionNext(VC_HANDLE h)
{
    return OnPort(h, "VC_EncryptNext: Invalid handle=", [](ComInst& c) {
        return c.comType == VC_COMTYPE_TCP;
    });
}

bool VC_InitEncryption(VC_HANDLE h, const TCryptParams* params)
{
    return Guard(false, [&] {
        ComInst* c = CheckHandle(h);
        if (!c || !params)
            return false;
        // The earlier context goes (and is wiped) even when the new one cannot be made, so
        // that no key of a former agreement stays in use.
        c->keyContext.reset();
        auto context = crypto::InitEncryption(FromCaller(*params), crypto::CryptoSettingsInForce());
        if (!context)
            return false;
        c->keyContext = std::make_unique<KeyContext>(std::move(context));
        return true;
    });
}

TKeyRef* VC_GetPublicKey(VC_HANDLE h, TKeyRef* keyRef)
{
    return Guard<TKeyRef*>(nullptr, [&]() -> TKeyRef* {
        KeyContext* k = Keyed(h);
        if (!k || !keyRef)
            return nullptr;
        crypto::GetPublicKey(k->Context());
        // The block belongs to the context: one per connection, wiped with it.
        keyRef->Data = k->Context().PublicKey.data();
        return keyRef;
    });
}

bool VC_SetPublicKey(VC_HANDLE h, const TKeyRef* keyRef)
{
    return Guard(false, [&] {
        KeyContext* k = Keyed(h);
        if (!k || !keyRef || !keyRef->Data)
            return false;
        crypto::TCryptContext& c = k->Context();
        // A key outside [2, m - 2] would force a secret anyone can know: refused.
        if (!crypto::SetPublicKey(c, std::span<const std::uint8_t>(keyRef->Data, c.PublicKeyLen)))
            return false;
        k->SetAgreed();
        return true;
    });
}

bool VC_GenLocalKey(VC_HANDLE h, uint16_t bitOffset)
{
    return Guard(false, [&] {
        KeyContext* k = Keyed(h);
        // Without an agreed secret the key would be cut from zeros, a key anyone knows; the
        // switch stays as it is so that nothing goes out under it.
        if (!k || !k->Agreed())
            return false;
        crypto::GenLocalKey(k->Context(), bitOffset);
        Lib().encryptionOn = true;
        return true;
    });
}

bool VC_SetLocalKey(VC_HANDLE h, const uint8_t* key)
{
    return Guard(false, [&] {
        KeyContext* k = Keyed(h);
        if (!k || !key)
            return false;
        crypto::SetLocalKey(k->Context(), std::span<const std::uint8_t, crypto::kSessionKeySize>(
                                              key, crypto::kSessionKeySize));
        Lib().encryptionOn = true;
        return true;
    });
}

void VC_ReSetEncryption(void)
{
    Lib().encryptionOn = false;
}

} // extern "C"
