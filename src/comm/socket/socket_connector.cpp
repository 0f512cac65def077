// Opening a connection: settings, socket, bind, a connect bounded by the time-out, and this
// end's name, address and port for the connect request. A failed open leaves no socket behind.
#include "comm/socket/socket_connector.h"

#include "comm/config/tcp_config.h"
#include "comm/connection/tcp_port.h"
#include "comm/error_codes.h"
#include "comm/socket/socket_errors.h"
#include "comm/socket/socket_transport.h"
#include "comm/util/cat.h"

#include <arpa/inet.h>

namespace vek::comm {
namespace {

void RecordConnectFailure(TcpPort& p, const ConnectResult& r)
{
    switch (r.failedAt) {
    case ConnectResult::Create:
        SetError(p, r.error, code::LE_WinSockError, r.error,
                 Cat("Error=", code::LE_WinSockError, " Socket failed:"));
        return;
    case ConnectResult::Bind:
        SetError(p, 0, code::LE_WinSockError, r.error,
                 "Winsock bind failedcontact VEK technical support");
        return;
    case ConnectResult::Connect:
        break;
    }
    switch (r.error) {
    case kWsaEmfile:
        SetError(p, r.error, code::LE_WinSockError, code::VCERR_SOCK_CONN_WSAEMFILE,
                 "Connect failed. ");
        break;
    case kWsaEnobufs:
        SetError(p, r.error, code::LE_WinSockError, code::VCERR_SOCK_CONN_WSAENOBUFS,
                 "Connect failed. ");
        break;
    case kWsaEtimedout:
        SetError(p, r.error, code::LE_WinSockError, code::VCERR_SOCK_CONN_TIMEOUT,
                 "Connect failed, socket connection timeout,contact your system administrator. ");
        break;
    case kWsaEconnrefused:
        SetError(p, r.error, code::LE_WinSockError, code::VCERR_SOCK_CONN_REFUSED,
                 "Connect failed, socket connection refused,contact your system administrator. ");
        break;
    default:
        SetError(p, r.error, code::LE_WinSockError, r.error, "Connect failed. ");
        break;
    }
}

} // namespace

bool SocketConnector::Open(TcpPort& p)
{
    if (!ReadTcpConfig(p, CurrentConfig())) {
        Trace(p, 1, Cat(p.tracePrefix, p.errorMessage));
        return false;
    }
    ConnectResult r = ConnectTcp(p.hostAddress, static_cast<std::uint16_t>(p.port), p.timeout);
    if (r.fd.Get() < 0) {
        RecordConnectFailure(p, r);
        Trace(p, 1,
              Cat(p.tracePrefix, "CBInfo:Addr=", p.hostAddress, " port=", p.port,
                  " Tout=", p.timeout, " MPkt=", p.maxPacket, " MMsg=", p.maxMsg));
        Trace(p, 0, Cat(p.tracePrefix, p.errorMessage));
        return false;
    }
    p.transport = std::make_unique<SocketTransport>(std::move(r.fd));
    p.pcHostName = LocalHostName(39);
    p.pcAddress = r.localAddress;
    p.localPort = r.localPort;
    if (p.traceLevel >= 1) {
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, p.pcAddress.data(), text, sizeof text);
        Trace(p, 0, Cat(p.tracePrefix, "My Pc IP Address is ", text, ",Pc Port=", p.localPort));
    }
    return true;
}

} // namespace vek::comm
