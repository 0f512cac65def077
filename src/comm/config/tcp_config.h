// The connection settings of section "Tcpip": read, clamped, and the host address settled.
#pragma once

#include <cstdint>
#include <string_view>

namespace vek::comm {

struct TcpPort;
class ConfigSource;

// The stored Timeout in seconds. The programs that write sessions store milliseconds, while
// INI files (and the library's own default) give seconds: from the registry store a value of
// 1000 or more is milliseconds, rounded up to whole seconds.
std::int32_t TimeoutSeconds(std::int32_t stored, bool fromIni);

// Fills the connection's trace level, host address (or the host name still to look up), port,
// Timeout, Max_Msg, Max_Packet and HeartBeat (and PortInfo's host fields), and puts the
// configuration's encryption constants in force. False, with the error in the record, for a
// port outside 1024..65535.
bool ReadTcpConfig(TcpPort& p, ConfigSource& config);

// The host address in use (dotted IPv4), in the record and in PortInfo.
void SetHostAddress(TcpPort& p, std::string_view dotted);

// A host name that could not be looked up (`error`: the socket error number of the look-up).
void RecordLookupFailure(TcpPort& p, std::int32_t error);

} // namespace vek::comm
