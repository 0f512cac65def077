// The steps a caller starts on a connection (connect, verify user, open, close, new process,
// server list, write, read, heartbeat) and the completion poll with its time-outs.
#pragma once

#include "comm/connection/tcp_port.h"

#include <cstdint>
#include <string_view>

namespace vek::comm {

class BodyCipher;

// Starts opening the stream (through the connector) and sending the connect request.
bool TcpConnect(TcpPort& p, std::uint16_t handle);
// Builds the connect request into the send buffer as the packet to send; its length.
std::size_t BuildConnectRequest(TcpPort& p);

bool TcpVerifyUser(TcpPort& p, const char* user, const char* password);
bool TcpOpen(TcpPort& p, const char* process, int mode);
bool TcpClose(TcpPort& p);
bool TcpNewProcess(TcpPort& p, const char* startupText);
bool TcpServerListSend(TcpPort& p, int first, int count);
bool TcpServerList(TcpPort& p);
bool TcpGetLServer(TcpPort& p, int index, char* dest, std::uint16_t room);

// Copies the message, encrypts its body when a cipher is given, and starts sending it.
bool TcpWrite(TcpPort& p, const void* message, int length, BodyCipher* cipher);
bool TcpRead(TcpPort& p, void* dest, std::uint16_t offset, std::uint16_t length);
bool TcpGetText(TcpPort& p, std::uint16_t offset, char* dest, std::uint16_t room);

bool TcpHeartBeat(TcpPort& p);
// Sends the heartbeat request; the action behind ev_hbeat.
bool SendHeartBeat(TcpPort& p);

// Puts the next part of the outgoing message into a data packet.
void BuildDataPacket(TcpPort& p);
// Builds the acknowledgement of the packet number noted in ackSeq.
void BuildAck(TcpPort& p);

// One completion poll: true when the current step has ended, by success, failure or time-out.
bool TcpComplete(TcpPort& p);
// Records the time-out of the current state and raises ev_error.
void SetTimeoutError(TcpPort& p);

bool TcpDisconnect(TcpPort& p);

} // namespace vek::comm
