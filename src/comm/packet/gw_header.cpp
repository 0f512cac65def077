// Gateway packet header codec and request builders.
#include "comm/packet/gw_header.h"

#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>

namespace vek::comm {
namespace {

// Starts a packet: zeroes it and writes a request header for a body of the given length.
void Begin(std::span<std::uint8_t> out, std::size_t packetLen, std::uint16_t service,
           std::uint32_t msgSeq)
{
    // Only the first packetLen bytes are zeroed, so `out` must hold at least that many. Every
    // field left unwritten goes out as zero, and every text field gets NUL padding.
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(packetLen), 0);
    GwHeader h;
    h.packetLen = static_cast<std::uint16_t>(packetLen);
    // The body is everything after the 22-byte header. For a connect request, 90 - 22 gives msgLen
    // 68.
    h.msgLen = static_cast<std::uint16_t>(packetLen - kHeaderSize);
    h.msgSeq = msgSeq;
    h.service = service;
    WriteHeader(out, h);
}

// A text into a zeroed field of `width` bytes, keeping its last byte a NUL.
void PutText(std::span<std::uint8_t> out, std::size_t at, std::size_t width, std::string_view text)
{
    // This relies on Begin having zeroed the field already, so only the text bytes need copying.
    // For example, a 25-character user name in the 18-byte field copies 17 bytes and leaves byte
    // 39 as its NUL.
    const std::size_t n = std::min(text.size(), width - 1);
    std::memcpy(out.data() + at, text.data(), n);
}

} // namespace

// Multi-byte fields are written big-endian at fixed offsets that fill bytes 0 to 21 exactly,
// matching kHeaderSize.
void WriteHeader(std::span<std::uint8_t> out, const GwHeader& h)
{
    platform::PutBe16(out, 0, h.packetLen);
    out[2] = static_cast<std::uint8_t>(h.eye[0]);
    out[3] = static_cast<std::uint8_t>(h.eye[1]);
    platform::PutBe16(out, 4, h.pktSeq);
    out[6] = static_cast<std::uint8_t>(h.moreFlag);
    out[7] = static_cast<std::uint8_t>(h.pktKind);
    platform::PutBe16(out, 8, h.msgLen);
    platform::PutBe32(out, 10, h.msgSeq);
    platform::PutBe16(out, 14, h.service);
    platform::PutBe16(out, 16, h.errCode);
    platform::PutBe16(out, 18, h.errDetail);
    platform::PutBe16(out, 20, h.reserved);
}

// This mirrors WriteHeader offset for offset, so `in` needs at least 22 bytes.
GwHeader ReadHeader(std::span<const std::uint8_t> in)
{
    GwHeader h;
    h.packetLen = platform::GetBe16(in, 0);
    h.eye[0] = static_cast<char>(in[2]);
    h.eye[1] = static_cast<char>(in[3]);
    h.pktSeq = platform::GetBe16(in, 4);
    h.moreFlag = static_cast<char>(in[6]);
    h.pktKind = static_cast<char>(in[7]);
    h.msgLen = platform::GetBe16(in, 8);
    h.msgSeq = platform::GetBe32(in, 10);
    h.service = platform::GetBe16(in, 14);
    h.errCode = platform::GetBe16(in, 16);
    h.errDetail = platform::GetBe16(in, 18);
    h.reserved = platform::GetBe16(in, 20);
    return h;
}

std::size_t BuildConnect(std::span<std::uint8_t> out, const ConnectFields& f, std::uint32_t msgSeq)
{
    Begin(out, kConnectLen, kSvcConnect, msgSeq);
    platform::PutBe16(out, 22, 2);
    platform::PutBe16(out, 24, 4); // the protocol version this end speaks
    platform::PutBe16(out, 26, f.maxPacket);
    // The configured seconds are sent as hundredths, so 30 becomes 3000.
    platform::PutBe32(out, 28, f.heartBeat * 100);
    platform::PutBe16(out, 32, f.maxMsg);
    // The host name field covers bytes 34 to 73, so task starts right after it at 74.
    PutText(out, 34, 40, f.pcHostName);
    platform::PutBe16(out, 74, f.task);
    platform::PutBe16(out, 76, f.handle);
    platform::PutBe16(out, 78, f.localPort);
    // The four address bytes fill 80 to 83. Bytes 84 to 89 stay zero from Begin.
    std::copy(f.pcAddress.begin(), f.pcAddress.end(), out.begin() + 80);
    return kConnectLen;
}

std::size_t BuildVerifyUser(std::span<std::uint8_t> out, std::string_view user,
                            std::string_view password, std::uint32_t msgSeq)
{
    Begin(out, kVerifyUserLen, kSvcVerifyUser, msgSeq);
    // The user field covers 22 to 39 and the password field 40 to 49, ending exactly at
    // kVerifyUserLen.
    PutText(out, 22, 18, user);
    PutText(out, 40, 10, password);
    return kVerifyUserLen;
}

std::size_t BuildOpen(std::span<std::uint8_t> out, std::string_view process, char mode,
                      std::uint32_t msgSeq)
{
    Begin(out, kOpenLen, kSvcOpen, msgSeq);
    PutText(out, 22, 49, process);
    // The mode byte follows the 49-byte process field. Bytes 72 to 75 stay zero.
    out[71] = static_cast<std::uint8_t>(mode);
    return kOpenLen;
}

std::size_t BuildClose(std::span<std::uint8_t> out, std::uint32_t msgSeq)
{
    // This packet is a header alone, so its msgLen is 0.
    Begin(out, kHeaderSize, kSvcClose, msgSeq);
    return kHeaderSize;
}

std::size_t BuildHeartBeat(std::span<std::uint8_t> out, std::uint32_t msgSeq)
{
    Begin(out, kHeaderSize, kSvcHeartBeat, msgSeq);
    return kHeaderSize;
}

std::size_t BuildNewProcess(std::span<std::uint8_t> out, std::string_view startupText,
                            std::uint16_t index, std::uint32_t msgSeq)
{
    Begin(out, kNewProcessLen, kSvcNewProcess, msgSeq);
    PutText(out, 22, 50, startupText);
    // The index follows the 50-byte startup text and ends the packet at byte 73.
    platform::PutBe16(out, 72, index);
    return kNewProcessLen;
}

std::size_t BuildServerList(std::span<std::uint8_t> out, std::uint16_t first, std::uint16_t count,
                            std::uint32_t msgSeq)
{
    Begin(out, kServerListLen, kSvcServerList, msgSeq);
    platform::PutBe16(out, 22, first);
    platform::PutBe16(out, 24, count);
    return kServerListLen;
}

std::size_t BuildAckPacket(std::span<std::uint8_t> out, std::uint16_t pktSeq, std::uint32_t msgSeq)
{
    // Begin is skipped here, which keeps msgLen at 0 and sets pktKind to 'G'. CheckAck demands
    // both a packetLen of 22 and a zero msgLen.
    std::fill(out.begin(), out.begin() + kHeaderSize, 0);
    GwHeader h;
    h.packetLen = kHeaderSize;
    h.pktSeq = pktSeq;
    h.pktKind = 'G';
    h.msgSeq = msgSeq;
    h.service = kSvcAck;
    WriteHeader(out, h);
    return kHeaderSize;
}

std::size_t BuildDataPacketBytes(std::span<std::uint8_t> out, std::span<const std::uint8_t> chunk,
                                 bool more, std::uint16_t msgLen, std::uint16_t pktSeq,
                                 std::uint32_t msgSeq)
{
    // Nothing is zeroed here, because every byte is written. `out` needs room for chunk.size() +
    // 22 bytes. msgLen is the whole message length, not the chunk length.
    GwHeader h;
    h.packetLen = static_cast<std::uint16_t>(chunk.size() + kHeaderSize);
    h.pktSeq = pktSeq;
    h.moreFlag = more ? 'Y' : 'N';
    h.msgLen = msgLen;
    h.msgSeq = msgSeq;
    h.service = kSvcData;
    WriteHeader(out, h);
    std::copy(chunk.begin(), chunk.end(), out.begin() + kHeaderSize);
    return h.packetLen;
}

int NextChunk(int msgLen, int packetSize, int leftToSend)
{
    // room is the payload one packet can carry. With packetSize 96, room is 74. A 50-byte message
    // gives 50 whatever leftToSend is. For a 200-byte message, 200 left gives 74 and 52 left gives
    // 52.
    const int room = packetSize - static_cast<int>(kHeaderSize);
    return msgLen <= room ? msgLen : std::min(room, leftToSend);
}

} // namespace vek::comm
