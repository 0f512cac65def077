// Reading the connection settings. Out-of-range values are clamped silently; only the host and
// the port can fail a connect.
#include "comm/config/tcp_config.h"

#include "comm/backend.h"
#include "comm/config/crypto_config.h"
#include "comm/config/profile_config.h"
#include "comm/connection/tcp_port.h"
#include "comm/error_codes.h"
#include "comm/util/cat.h"
#include "comm/util/checks.h"
#include "comm/util/text.h"

#include <algorithm>
#include <cstring>

namespace vek::comm {

constexpr const char* kTcpipSection = "Tcpip";

// From the registry, 500 stays 500 and 1500 becomes 2. From an INI file, 30000 stays 30000. Zero
// or below gives 180 from either store. The sum is taken in 64 bits so that a value near the int32
// limit cannot overflow when 999 is added.
std::int32_t TimeoutSeconds(std::int32_t stored, bool fromIni)
{
    if (stored < 1)
        return 180;
    if (fromIni || stored < 1000)
        return stored;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(stored) + 999) / 1000);
}

void SetHostAddress(TcpPort& p, std::string_view dotted)
{
    p.hostAddress = std::string(Left(dotted, 15));
    CopyCut(p.info.HostAddress, sizeof p.info.HostAddress, p.hostAddress.c_str());
}

void RecordLookupFailure(TcpPort& p, std::int32_t error)
{
    if (p.traceLevel >= 1)
        Trace(p, 0, Cat("LastError is ", error));
    SetError(
        p, 0, code::LE_Param, code::VCERR_INVALID_IP_ADDR,
        Cat("Invalid IP address format in ", p.configName, ",contact your system administrator"));
}

bool ReadTcpConfig(TcpPort& p, ConfigSource& config)
{
    const std::string_view name = p.configName;
    int level = config.ReadInt(name, kTcpipSection, "TraceLevel", 0);
    // Any level outside 0..3, negative ones included, becomes 3.
    if (level < 0 || level > 3)
        level = 3;
    p.traceLevel = level;

    // A name is looked up by the connector, which must not wait for the answer.
    const std::string host = config.ReadString(name, kTcpipSection, "Host_IP_Addr", "0.0.0.0");
    // Afterwards exactly one of hostName and hostAddress is non-empty; the trace below uses that
    // to show whichever is set.
    if (CheckIPAddr(host.c_str())) {
        SetHostAddress(p, host);
        p.hostName.clear();
    } else {
        p.hostName = host;
        p.hostAddress.clear();
    }

    // Ports below 1024 belong to system services; above 65535 there is no port at all.
    const int port = config.ReadInt(name, kTcpipSection, "TcpIp_Port", 1024);
    if (port < 1024 || port > 65535) {
        SetError(p, 0, code::LE_Param, code::VCERR_INVALID_HOST_PORT_NO,
                 "Invalid Host TcpIp port number, contact your system administrator");
        return false;
    }
    p.port = port;
    p.info.HostPort = static_cast<std::uint16_t>(port);

    p.timeout =
        TimeoutSeconds(config.ReadInt(name, kTcpipSection, "Timeout", 180), IsIniName(name));
    // Max_Msg ends up in 74..16384, so 50 becomes 74 and 20000 becomes 16384.
    p.maxMsg = std::max(std::min(config.ReadInt(name, kTcpipSection, "Max_Msg", 16384), 16384), 74);
    // Because maxMsg is at least 74, the cap maxMsg + 22 is at least 96 and the two bounds never
    // cross. The default 16406 is exactly 16384 + 22.
    p.maxPacket = std::min(std::max(config.ReadInt(name, kTcpipSection, "Max_Packet", 16406), 96),
                           p.maxMsg + 22);
    p.heartBeat = std::max(config.ReadInt(name, kTcpipSection, "HeartBeat", 0), 0);
    // Constants that cannot be used only produce a trace, so this step never fails the connect.
    ReadCryptoConfig(p, config);

    if (p.traceLevel >= 1)
        Trace(p, 2,
              Cat(p.tracePrefix, "HostAddr=", p.hostName.empty() ? p.hostAddress : p.hostName,
                  ", Timeout=", p.timeout, ",Host Port=", p.port, ",PcVersion=", 4,
                  ",Tracelevel=", p.traceLevel));
    return true;
}

} // namespace vek::comm
