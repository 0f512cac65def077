// Checks on receipt of gateway packets.
#include "comm/packet/receipts.h"

#include "comm/error_codes.h"
#include "comm/util/cat.h"
#include "comm/util/text.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vek::comm {
namespace {

// The text a reply carries from +22: up to its NUL, never past the packet.
std::string ReplyText(std::span<const std::uint8_t> packet)
{
    return packet.size() > kHeaderSize ? FieldText(packet.subspan(kHeaderSize)) : std::string{};
}

void TraceHostError(TcpPort& p)
{
    Trace(p, 1, Cat("E=", p.ecode, ",ED=", p.detail, ',', p.errorMessage));
}

// The gateway's own codes and text become the connection's error.
void HostCodes(TcpPort& p, std::span<const std::uint8_t> packet, bool trace)
{
    const GwHeader h = ReadHeader(packet);
    SetError(p, 0, h.errCode, h.errDetail, ReplyText(packet));
    if (trace)
        TraceHostError(p);
}

// A reply of one fixed-size packet with the given service.
bool IsReply(const GwHeader& h, std::uint16_t service, std::size_t length)
{
    return h.service == service && h.moreFlag == 'N' && h.packetLen == length;
}

Receipt Frame(TcpPort& p, int detail, std::string message)
{
    SetError(p, 0, code::LE_Frame, detail, std::move(message));
    return Receipt::Refused;
}

// A warning where the write's acknowledgement or reply is due. Without a code it would end the
// write as if it had succeeded, yet the message never went out whole, or its reply never came
// whole: the write fails.
Receipt WarningInPlace(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const Receipt r = ParseWarning(p, packet);
    if (p.ecode == 0) {
        SetError(p, 0, code::LE_Send_Error, code::VCERR_INVALID_ACK,
                 Cat(" Invalid ACK Packet  Service=", int{kSvcWarning}));
        p.writeStatus = WriteStatus::Refused;
    }
    return r;
}

} // namespace

Receipt ParseErrorReply(TcpPort& p, std::span<const std::uint8_t> packet)
{
    HostCodes(p, packet, true);
    return Receipt::Refused;
}

Receipt ParseWarning(TcpPort& p, std::span<const std::uint8_t> packet)
{
    HostCodes(p, packet, p.traceLevel >= 1);
    return Receipt::Warning;
}

Receipt CheckAck(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);
    if (h.service == kSvcWarning)
        return WarningInPlace(p, packet);
    if (h.packetLen != kHeaderSize)
        return Frame(p, code::VCERR_INVALID_ACK,
                     Cat(" Invalid ACK Packet  Packet_len=", h.packetLen));
    if (h.msgLen != 0)
        return Frame(p, code::VCERR_INVALID_ACK, Cat(" Invalid ACK Packet  Msg_len=", h.msgLen));
    if (h.service != kSvcAck)
        return Frame(p, code::VCERR_INVALID_ACK, Cat(" Invalid ACK Packet  Service=", h.service));
    return Receipt::Accepted;
}

Receipt AppendPacket(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    p.lastHeader = h;
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);
    if (h.service == kSvcWarning) {
        // Whatever part of the reply has arrived is no reply: nothing of it stays readable.
        const Receipt r = WarningInPlace(p, packet);
        p.receivedM = 0;
        return r;
    }
    // Only data packets make up a reply; anything else (an acknowledgement, a connect reply)
    // would be joined as junk or end the reply empty. The sequence numbers stay unchecked.
    if (h.service != kSvcData) {
        Trace(p, 1,
              Cat("Error=", code::LE_Frame, " ErrorDetail=", code::VCERR_PBUF_OVRRUN,
                  " Invalid Reply Packet. SV= ", h.service));
        return Frame(p, code::VCERR_PBUF_OVRRUN, code::kFrameErrorText);
    }
    // Exactly this packet's body joins the message, and never beyond the message buffer.
    const auto body = packet.subspan(kHeaderSize);
    if (p.receivedM + static_cast<int>(body.size()) > p.maxMsg)
        return Frame(p, code::VCERR_PBUF_OVRRUN, code::kFrameErrorText);
    std::copy(body.begin(), body.end(), p.msgBuf.begin() + p.receivedM);
    p.receivedM += static_cast<int>(body.size());
    return Receipt::Accepted;
}

Receipt ParseConnectReply(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    // The buffer is named by the handle: addresses mean nothing to whoever reads the trace.
    Trace(p, 0, Cat("Conn RPY pbuf^=", p.handle));
    Trace(p, 0, Cat("Conn RPY msize=", kHeaderSize));
    Trace(p, 0, Cat("Conn RPY pdata=", p.handle, '+', kHeaderSize));
    Trace(p, 1, "Conn RPY pbuf=");
    Trace(p, 1, Cat("Conn RPY pbuf=", HexDump(packet)));
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);

    bool bad = false;
    const std::string eye{h.eye[0], h.eye[1]};
    Trace(p, 0, Cat("Conn RPY (TCP) format eye=[", eye, ']'));
    if (eye != "GW") {
        Trace(p, 0, Cat("Conn RPY (TCP) format eye=[", eye, ']'));
        bad = true;
    }
    if (h.service != kSvcConnectReply) {
        Trace(p, 0, Cat(p.tracePrefix, " Conn Rpy Invalid Service=", h.service));
        bad = true;
    }
    Trace(p, 0, Cat(p.tracePrefix, " Conn Rpy packet_follow"));
    if (h.moreFlag != 'N') {
        Trace(p, 0, Cat(p.tracePrefix, " Conn Rpy Invalid packet_follow"));
        bad = true;
    }
    Trace(p, 0, Cat(p.tracePrefix, " Conn Rpy packet len=", h.packetLen));
    if (h.packetLen != kConnectReplyLen) {
        Trace(p, 0, Cat(p.tracePrefix, " Conn Rpy Invalid packet len=", h.packetLen));
        bad = true;
    }
    if (bad) {
        p.connStatus = ConnStatus::StartingOrFailed;
        return Frame(p, code::VCERR_CONNRPY_FMT, " Connect Rpy Format Error");
    }
    if (h.errCode != 0) {
        HostCodes(p, packet, true);
        p.connStatus = ConnStatus::StartingOrFailed;
        return Receipt::Refused;
    }
    p.gwProcess = FieldText(packet.subspan(22, 8));
    p.gwSystem = FieldText(packet.subspan(30, 10));
    p.gwVersion = platform::GetBe16(packet, 40);
    p.packetSize = platform::GetBe16(packet, 42);
    if (p.packetSize > p.maxPacket || p.packetSize < 96) {
        Frame(p, code::VCERR_CONNRPY_PKTSIZE, Cat(" Conn_Rpy.Packet_size=", p.packetSize));
        TraceHostError(p);
        return Receipt::Refused;
    }
    if (p.traceLevel >= 1) {
        Trace(p, 0, Cat(p.tracePrefix, " GW SysName=", p.gwSystem, ",GW_Process=", p.gwProcess));
        Trace(p, 0,
              Cat(p.tracePrefix, " GW_Version=", p.gwVersion,
                  ",Tcp Packet Size used=", p.packetSize));
    }
    CopyCut(p.info.GwSystem, 10, p.gwSystem);
    p.connStatus = ConnStatus::Done;
    return Receipt::Accepted;
}

Receipt ParseVerifyReply(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    p.connStatus = ConnStatus::StartingOrFailed;
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);
    if (!IsReply(h, kSvcVerifyReply, kVerifyReplyLen))
        return Frame(p, code::VCERR_VUSRRPY_FMT, " VerifyUser Rpy Format Error");
    if (h.errCode != 0) {
        SetError(p, 0, code::LE_VerifyUserError, h.errCode,
                 Cat("Logon Failed.  Host err detail=", h.errDetail));
        return Receipt::Refused;
    }
    p.connStatus = ConnStatus::Done;
    return Receipt::Accepted;
}

Receipt ParseCloseReply(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    p.connStatus = ConnStatus::StartingOrFailed;
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);
    if (h.service == kSvcWarning)
        return ParseWarning(p, packet);
    if (!IsReply(h, kSvcCloseReply, kHeaderSize))
        return Frame(p, code::VCERR_CSVRRPY_FMT, " Close Svr Rpy Format Error");
    if (h.errCode != 0) {
        HostCodes(p, packet, true);
        return Receipt::Refused;
    }
    p.connStatus = ConnStatus::Done;
    return Receipt::Accepted;
}

Receipt ParseNewProcessReply(TcpPort& p, std::span<const std::uint8_t> packet)
{
    const GwHeader h = ReadHeader(packet);
    if (h.service == kSvcError || h.service == kSvcWarning) {
        p.connStatus = ConnStatus::StartingOrFailed;
        HostCodes(p, packet, true);
        return h.service == kSvcWarning ? Receipt::Warning : Receipt::Refused;
    }
    if (!IsReply(h, kSvcNewProcessReply, kNewProcessReplyLen)) {
        p.connStatus = ConnStatus::StartingOrFailed;
        Frame(p, code::VCERR_NEWPROCESS_RPY_FMT,
              Cat("Error=", code::LE_Frame, " Error Detail=", code::VCERR_NEWPROCESS_RPY_FMT,
                  " NewProcess Rpy Format Error"));
        TraceHostError(p);
        return Receipt::Refused;
    }
    // What a non-zero code means in an otherwise good reply is the gateway's business: it is
    // only traced, and the process counts as created.
    if (h.errCode != 0)
        Trace(p, 1, Cat("new process Rpy with error=", h.errCode));
    p.npDescriptor = std::string(Left(FieldText(packet.subspan(22, 50)), 48));
    if (p.traceLevel >= 2)
        Trace(p, 0, Cat("New Created Svr_name =", p.npDescriptor));
    return Receipt::Accepted;
}

Receipt ParseServerListReply(TcpPort& p, std::span<const std::uint8_t> packet, bool& more)
{
    more = false;
    const GwHeader h = ReadHeader(packet);
    p.connStatus = ConnStatus::StartingOrFailed;
    if (h.service == kSvcError)
        return ParseErrorReply(p, packet);
    if (h.service == kSvcWarning)
        return ParseWarning(p, packet);
    if (h.service != kSvcServerListReply)
        Trace(p, 0, Cat("service <> SL_Slist_RPY =", h.service));
    const auto formatError = [&p] {
        return Frame(p, code::kServerListFormat, " ServerList Rpy Format Error");
    };
    if (h.service != kSvcServerListReply || h.moreFlag != 'N' ||
        packet.size() < kServerListReplyHead)
        return formatError();
    const std::uint16_t total = platform::GetBe16(packet, 22);
    const std::uint16_t first = platform::GetBe16(packet, 24);
    const std::uint16_t count = platform::GetBe16(packet, 26);
    // The entries must lie inside the packet, and a reply must bring entries while some are due.
    if (packet.size() < kServerListReplyHead + kServerEntryLen * count)
        return formatError();
    if (!p.serverList) {
        try {
            p.serverList.emplace(total);
        } catch (const std::bad_alloc&) {
            SetError(p, 0, code::LE_GetMemory, 0,
                     "Allocate memory(PC) failed, contact technical support");
            TraceHostError(p);
            return Receipt::Refused;
        }
    }
    ServerList& list = *p.serverList;
    if (count == 0 && list.Held() < list.Total())
        return formatError();
    list.Append(packet.subspan(kServerListReplyHead), count);
    more = first + count - 1 < total && list.Held() < list.Total();
    p.connStatus = ConnStatus::Done;
    return Receipt::Accepted;
}

} // namespace vek::comm
