// Exports that start gateway steps and read what they brought back.
#include "DavUvavX.h"
#include "comm/connection/operations.h"
#include "comm/exports/on_port.h"
#include "comm/util/text.h"

using namespace vek::comm;

extern "C" {

bool VC_ServerList(VC_HANDLE h)
{
    return OnPort(
        h, "VC_ServerList: Invalid handle=", [](ComInst& c) { return TcpServerList(*c.port); });
}

bool VC_CountLServers(VC_HANDLE h, int32_t* count)
{
    return OnPort(h, "VC_CountLServers: Invalid handle=", [&](ComInst& c) {
        // False when count is NULL or no server list is held yet.
        if (!count || !c.port->serverList)
            return false;
        *count = c.port->serverList->Held();
        return true;
    });
}

bool VC_GetLServer(VC_HANDLE h, int32_t index, char* dest, uint16_t room)
{
    return OnPort(h, "VC_GetLServer: Invalid handle=", [&](ComInst& c) {
        return TcpGetLServer(*c.port, index, dest, room);
    });
}

bool VC_NewProcess(VC_HANDLE h, const char* startupText)
{
    return OnPort(h, "VC_NewProcess Invalid handle=", [&](ComInst& c) {
        // Each export that starts a step clears the previous error first, so VC_Error afterwards
        // describes only this step.
        ClearError(*c.port);
        return TcpNewProcess(*c.port, startupText);
    });
}

bool VC_NewProcessDescr(VC_HANDLE h, char* dest, uint16_t room)
{
    return OnPort(h, "VC_NewProcessDescr Invalid handle=", [&](ComInst& c) {
        const std::string& descr = c.port->npDescriptor;
        // The descriptor must fit with its NUL: 10 characters need room 11 or more. A smaller room
        // or a NULL dest is traced and refused without copying.
        if (!dest || descr.size() >= room) {
            Trace(*c.port, 0, Cat("VC_NewProcessDescr MaxLen too small for ", descr));
            return false;
        }
        return CopyCut(dest, room, descr);
    });
}

bool VC_SetProcessNdx(VC_HANDLE h, int32_t index)
{
    return OnPort(h, "VC_SetProcessNdx Invalid handle=", [&](ComInst& c) {
        ClearError(*c.port);
        // The index is only stored here; it is sent with the next VC_NewProcess.
        c.port->processIndex = index;
        return true;
    });
}

bool VC_Open(VC_HANDLE h, const char* processName, uint8_t mode)
{
    return OnPort(h, "VC_Open Invalid handle=", [&](ComInst& c) {
        ClearError(*c.port);
        return TcpOpen(*c.port, processName, mode);
    });
}

bool VC_OpenSvr(VC_HANDLE h, const char* processName)
{
    // The server open is mode 0.
    return VC_Open(h, processName, 0);
}

bool VC_OpenReq(VC_HANDLE h, const char* processName)
{
    // The requester open is mode 1.
    return VC_Open(h, processName, 1);
}

bool VC_VerifyUser(VC_HANDLE h, const char* userName, const char* password)
{
    return OnPort(h, "VC_Verifyuser Invalid handle=", [&](ComInst& c) {
        ClearError(*c.port);
        return TcpVerifyUser(*c.port, userName, password);
    });
}

bool VC_Close(VC_HANDLE h)
{
    return OnPort(h, "VC_Close Invalid handle=", [](ComInst& c) {
        ClearError(*c.port);
        return TcpClose(*c.port);
    });
}

bool VC_HeartBeat(VC_HANDLE h)
{
    return OnPort(h, "VC_Heartbeat Invalid handle=", [](ComInst& c) {
        ClearError(*c.port);
        return TcpHeartBeat(*c.port);
    });
}

bool VC_Write(VC_HANDLE h, const void* message, uint16_t length)
{
    return OnPort(h, "VC_Write Invalid handle=", [&](ComInst& c) {
        ClearError(*c.port);
        // The key context is passed only while the process-wide switch is on. After
        // VC_ReSetEncryption, even a connection that holds a context sends in clear.
        return TcpWrite(*c.port, message, length,
                        Lib().encryptionOn ? c.keyContext.get() : nullptr);
    });
}

bool VC_Read(VC_HANDLE h, void* dest, uint16_t offset, uint16_t length)
{
    return OnPort(h, "VC_Read Invalid handle=", [&](ComInst& c) {
        // Unlike the exports that start steps, a read leaves the recorded error as it is.
        return TcpRead(*c.port, dest, offset, length);
    });
}

bool VC_GetText(VC_HANDLE h, uint16_t offset, char* dest, uint16_t room)
{
    // An empty trace text makes OnPort skip the invalid-handle trace for this export.
    return OnPort(h, {}, [&](ComInst& c) { return TcpGetText(*c.port, offset, dest, room); });
}

bool VC_ByteReceived(VC_HANDLE h, uint16_t* length)
{
    // *length is zeroed first, so it reads 0 even when the handle fails the check and the result
    // is false.
    if (length)
        *length = 0;
    return OnPort(h, "VC_ByteReceived Invalid handle=", [&](ComInst& c) {
        // Only a ready connection reports its received length. While a step runs the length stays
        // 0, yet the result is still true.
        if (length && c.port->state == ts_ready)
            *length = static_cast<uint16_t>(c.port->receivedM);
        return true;
    });
}

} // extern "C"
