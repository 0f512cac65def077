// The encryption exports. Each checks its handle, and all but VC_InitEncryption the
// connection's key context, before touching anything. The key agreement that makes a context
// is not part of this build yet, so every call that needs one reports failure and a caller
// goes on in clear text knowingly.
#include "DavUvavX.h"
#include "exports/on_port.h"

using namespace vek::comm;

namespace {

constexpr bool kKeyAgreementBuilt = false;

// The connection when the handle passes the full check and it has a key context.
ComInst* Keyed(VC_HANDLE h)
{
    ComInst* c = CheckHandle(h);
    return c && c->keyContext ? c : nullptr;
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
        if (!CheckHandle(h) || !params)
            return false;
        return kKeyAgreementBuilt;
    });
}

TKeyRef* VC_GetPublicKey(VC_HANDLE h, TKeyRef* keyRef)
{
    return Guard<TKeyRef*>(nullptr, [&]() -> TKeyRef* {
        if (!Keyed(h) || !keyRef)
            return nullptr;
        return kKeyAgreementBuilt ? keyRef : nullptr;
    });
}

bool VC_SetPublicKey(VC_HANDLE h, const TKeyRef* keyRef)
{
    return Guard(false, [&] {
        if (!Keyed(h) || !keyRef || !keyRef->Data)
            return false;
        return kKeyAgreementBuilt;
    });
}

bool VC_GenLocalKey(VC_HANDLE h, uint16_t bitOffset)
{
    return Guard(false, [&] {
        if (!Keyed(h))
            return false;
        (void)bitOffset;
        return kKeyAgreementBuilt;
    });
}

bool VC_SetLocalKey(VC_HANDLE h, const uint8_t* key)
{
    return Guard(false, [&] {
        if (!Keyed(h) || !key)
            return false;
        return kKeyAgreementBuilt;
    });
}

void VC_ReSetEncryption(void)
{
    Lib().encryptionOn = false;
}

} // extern "C"
