// The exports of the communications library that korvane calls, as an interface: the programs
// bind it to libDavUvavX.so (DavUvavXLibrary), unit tests to a scripted stand-in. Each method is
// the export of the same name, with the same arguments and results.
#pragma once

#include "comm/include/DavUvavX.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace vek::session {

class GatewayLibrary {
public:
    virtual ~GatewayLibrary() = default;

    virtual int Version() = 0;
    virtual bool Connect(const char* configName, std::uint8_t comType, VC_HANDLE* handle) = 0;
    virtual bool Complete(VC_HANDLE handle) = 0;
    virtual bool Disconnect(VC_HANDLE handle, std::uint8_t force) = 0;
    virtual bool Error(VC_HANDLE handle, TCommStatus* status) = 0;
    virtual bool ServerList(VC_HANDLE handle) = 0;
    virtual bool CountLServers(VC_HANDLE handle, std::int32_t* count) = 0;
    virtual bool GetLServer(VC_HANDLE handle, std::int32_t index, char* dest,
                            std::uint16_t room) = 0;
    virtual bool NewProcess(VC_HANDLE handle, const char* startupText) = 0;
    virtual bool NewProcessDescr(VC_HANDLE handle, char* dest, std::uint16_t room) = 0;
    virtual bool OpenSvr(VC_HANDLE handle, const char* processName) = 0;
    virtual bool Close(VC_HANDLE handle) = 0;
    virtual bool Write(VC_HANDLE handle, const void* message, std::uint16_t length) = 0;
    virtual bool Read(VC_HANDLE handle, void* dest, std::uint16_t offset, std::uint16_t length) = 0;
    virtual bool GetText(VC_HANDLE handle, std::uint16_t offset, char* dest,
                         std::uint16_t room) = 0;
    virtual bool ByteReceived(VC_HANDLE handle, std::uint16_t* length) = 0;

    virtual bool EncryptionNext(VC_HANDLE handle) = 0;
    virtual bool InitEncryption(VC_HANDLE handle, const TCryptParams* params) = 0;
    virtual TKeyRef* GetPublicKey(VC_HANDLE handle, TKeyRef* keyRef) = 0;
    virtual bool SetPublicKey(VC_HANDLE handle, const TKeyRef* keyRef) = 0;
    virtual bool GenLocalKey(VC_HANDLE handle, std::uint16_t bitOffset) = 0;
    virtual bool SetLocalKey(VC_HANDLE handle, const std::uint8_t* key) = 0;
    virtual void ReSetEncryption() = 0;
    virtual void ResetTimer() = 0;
    virtual void ResetTimerMax() = 0;
    virtual std::uint16_t RandomInt(std::uint16_t range, std::uint16_t* seed) = 0;
};

// The text of a status record (it carries its length and no terminator).
inline std::string StatusRecordText(const TCommStatus& status)
{
    return {status.Text, std::min<std::size_t>(status.TextLength, sizeof status.Text)};
}

} // namespace vek::session
