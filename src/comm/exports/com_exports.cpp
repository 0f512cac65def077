// The synchronous family: each call runs a step through the polled exports and waits for it,
// with a shared buffer to assemble one request in pieces.
#include "DavUvavX.h"
#include "comm/error_codes.h"
#include "comm/exports/guard.h"
#include "comm/handle_table.h"
#include "platform/secrets/wipe.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

using namespace vek::comm;

namespace {

// What COM_Init_Tcp gives when the connect could not start; the error table has no row for it.
constexpr std::uint16_t kConnectNotStarted = 26;

// A single request buffer shared by every handle, since Com_WrtBufInit and Com_WrtBufAdd ignore
// their handle argument. Only one request can be assembled at a time, and its first 3 bytes are
// the header.
std::array<std::uint8_t, 4096> writeBuf{};
// The highest end offset written so far. Com_WriteRead sends this many bytes, and Com_WrtBufInit
// resets it to 3.
std::uint16_t writeUsed = 0;

// Blocks until VC_Complete reports that the handle's step is done, sleeping UT_CsDelay(10) between
// checks.
void Wait(VC_HANDLE h)
{
    while (!VC_Complete(h))
        UT_CsDelay(10);
}

// The error code of the connection's status record; a handle without one is a bad handle.
std::uint16_t Ecode(VC_HANDLE h)
{
    TCommStatus s{};
    // When VC_Error fails, the handle has no status record, so LE_BadHandle is returned. Otherwise
    // the record's Ecode is narrowed to 16 bits.
    return VC_Error(h, &s) ? static_cast<std::uint16_t>(s.Ecode) : code::LE_BadHandle;
}

// Takes at most width bytes, so a length byte larger than the field cannot read past it. The copy
// does not stop at a NUL inside the field.
std::string ShortText(std::uint8_t length, const char* text, std::size_t width)
{
    return std::string(text, std::min<std::size_t>(length, width));
}

// Closes, waits, checks the status, then disconnects and waits. It returns the first nonzero code
// from those steps, and 0 once the disconnect has completed. Com_Done passes force 0 and Com_Abort
// passes 1.
std::uint16_t Done(VC_HANDLE h, std::uint8_t force)
{
    if (!VC_Close(h))
        return Ecode(h);
    Wait(h);
    if (const std::uint16_t e = Ecode(h))
        return e;
    if (!VC_Disconnect(h, force))
        return Ecode(h);
    Wait(h);
    return 0;
}

} // namespace

extern "C" {

uint16_t COM_Init_Tcp(const ComInitParams* params, VC_HANDLE* handle)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        if (!params || !handle)
            return code::LE_Call_failed;
        const std::string config =
            ShortText(params->ConfigNameLength, params->ConfigName, sizeof params->ConfigName);
        const std::string startup =
            ShortText(params->StartupTextLength, params->StartupText, sizeof params->StartupText);
        // On failure, VC_Connect reports why through the handle value itself, which the chain
        // below maps to a return code.
        if (!VC_Connect(config.c_str(), VC_COMTYPE_TCP, handle))
            return *handle == VC_NO_PORT_MEMORY    ? code::LE_Call_failed
                   : *handle == VC_NO_MORE_HANDLES ? code::LE_NoMoreHandles
                                                   : kConnectNotStarted;
        Wait(*handle);
        if (const std::uint16_t e = Ecode(*handle))
            return e;
        // A failed VC_NewProcess call does not end the sequence. Its code is kept and returned
        // only if the later steps report no error.
        std::uint16_t remembered = 0;
        if (!VC_NewProcess(*handle, startup.c_str()))
            remembered = Ecode(*handle);
        Wait(*handle);
        if (const std::uint16_t e = Ecode(*handle))
            return e;
        // The open request is started but not waited for here.
        if (!VC_OpenReq(*handle, startup.c_str()))
            return Ecode(*handle);
        return remembered;
    });
}

uint16_t Com_Check(VC_HANDLE handle, int32_t* writeStatus, int32_t* readStatus)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        // Returns 0 while the step is still running; the status pointers are written only for a
        // finished step with a nonzero Ecode.
        if (!VC_Complete(handle))
            return 0;
        TCommStatus s{};
        if (!VC_Error(handle, &s))
            return code::LE_BadHandle;
        if (s.Ecode == 0)
            return code::LE_IOComplete;
        if (writeStatus)
            *writeStatus = s.WriteStatus;
        if (readStatus)
            *readStatus = s.ReadStatus;
        return static_cast<uint16_t>(s.Ecode);
    });
}

uint16_t Com_Done(VC_HANDLE handle)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&] { return Done(handle, 0); });
}

uint16_t Com_Abort(VC_HANDLE handle)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&] { return Done(handle, 1); });
}

// Does nothing and always returns 0.
uint16_t Com_Cancel(void)
{
    return 0;
}

uint16_t Com_WrtBufInit(VC_HANDLE, const void* header)
{
    vek::platform::WipeSecret(writeBuf.data(), writeBuf.size());
    // With a null header, the wiped zeros remain as the 3 header bytes, and writeUsed is 3 either
    // way.
    if (header)
        std::memcpy(writeBuf.data(), header, 3);
    writeUsed = 3;
    return 0;
}

// The offset counts from the buffer's start, header included. For example, offset 4090 with length
// 10 gives end 4100, which is above 4096, so the call returns LE_Range and copies nothing.
uint16_t Com_WrtBufAdd(VC_HANDLE, const void* data, uint16_t offset, uint16_t length)
{
    // Summed in 32 bits: a 16-bit sum could wrap and pass the bound.
    const std::uint32_t end = std::uint32_t{offset} + length;
    if (end > writeBuf.size())
        return code::LE_Range;
    if (data && length)
        std::memcpy(writeBuf.data() + offset, data, length);
    writeUsed = std::max(writeUsed, static_cast<std::uint16_t>(end));
    return 0;
}

uint16_t Com_WriteRead(VC_HANDLE handle)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        // VC_Write's own result is not checked; the return value comes from the status record.
        VC_Write(handle, writeBuf.data(), writeUsed);
        // The connection holds its own copy now.
        vek::platform::WipeSecret(writeBuf.data(), writeBuf.size());
        return Ecode(handle);
    });
}

uint16_t Com_RdBufGetHdr(VC_HANDLE handle, void* dest)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        // Reads the reply's first 6 bytes into dest.
        VC_Read(handle, dest, 0, 6);
        return Ecode(handle);
    });
}

uint16_t Com_RdBufGetData(VC_HANDLE handle, void* dest, uint16_t offset, uint16_t length)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        VC_Read(handle, dest, offset, length);
        return Ecode(handle);
    });
}

uint16_t Com_RdBufGetString(VC_HANDLE handle, char* dest, uint16_t offset)
{
    return Guard<uint16_t>(code::LE_Call_failed, [&]() -> uint16_t {
        uint16_t received = 0;
        if (!dest || !VC_ByteReceived(handle, &received))
            return Ecode(handle);
        // The text goes to the destination from its first byte, and ends at the reply's end.
        std::size_t i = 0;
        // The position is 32 bits wide, so offset plus the count cannot wrap. Bytes are read one
        // at a time with a wait after each, until a NUL is copied, the reply's received length is
        // reached (which writes a terminator), or VC_Read fails.
        for (uint32_t pos = offset;; ++pos, ++i) {
            if (pos >= received) {
                dest[i] = '\0';
                break;
            }
            if (!VC_Read(handle, dest + i, static_cast<uint16_t>(pos), 1))
                break;
            Wait(handle);
            if (dest[i] == '\0')
                break;
        }
        return Ecode(handle);
    });
}

uint16_t Com_LogMessage(const char* text)
{
    // The failure result here is 0, so a logging failure is reported to the caller as success.
    return Guard<uint16_t>(0, [&]() -> uint16_t {
        UT_Dump(Lib().traceFile.c_str(), text, 1);
        return 0;
    });
}

uint16_t Com_GetVersion(void)
{
    // The version from VC_Version is narrowed to 16 bits.
    return static_cast<uint16_t>(VC_Version());
}

} // extern "C"
