// The connection settings of section "Tcpip": read, clamped, and the host address settled.
#pragma once

#include <cstdint>

namespace vek::comm {

struct TcpPort;
class ConfigSource;

// The stored Timeout in seconds. The programs that write sessions store milliseconds, while
// INI files (and the library's own default) give seconds: from the registry store a value of
// 1000 or more is milliseconds, rounded up to whole seconds.
std::int32_t TimeoutSeconds(std::int32_t stored, bool fromIni);

// Fills the connection's trace level, host address, port, Timeout, Max_Msg, Max_Packet and
// HeartBeat (and PortInfo's host fields), and puts the configuration's encryption constants
// in force. False, with the error in the record, for a host
// that cannot be resolved or a port outside 1024..65535.
bool ReadTcpConfig(TcpPort& p, ConfigSource& config);

} // namespace vek::comm
