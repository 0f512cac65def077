// The connection record and its primitive transfers: send the rest of a packet, take what has
// arrived, tell whether a whole packet is held, drop the stream.
#include "comm/connection/tcp_port.h"

#include "comm/error_codes.h"
#include "comm/trace/trace_writer.h"
#include "comm/util/cat.h"
#include "comm/util/text.h"
#include "platform/secrets/wipe.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vek::comm {

// Wipes each buffer over its whole size, not just the bytes in use, because the callers reassign
// or resize the vectors next and that frees the old storage; an empty vector wipes nothing.
void WipeBuffers(TcpPort& p)
{
    for (std::vector<std::uint8_t>* buffer : {&p.sendBuf, &p.recvBuf, &p.msgBuf})
        platform::WipeSecret(buffer->data(), buffer->size());
}

void WipeSentMessage(TcpPort& p)
{
    // The message length is clamped to the range from zero to the buffer size, so a negative
    // msgLen wipes nothing and an oversized one stops at the buffer's end; the send buffer is
    // wiped whole because it held the packets cut from that message.
    const auto sent = std::min(static_cast<std::size_t>(std::max(p.msgLen, 0)), p.msgBuf.size());
    platform::WipeSecret(p.msgBuf.data(), sent);
    platform::WipeSecret(p.sendBuf.data(), p.sendBuf.size());
}

void InitTcpPort(TcpPort& p, std::string_view configName, std::string_view traceFile)
{
    // This must come before the assignment below, which replaces the vectors and would free their
    // old contents unwiped.
    WipeBuffers(p);
    p = TcpPort{};
    p.configName = std::string(Left(configName, 83));
    p.traceFile = std::string(traceFile);
    // The timer counts centiseconds (ResetTimer multiplies seconds by 100), so 360000 is 3600
    // seconds.
    p.timer.Arm(360000);
    p.info.Alive = 1;
    // Copies exactly the six characters, with no terminator.
    std::memcpy(p.info.Medium, "TCP/IP", 6);
    // Runs after the reset, so the sizes come from the default maxMsg of 16384: 16384 +
    // kHeaderSize for the send and receive buffers, and 16385 for the message buffer.
    AllocateBuffers(p);
    // Sockets are always present here, so the record is ready to connect at once.
    p.state = ts_init;
}

void AllocateBuffers(TcpPort& p)
{
    const auto n = static_cast<std::size_t>(p.maxMsg);
    // assign also zero-fills, so the buffers start clean even when their size does not change.
    WipeBuffers(p); // a larger size frees the old buffers
    p.sendBuf.assign(n + kHeaderSize, 0);
    p.recvBuf.assign(n + kHeaderSize, 0);
    p.msgBuf.assign(n + 1, 0);
}

void Trace(const TcpPort& p, int type, std::string_view message)
{
    if (!p.traceFile.empty())
        WriteTrace(p.traceFile, message, type);
}

void SetError(TcpPort& p, std::int32_t winsockError, std::int32_t ecode, std::int32_t detail,
              std::string message)
{
    p.winsockError = winsockError;
    p.ecode = ecode;
    p.detail = detail;
    p.errorMessage = std::move(message);
}

void ClearError(TcpPort& p)
{
    // In ts_error the fields are kept, so the failure that led there stays readable.
    if (p.state != ts_error)
        SetError(p, 0, 0, 0, {});
}

void ResetTimer(TcpPort& p)
{
    // Widened to 64 bits before multiplying, so a large configured timeout cannot overflow; the
    // default 180 s arms 18000.
    p.timer.Arm(static_cast<std::int64_t>(p.timeout) * 100);
}

void ResetTimerMax(TcpPort& p)
{
    p.timer.Arm(kUnlimitedCs);
}

// Sends from packetLen - toSendP to the packet's end and counts down what went. For example, with
// packetLen 100 and toSendP 40 it sends bytes 60..99; if only 25 go, toSendP becomes 15 and the
// next call resumes at byte 85. With nothing left to send, it returns true.
bool TcpSend(TcpPort& p)
{
    TraceCat(p, 1, "TCPSend:b_to_send_p=", p.toSendP);
    if (p.toSendP > 0) {
        if (!p.transport) {
            SetError(p, 0, code::LE_WinSockError, 10038,
                     "Socket send error, contact technical suppport.");
            return false;
        }
        const auto from = static_cast<std::size_t>(p.packetLen - p.toSendP);
        const IoResult r = p.transport->Send(std::span<const std::uint8_t>(p.sendBuf).subspan(
            from, static_cast<std::size_t>(p.toSendP)));
        if (!r.ok) {
            SetError(p, 0, code::LE_WinSockError, r.error,
                     r.error == 10054 ? "Socket connection Reset, contact technical support."
                                      : "Socket send error, contact technical suppport.");
            return false;
        }
        p.toSendP -= static_cast<int>(r.bytes);
    }
    // A negative remainder, meaning more was counted as sent than the packet held, is reported as
    // an internal error.
    if (p.toSendP < 0) {
        SetError(p, 0, code::LE_Call_failed, code::VCERR_INTERNAL,
                 "DAVUVAV.DLL internal error, contact VEK technical support.");
        Trace(p, 1,
              Cat("Error=", p.ecode, " ErrorDetail=", p.detail, " b_to_send_p=", p.toSendP,
                  " State=", StateName(p.state), ":func=tcpsend"));
        return false;
    }
    return true;
}

bool TcpReceive(TcpPort& p, bool& arrived)
{
    arrived = false;
    if (!p.transport) {
        SetError(p, 0, code::LE_WinSockError, 10038,
                 "Winsock recv error, contact technical support.");
        return false;
    }
    const IoResult waiting = p.transport->Waiting();
    if (!waiting.ok) {
        SetError(p, 0, code::LE_WinSockError, waiting.error,
                 "Winsock error, contact technical support");
        Trace(p, 1, Cat("Error=", p.ecode, " ioctlsocket failed.WSE=", waiting.error));
        return false;
    }
    // Nothing waiting is success with `arrived` false, so a poll never blocks.
    if (waiting.bytes == 0)
        return true;
    const std::size_t room = p.recvBuf.size() - static_cast<std::size_t>(p.receivedP);
    std::size_t want = waiting.bytes;
    // The transport cannot say how much is waiting, so the read is offered all the free room.
    if (want == kUnknownWaiting) {
        want = room; // the read itself tells what has arrived
    } else if (want > room) {
        if (p.traceLevel >= 3)
            Trace(p, 0, Cat("*?* b_ready=", want, ",b_received=", p.receivedP));
        want = room;
    }
    if (want == 0)
        return true; // a full buffer holds a whole packet, which is taken first
    TraceCat(p, 1, "Recv ptr=", p.receivedP);
    const IoResult r = p.transport->Receive(
        std::span<std::uint8_t>(p.recvBuf).subspan(static_cast<std::size_t>(p.receivedP), want));
    if (!r.ok) {
        SetError(p, 0, code::LE_WinSockError, r.error,
                 "Winsock recv error, contact technical support.");
        Trace(p, 1, Cat("Error=", p.ecode, " recv Failed. WSE=", r.error));
        return false;
    }
    // The min keeps receivedP within the buffer even if the transport reports more bytes than it
    // was asked for.
    p.receivedP += static_cast<int>(std::min(r.bytes, want));
    arrived = r.bytes > 0;
    return true;
}

PacketState RecvPkt(TcpPort& p)
{
    TraceCat(p, 1, "Recv_Pkt:B_Received_p= ", p.receivedP);
    // With fewer than a header's bytes held, the length field cannot be read yet.
    if (p.receivedP < static_cast<int>(kHeaderSize))
        return PacketState::Incomplete;
    const int len = PacketLength(p.recvBuf);
    TraceCat(p, 1, "Recv_Pkt:packet_len= ", len);
    // A length beyond the buffer could never complete and would stall the poll. For example, a
    // header claiming 20000 with the default 16406-byte buffer is Bad at once.
    if (len < static_cast<int>(kHeaderSize) || static_cast<std::size_t>(len) > p.recvBuf.size()) {
        SetError(p, 0, code::LE_Frame, code::VCERR_PBUF_OVRRUN, code::kFrameErrorText);
        return PacketState::Bad;
    }
    // receivedP may exceed len when bytes of the next packet follow.
    return p.receivedP >= len ? PacketState::Complete : PacketState::Incomplete;
}

std::span<const std::uint8_t> HeldPacket(const TcpPort& p)
{
    // Clamped to what is held, so an incomplete packet yields only its arrived bytes.
    const std::size_t len =
        std::min<std::size_t>(PacketLength(p.recvBuf), static_cast<std::size_t>(p.receivedP));
    return std::span<const std::uint8_t>(p.recvBuf).first(len);
}

void ConsumePacket(TcpPort& p)
{
    // A partial header cannot be parsed, so everything held is dropped.
    if (p.receivedP < static_cast<int>(kHeaderSize)) {
        p.receivedP = 0;
        return;
    }
    // For example, with 130 bytes held and a packet length of 100, the 30 trailing bytes move to
    // the front, bytes 30..129 are wiped, and receivedP becomes 30.
    const int len = std::clamp<int>(PacketLength(p.recvBuf), 0, p.receivedP);
    std::memmove(p.recvBuf.data(), p.recvBuf.data() + len,
                 static_cast<std::size_t>(p.receivedP - len));
    // What stays behind the moved rest is the packet taken in, or a copy of the rest.
    platform::WipeSecret(p.recvBuf.data() + (p.receivedP - len), static_cast<std::size_t>(len));
    p.receivedP -= len;
}

bool DropSocket(TcpPort& p)
{
    // A pending open is abandoned first, whatever state the transport is in.
    p.opening.reset();
    if (!p.transport)
        return true;
    const IoResult r = p.transport->Close();
    // The transport is released even when Close fails, so the record never keeps a stream it tried
    // to close.
    p.transport.reset();
    if (!r.ok) {
        SetError(p, -1, code::LE_WinSockError, r.error,
                 "Winsock error, contact your technical support ");
        return false;
    }
    // On success only the Winsock field is cleared; code, detail and text stay.
    p.winsockError = 0;
    return true;
}

} // namespace vek::comm
