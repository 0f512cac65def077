// The checks made on every packet the gateway sends: each records the codes of a failure in the
// connection and says whether the packet was accepted, refused or a warning reply.
#pragma once

#include "comm/connection/tcp_port.h"

#include <span>

namespace vek::comm {

enum class Receipt { Accepted, Refused, Warning };

// Error reply: the gateway's codes and text become the connection's error; always traced.
Receipt ParseErrorReply(TcpPort& p, std::span<const std::uint8_t> packet);
// Warning reply: the same, traced only at trace level 1 or more.
Receipt ParseWarning(TcpPort& p, std::span<const std::uint8_t> packet);

// The acknowledgement of a data packet, checked on its first 22 bytes; error and warning
// replies are checked whole.
Receipt CheckAck(TcpPort& p, std::span<const std::uint8_t> packet);

// A data packet of a reply: its body joins the message held.
Receipt AppendPacket(TcpPort& p, std::span<const std::uint8_t> packet);

Receipt ParseConnectReply(TcpPort& p, std::span<const std::uint8_t> packet);
Receipt ParseVerifyReply(TcpPort& p, std::span<const std::uint8_t> packet);
Receipt ParseCloseReply(TcpPort& p, std::span<const std::uint8_t> packet);
Receipt ParseNewProcessReply(TcpPort& p, std::span<const std::uint8_t> packet);
// `more` tells whether entries are still due after this reply.
Receipt ParseServerListReply(TcpPort& p, std::span<const std::uint8_t> packet, bool& more);

} // namespace vek::comm
