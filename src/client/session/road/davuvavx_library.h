// The communications library itself behind the GatewayLibrary interface.
#pragma once

#include "client/session/road/gateway_library.h"

namespace vek::session {

// The class holds no state; each override forwards its arguments to the export and returns its
// result untouched. It can therefore be swapped for any other GatewayLibrary without the session
// seeing a difference beyond the library's own behaviour. The handle every per-connection call
// takes comes from Connect through its out pointer. ReSetEncryption, ResetTimer and ResetTimerMax
// are the only calls taking no handle and returning no result. RandomInt stands out by forwarding
// to a UT_ export, passing the caller's seed by pointer.
class DavUvavXLibrary final : public GatewayLibrary {
public:
    int Version() override;
    bool Connect(const char* configName, std::uint8_t comType, VC_HANDLE* handle) override;
    bool Complete(VC_HANDLE handle) override;
    bool Disconnect(VC_HANDLE handle, std::uint8_t force) override;
    bool Error(VC_HANDLE handle, TCommStatus* status) override;
    bool ServerList(VC_HANDLE handle) override;
    bool CountLServers(VC_HANDLE handle, std::int32_t* count) override;
    bool GetLServer(VC_HANDLE handle, std::int32_t index, char* dest, std::uint16_t room) override;
    bool NewProcess(VC_HANDLE handle, const char* startupText) override;
    bool NewProcessDescr(VC_HANDLE handle, char* dest, std::uint16_t room) override;
    bool OpenSvr(VC_HANDLE handle, const char* processName) override;
    bool Close(VC_HANDLE handle) override;
    bool Write(VC_HANDLE handle, const void* message, std::uint16_t length) override;
    bool Read(VC_HANDLE handle, void* dest, std::uint16_t offset, std::uint16_t length) override;
    bool GetText(VC_HANDLE handle, std::uint16_t offset, char* dest, std::uint16_t room) override;
    bool ByteReceived(VC_HANDLE handle, std::uint16_t* length) override;
    bool EncryptionNext(VC_HANDLE handle) override;
    bool InitEncryption(VC_HANDLE handle, const TCryptParams* params) override;
    TKeyRef* GetPublicKey(VC_HANDLE handle, TKeyRef* keyRef) override;
    bool SetPublicKey(VC_HANDLE handle, const TKeyRef* keyRef) override;
    bool GenLocalKey(VC_HANDLE handle, std::uint16_t bitOffset) override;
    bool SetLocalKey(VC_HANDLE handle, const std::uint8_t* key) override;
    void ReSetEncryption() override;
    void ResetTimer() override;
    void ResetTimerMax() override;
    std::uint16_t RandomInt(std::uint16_t range, std::uint16_t* seed) override;
};

} // namespace vek::session
