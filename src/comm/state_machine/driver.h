// The driver of the transfer state machine: raises an event on a connection, runs the action of
// the cell it lands in, and goes on with whatever event that action raises.
#pragma once

#include "comm/connection/tcp_port.h"

namespace vek::comm {

// Looks up the cell of (state, event), moves the state and returns the action; traces refused
// pairs and error cells to the connection's trace file.
Action CheckFsm(TcpPort& p, Event event);

// False when an event is not allowed in its state, or the step is not done (reads and polls);
// a failure inside a step raises ev_error and still gives true, with the failure recorded.
bool TcpCheck(TcpPort& p, Event event);

} // namespace vek::comm
