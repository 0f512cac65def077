// The steps a caller starts on a connection: each builds its request, resets the counters and
// raises its first event; the rest happens in the state machine while the caller polls.
#include "comm/connection/operations.h"

#include "comm/backend.h"
#include "comm/crypt/body_cipher.h"
#include "comm/error_codes.h"
#include "comm/state_machine/driver.h"
#include "comm/trace/trace_writer.h"
#include "comm/util/cat.h"
#include "comm/util/checks.h"
#include "comm/util/text.h"
#include "platform/secrets/wipe.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vek::comm {
namespace {

// Hands a built request to the state machine: the whole packet is to send, no message part, and
// nothing received yet.
bool StartStep(TcpPort& p, std::size_t packetLen, Event first)
{
    // The state machine sends packetLen bytes counted down in toSendP and counts received bytes up
    // from zero. Clearing bodyDecrypted lets the next reply's body be decrypted afresh.
    p.packetLen = static_cast<int>(packetLen);
    p.toSendP = p.packetLen;
    p.toSendM = 0;
    p.receivedP = 0;
    p.receivedM = 0;
    p.bodyDecrypted = false;
    return TcpCheck(p, first);
}

// Starts a control step. Its status words say "running" before the first event, so a reply taken
// inside this very call leaves its own outcome in them; a start that is refused puts them back.
bool StartControlStep(TcpPort& p, std::size_t packetLen, Event first, bool opens,
                      std::string_view failTrace = {})
{
    // Only the open status is saved. On refusal, connStatus goes back to StartingOrFailed, which
    // each caller in this file set before building.
    const OpenStatus open = p.openStatus;
    p.connStatus = ConnStatus::Running;
    if (opens)
        p.openStatus = OpenStatus::Running;
    if (StartStep(p, packetLen, first))
        return true;
    p.connStatus = ConnStatus::StartingOrFailed;
    p.openStatus = open;
    if (!failTrace.empty())
        Trace(p, 1, Cat(p.tracePrefix, failTrace));
    return false;
}

std::uint32_t NextSeq(TcpPort& p)
{
    // Incremented before use, so msgSeq holds the number of the last request built. Data packets
    // and acks reuse it without drawing a new number.
    return static_cast<std::uint32_t>(++p.msgSeq);
}

// A null name is shown as empty and cut to 59 characters in the text. The open status reads Failed
// for TcpNewProcess too.
bool RefuseProcessName(TcpPort& p, const char* name)
{
    SetError(p, 0, code::LE_Param, code::VCERR_INVALID_PROCESS,
             Cat("Invalid process name=", Left(name ? name : "", 59),
                 ",contact your system administrator."));
    p.openStatus = OpenStatus::Failed;
    return false;
}

} // namespace

// Sets packetLen and toSendP itself, so the request is ready to send without StartStep. The 16-bit
// fields hold maxPacket and maxMsg, which ReadTcpConfig caps at 16406 and 16384.
std::size_t BuildConnectRequest(TcpPort& p)
{
    ConnectFields f;
    f.maxPacket = static_cast<std::uint16_t>(p.maxPacket);
    f.heartBeat = static_cast<std::uint32_t>(p.heartBeat);
    f.maxMsg = static_cast<std::uint16_t>(p.maxMsg);
    f.pcHostName = p.pcHostName;
    f.task = static_cast<std::uint16_t>(kTaskValue);
    f.handle = p.handle;
    f.localPort = p.localPort;
    f.pcAddress = p.pcAddress;
    const std::size_t len = BuildConnect(p.sendBuf, f, NextSeq(p));
    p.packetLen = static_cast<int>(len);
    p.toSendP = p.packetLen;
    return len;
}

bool TcpConnect(TcpPort& p, std::uint16_t handle)
{
    p.handle = handle;
    p.tracePrefix = std::string(Left(Cat(handle, ','), 20));
    p.connStatus = ConnStatus::StartingOrFailed;
    // Only a connection still in ts_init may connect; a later call fails here without touching the
    // error fields.
    if (p.state != ts_init)
        return false;
    // When the connector fails, its reason is already in the error fields.
    if (!CurrentConnector().Open(p))
        return false;
    try {
        // Buffers come before the request because the request is written into sendBuf.
        AllocateBuffers(p);
    } catch (const std::bad_alloc&) {
        SetError(p, 0, code::LE_GetMemory, 0,
                 "Allocate memory failed,contact your technical support.");
        DropSocket(p);
        return false;
    }
    // While the stream is still opening, the request waits for this end's address: the polls
    // build and send it once the opening has finished.
    const std::size_t len = p.opening ? 0 : BuildConnectRequest(p);
    // A len of 0 gives StartStep an empty packet while the opening runs.
    if (!StartControlStep(p, len, ev_conn_s, false)) {
        // The slot and its record stay for VC_Error; the socket does not outlive the failure.
        p.opening.reset();
        p.transport.reset();
        return false;
    }
    // Here the step's time starts only after the first event has been taken, whereas the other
    // steps reset the timer before building.
    ResetTimer(p);
    if (p.traceLevel >= 1)
        Trace(p, 1,
              Cat(p.tracePrefix, "MaxPkt=", p.maxPacket, ",MaxMsg=", p.maxMsg, ",HB=", p.heartBeat,
                  ",PcName=", p.pcHostName));
    return true;
}

bool TcpVerifyUser(TcpPort& p, const char* user, const char* password)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    ResetTimer(p);
    CopyCut(p.info.UserName, sizeof p.info.UserName, user ? user : "");
    // strnlen reads at most 9 bytes, enough to find a password over 8 characters without scanning
    // an unterminated one to its end. The user name stays in PortInfo even when the call is
    // refused.
    if (!CheckUserName(user) || !password || strnlen(password, 9) > 8) {
        // Refused before anything is sent; the record must not say "OK".
        SetError(p, 0, code::LE_Param, 0, {});
        return false;
    }
    const std::size_t len = BuildVerifyUser(p.sendBuf, user, password, NextSeq(p));
    return StartControlStep(p, len, ev_vusr_s, false);
}

bool TcpOpen(TcpPort& p, const char* process, int mode)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    ResetTimer(p);
    // Mode 0 sends 'S' and mode 1 sends 'R' in the request.
    if (mode != 0 && mode != 1) {
        SetError(p, 0, code::LE_Param, 0, {});
        p.openStatus = OpenStatus::Failed;
        return false;
    }
    // The request's field holds 48 characters and a NUL.
    if (!CheckProcess(process) || std::strlen(process) > 48)
        return RefuseProcessName(p, process);
    CopyCut(p.info.ProcessName, sizeof p.info.ProcessName, process);
    const std::size_t len = BuildOpen(p.sendBuf, process, mode == 0 ? 'S' : 'R', NextSeq(p));
    return StartControlStep(p, len, ev_osvr_s, true, "TcpOpen TcpCheck Failed");
}

bool TcpClose(TcpPort& p)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    ResetTimer(p);
    const std::size_t len = BuildClose(p.sendBuf, NextSeq(p));
    return StartControlStep(p, len, ev_csvr_s, true, "TCPClose TCpCheck Failed");
}

bool TcpNewProcess(TcpPort& p, const char* startupText)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    // The old descriptor is dropped before any check, so even a refused call leaves none.
    p.npDescriptor.clear();
    ResetTimer(p);
    // The request's field holds 49 characters and a NUL.
    if (!startupText || strnlen(startupText, 50) > 49)
        return RefuseProcessName(p, startupText);
    CopyCut(p.info.StartupText, sizeof p.info.StartupText, startupText);
    const std::size_t len = BuildNewProcess(p.sendBuf, startupText,
                                            static_cast<std::uint16_t>(p.processIndex), NextSeq(p));
    return StartControlStep(p, len, ev_np_s, true, "TcpNewProcess:TcpCheck Failed");
}

bool TcpServerListSend(TcpPort& p, int first, int count)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    ResetTimer(p);
    // first and count are cut to the 16 bits the request carries.
    const std::size_t len = BuildServerList(p.sendBuf, static_cast<std::uint16_t>(first),
                                            static_cast<std::uint16_t>(count), NextSeq(p));
    return StartControlStep(p, len, ev_sl_s, false, "TcpServerListSend TcpCheck Failed");
}

bool TcpServerList(TcpPort& p)
{
    // A list once held is kept for the connection's life: a second call only ends the step.
    if (p.serverList)
        return TcpCheck(p, ev_sl_c);
    // The first fetch asks for entry 1 onward, a count of 256.
    return TcpServerListSend(p, 1, 256);
}

bool TcpGetLServer(TcpPort& p, int index, char* dest, std::uint16_t room)
{
    const bool trace = p.traceLevel >= 2;
    if (!p.serverList) {
        if (trace)
            Trace(p, 0, "TcpgetLServer SL = Nil");
        return false;
    }
    // The index is checked against the held count first, then for being negative. Each refusal
    // only traces, and only at level 2 or more.
    if (index >= p.serverList->Held()) {
        if (trace)
            Trace(p, 0, Cat("TcpgetLServer Entry=", index, " Entries=", p.serverList->Held()));
        return false;
    }
    if (index < 0) {
        if (trace)
            Trace(p, 0, "TcpgetLServer Entry < 0");
        return false;
    }
    const std::string& name = p.serverList->Name(index);
    // The name needs room for its NUL: an 8-character name needs a room of at least 9.
    if (!dest || name.size() >= room) {
        if (trace)
            Trace(p, 0, Cat("TcpgetLServer Length=", room, "act len=", name.size()));
        return false;
    }
    return CopyCut(dest, room, name);
}

void BuildDataPacket(TcpPort& p)
{
    // Takes the chunk from where the last one ended. With msgLen 1000 and a first chunk of 400,
    // the packet copies bytes 0..399, toSendM drops to 600, and the more flag is set. The next
    // packet starts at 400.
    const int chunk = NextChunk(p.msgLen, p.packetSize, p.toSendM);
    const int from = p.msgLen - p.toSendM;
    p.toSendM -= chunk;
    // TcpWrite sets packetNumber to -1, so the first packet is numbered 0.
    ++p.packetNumber;
    const std::size_t len = BuildDataPacketBytes(
        p.sendBuf,
        std::span<const std::uint8_t>(p.msgBuf).subspan(static_cast<std::size_t>(from),
                                                        static_cast<std::size_t>(chunk)),
        p.toSendM > 0, static_cast<std::uint16_t>(p.msgLen),
        static_cast<std::uint16_t>(p.packetNumber), static_cast<std::uint32_t>(p.msgSeq));
    p.packetLen = static_cast<int>(len);
    p.toSendP = p.packetLen;
}

void BuildAck(TcpPort& p)
{
    p.packetLen = static_cast<int>(BuildAckPacket(p.sendBuf, static_cast<std::uint16_t>(p.ackSeq),
                                                  static_cast<std::uint32_t>(p.msgSeq)));
    p.toSendP = p.packetLen;
    // An ack carries no message part.
    p.toSendM = 0;
}

bool TcpWrite(TcpPort& p, const void* message, int length, BodyCipher* cipher)
{
    // Only a ready connection's earlier error is cleared; in any other state, the error stays.
    if (p.state == ts_ready)
        SetError(p, 0, 0, 0, {});
    if (!message || length < 1 || length > p.maxMsg) {
        // The detail keeps its earlier value; only the code and the text change.
        SetError(p, 0, code::LE_Range, p.detail,
                 "VEK application error, contact VEK technical support.");
        Trace(p, 1, Cat("Error=", code::LE_Range, " Range Error, Length=", length, " Tcpwrite"));
        p.writeStatus = WriteStatus::Refused;
        return false;
    }
    p.msgLen = length;
    p.toSendM = length;
    p.toSendP = 0;
    p.packetNumber = -1;
    p.receivedP = 0;
    p.receivedM = 0;
    p.bodyDecrypted = false;
    ResetTimer(p);
    platform::WipeSecret(p.msgBuf.data(), p.msgBuf.size()); // the last reply is gone now
    std::memcpy(p.msgBuf.data(), message, static_cast<std::size_t>(length));
    // The 22-byte application header always travels in clear.
    if (cipher && length > static_cast<int>(kHeaderSize))
        cipher->Encrypt(std::span<std::uint8_t>(p.msgBuf).subspan(
            kHeaderSize, static_cast<std::size_t>(length) - kHeaderSize));
    // Running before the event, like the control steps: what happens inside this call stays.
    p.writeStatus = WriteStatus::Running;
    if (!TcpCheck(p, ev_write)) {
        p.writeStatus = WriteStatus::Refused;
        return false;
    }
    return true;
}

bool TcpRead(TcpPort& p, void* dest, std::uint16_t offset, std::uint16_t length)
{
    if (p.state == ts_ready)
        SetError(p, 0, 0, 0, {});
    p.readStatus = ReadStatus::RunningOrFailed;
    if (!TcpCheck(p, ev_read))
        return false;
    // Any offset below maxMsg is accepted. The copy is the received bytes past offset, at most
    // length: with receivedM 100, offset 80 and length 50, 20 bytes are copied. An offset at or
    // past receivedM copies nothing yet still reads as Read.
    if (offset < p.maxMsg) {
        const int n = std::clamp(p.receivedM - offset, 0, static_cast<int>(length));
        if (n > 0 && dest)
            std::memcpy(dest, p.msgBuf.data() + offset, static_cast<std::size_t>(n));
        p.readStatus = ReadStatus::Read;
        return true;
    }
    SetError(p, 0, code::LE_Range, code::VCERR_READ_OFFSET,
             "Application error, contact VEK techincal support.");
    Trace(p, 1,
          Cat("Error=", p.ecode, " Error Detail=", p.detail, " read offset Range, offset=", offset,
              " MaxMsg=", p.maxMsg));
    return false;
}

bool TcpGetText(TcpPort& p, std::uint16_t offset, char* dest, std::uint16_t room)
{
    if (p.state == ts_ready)
        SetError(p, 0, 0, 0, {});
    p.readStatus = ReadStatus::RunningOrFailed;
    if (!TcpCheck(p, ev_read)) {
        // On failure, dest is handed an empty text.
        CopyCut(dest, room, {});
        return false;
    }
    if (room == 0 || !dest) {
        Trace(p, 1, Cat("TcpGetText maxlen=", room));
        return false;
    }
    // Ends the received message with a NUL so the copy stops there; a zero inside the message cuts
    // the text earlier.
    p.msgBuf[static_cast<std::size_t>(p.receivedM)] = 0;
    // An offset equal to receivedM is allowed and yields an empty text.
    if (offset > p.receivedM) {
        SetError(p, 0, code::LE_Range, code::VCERR_READ_OFFSET,
                 "Application error, contact VEK technical support.");
        Trace(p, 1,
              Cat("Error=", p.ecode, " ErrorDetail=", p.detail,
                  " read offset Range, offset=", offset));
        return false;
    }
    const auto* text = reinterpret_cast<const char*>(p.msgBuf.data() + offset);
    // CopyCut reports a text longer than room allows; the status then says the text was cut.
    if (!CopyCut(dest, room, text)) {
        p.readStatus = ReadStatus::TextCut;
        return false;
    }
    p.readStatus = ReadStatus::Read;
    return true;
}

bool TcpDisconnect(TcpPort& p)
{
    // Dropping is left wholly to the state machine; no status word is touched here.
    return TcpCheck(p, ev_drop);
}

} // namespace vek::comm
