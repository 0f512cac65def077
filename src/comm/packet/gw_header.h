// The 22-byte gateway packet header, the service codes, and the builders of every request.
// Builders zero the whole packet first, so no byte of an earlier packet ever goes out again.
#pragma once

#include "platform/text/byte_order.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace vek::comm {

constexpr std::size_t kHeaderSize = 22;

// Service codes of the header.
enum Service : std::uint16_t {
    kSvcConnect = 1,
    kSvcConnectReply = 2,
    kSvcVerifyUser = 3,
    kSvcVerifyReply = 4,
    kSvcOpen = 5,
    kSvcClose = 7,
    kSvcCloseReply = 8,
    kSvcHeartBeat = 11,
    kSvcHeartBeatReply = 12,
    kSvcAck = 13,
    kSvcError = 14,
    kSvcNewProcess = 15,
    kSvcNewProcessReply = 16,
    kSvcData = 17,
    kSvcWarning = 18,
    kSvcServerList = 19,
    kSvcServerListReply = 20,
};

// Packet lengths of the fixed-size packets.
constexpr std::size_t kConnectLen = 90;
constexpr std::size_t kConnectReplyLen = 48;
constexpr std::size_t kVerifyUserLen = 50;
constexpr std::size_t kVerifyReplyLen = 40;
constexpr std::size_t kOpenLen = 76;
constexpr std::size_t kNewProcessLen = 74;
constexpr std::size_t kNewProcessReplyLen = 72;
constexpr std::size_t kServerListLen = 26;
constexpr std::size_t kServerEntryLen = 50;
constexpr std::size_t kServerListReplyHead = 28;

struct GwHeader {
    std::uint16_t packetLen = 0; // whole packet, header included
    char eye[2] = {'G', 'W'};
    std::uint16_t pktSeq = 0; // number within the message; acknowledged number
    char moreFlag = 'N';      // 'Y' when more packets of the message follow
    char pktKind = 'R';       // 'R' requests and data, 'G' acknowledgements
    std::uint16_t msgLen = 0; // body length; whole message for data; 0 for acknowledgements
    std::uint32_t msgSeq = 0;
    std::uint16_t service = 0;
    std::uint16_t errCode = 0;
    std::uint16_t errDetail = 0;
    std::uint16_t reserved = 0;
};

void WriteHeader(std::span<std::uint8_t> out, const GwHeader& h);
// Reads the header from at least 22 bytes.
GwHeader ReadHeader(std::span<const std::uint8_t> in);
// Only its packet_len, from at least 2 bytes: the receive path asks for it on every look.
inline std::uint16_t PacketLength(std::span<const std::uint8_t> in)
{
    return platform::GetBe16(in, 0);
}

// Values of the connect request that come from the configuration and the socket.
struct ConnectFields {
    std::uint16_t maxPacket = 0;
    std::uint32_t heartBeat = 0; // seconds; sent as hundredths
    std::uint16_t maxMsg = 0;
    std::string_view pcHostName; // 39 characters are sent at most
    std::uint16_t task = 0;
    std::uint16_t handle = 0;
    std::uint16_t localPort = 0;
    std::array<std::uint8_t, 4> pcAddress{}; // network order
};

// Each builder fills `out` (room for the packet) and returns the packet length. Texts longer than
// their field are cut so the field keeps a terminating NUL.
std::size_t BuildConnect(std::span<std::uint8_t> out, const ConnectFields& f, std::uint32_t msgSeq);
std::size_t BuildVerifyUser(std::span<std::uint8_t> out, std::string_view user,
                            std::string_view password, std::uint32_t msgSeq);
std::size_t BuildOpen(std::span<std::uint8_t> out, std::string_view process, char mode,
                      std::uint32_t msgSeq);
std::size_t BuildClose(std::span<std::uint8_t> out, std::uint32_t msgSeq);
std::size_t BuildHeartBeat(std::span<std::uint8_t> out, std::uint32_t msgSeq);
std::size_t BuildNewProcess(std::span<std::uint8_t> out, std::string_view startupText,
                            std::uint16_t index, std::uint32_t msgSeq);
std::size_t BuildServerList(std::span<std::uint8_t> out, std::uint16_t first, std::uint16_t count,
                            std::uint32_t msgSeq);
std::size_t BuildAckPacket(std::span<std::uint8_t> out, std::uint16_t pktSeq, std::uint32_t msgSeq);
std::size_t BuildDataPacketBytes(std::span<std::uint8_t> out, std::span<const std::uint8_t> chunk,
                                 bool more, std::uint16_t msgLen, std::uint16_t pktSeq,
                                 std::uint32_t msgSeq);

// Bytes of the next data packet's chunk: the whole message when it fits in one packet of size P,
// else the smaller of P - 22 and what is left.
int NextChunk(int msgLen, int packetSize, int leftToSend);

} // namespace vek::comm
