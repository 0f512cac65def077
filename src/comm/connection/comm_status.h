// Fills the caller's status record from a connection's error fields.
#pragma once

#include "DavUvavX.h"
#include "comm/connection/tcp_port.h"

namespace vek::comm {

// Codes and status words, and a text composed afresh: the connection's error text, then lines
// for the socket error (when there is one), the error code, and the detail (when it differs
// from the socket error); the whole cut to 255 characters.
void FillCommStatus(const TcpPort& p, TCommStatus& status);

} // namespace vek::comm
