// The connection record: configuration, transport, buffers, counters, state, error fields and
// the step timer of one gateway connection, and the primitive transfers on it.
#pragma once

#include "DavUvavX.h"
#include "comm/backend.h"
#include "comm/connection/status_words.h"
#include "comm/packet/gw_header.h"
#include "comm/packet/server_list.h"
#include "comm/state_machine/fsm.h"
#include "comm/transport.h"
#include "comm/util/cat.h"
#include "comm/util/clock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::comm {

struct TcpPort {
    // Tracing: the file is the library's trace file when the record was made.
    std::string traceFile;
    std::string tracePrefix; // "H," once opened; at most 20 characters
    int traceLevel = 15;

    std::string npDescriptor;      // descriptor of the process last created, 48 characters
    std::int32_t processIndex = 0; // sent with the next new-process request

    std::uint16_t handle = 0;
    Deadline timer;
    PortInfo info{};

    // Configuration.
    std::string configName;
    std::string hostAddress;
    std::int32_t port = 1024;
    std::int32_t timeout = 180; // seconds
    std::int32_t maxMsg = 16384;
    std::int32_t maxPacket = 16406;
    std::int32_t heartBeat = 0;

    // From the connect reply.
    std::string gwProcess, gwSystem;
    std::uint16_t gwVersion = 0;
    std::uint16_t packetSize = 0;

    // The stream and this end of it; while the stream is still being opened, the opening.
    std::unique_ptr<Transport> transport;
    std::unique_ptr<PendingOpen> opening;
    std::string hostName;                    // the configured host when it is a name to look up
    std::string pcHostName;                  // 39 characters at most
    std::array<std::uint8_t, 4> pcAddress{}; // network order
    std::uint16_t localPort = 0;

    State state = ts_error;

    // Outgoing packet, incoming packet bytes, and the message (outgoing copy, then the reply).
    std::vector<std::uint8_t> sendBuf; // Max_Msg + 22
    std::vector<std::uint8_t> recvBuf; // Max_Msg + 22
    std::vector<std::uint8_t> msgBuf;  // Max_Msg + 1
    int msgLen = 0;                    // length of the outgoing message
    int packetLen = 0;                 // length of the packet being sent
    int toSendP = 0;                   // bytes of that packet still to send
    int toSendM = 0;                   // bytes of the message not yet put into packets
    int receivedP = 0;                 // bytes held in recvBuf
    int receivedM = 0;                 // bytes of the incoming message held in msgBuf
    bool bodyDecrypted = false;        // the held reply's body has been decrypted already

    std::int32_t msgSeq = -1;
    int packetNumber = -1;
    int ackSeq = 0;
    GwHeader lastHeader{}; // header of the last data packet taken

    // Error fields.
    std::int32_t winsockError = 0, ecode = 0, detail = 0;
    ReadStatus readStatus = ReadStatus::Read;
    WriteStatus writeStatus = WriteStatus::ReplyComplete;
    OpenStatus openStatus = OpenStatus::Closed;
    ConnStatus connStatus = ConnStatus::Done;
    std::string errorMessage;

    std::optional<ServerList> serverList;
};

// Fills a new record as it is before connecting: state ts_init, timer armed for an hour,
// PortInfo alive with medium "TCP/IP".
void InitTcpPort(TcpPort& p, std::string_view configName, std::string_view traceFile);
// Messages carry passwords: every buffer is wiped before it is freed or reused, the outgoing
// message once it has gone out whole, and each received packet once it has been taken in.
void WipeBuffers(TcpPort& p);
void WipeSentMessage(TcpPort& p);

// Sizes the three buffers by the record's Max_Msg, zero-filled.
void AllocateBuffers(TcpPort& p);

// Writes a trace line when the record has a trace file.
void Trace(const TcpPort& p, int type, std::string_view message);
// The same with the line made of pieces, put together only when it is written: the polls trace
// on every call, and a connection without a trace file must not pay for the texts.
template <class... A>
void TraceCat(const TcpPort& p, int type, const A&... pieces)
{
    if (!p.traceFile.empty())
        Trace(p, type, Cat(pieces...));
}

// Records a failure: Winsock error, code, detail and text.
void SetError(TcpPort& p, std::int32_t winsockError, std::int32_t ecode, std::int32_t detail,
              std::string message);

// Clears the error fields unless the connection is in ts_error.
void ClearError(TcpPort& p);

void ResetTimer(TcpPort& p);
void ResetTimerMax(TcpPort& p);

// Sends the rest of the current packet.
bool TcpSend(TcpPort& p);

// Takes whatever has arrived, never waiting; `arrived` tells whether any byte came.
bool TcpReceive(TcpPort& p, bool& arrived);

enum class PacketState { Incomplete, Complete, Bad };

// Whether a whole packet is held. A held header whose length is below 22 or beyond the buffer
// is Bad (and recorded as a frame error), so garbage never counts as a packet nor stalls.
PacketState RecvPkt(TcpPort& p);

// The held packet (the first packet_len bytes of recvBuf), when complete.
std::span<const std::uint8_t> HeldPacket(const TcpPort& p);

// Drops the held packet and keeps any bytes behind it for the next one.
void ConsumePacket(TcpPort& p);

// Closes the transport, or abandons the opening.
bool DropSocket(TcpPort& p);

} // namespace vek::comm
