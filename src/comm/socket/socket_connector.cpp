// Opening a connection: settings, the look-up of a host name, socket, bind and a connect that
// the completion polls see finish or time out, and this end's name, address and port for the
// connect request. A failed open leaves no socket behind.
#include "comm/socket/socket_connector.h"

#include "comm/config/tcp_config.h"
#include "comm/connection/tcp_port.h"
#include "comm/error_codes.h"
#include "comm/socket/host_lookup.h"
#include "comm/socket/socket_errors.h"
#include "comm/socket/socket_transport.h"
#include "comm/util/cat.h"

#include <arpa/inet.h>

namespace vek::comm {
namespace {

// Create and Bind failures report the socket error number as the detail. A Connect failure picks a
// detail by number: kWsaEtimedout gives VCERR_SOCK_CONN_TIMEOUT, and any number not listed becomes
// the detail itself.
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
    // Reached only for failedAt == Connect.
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

// The stream while it opens: first the look-up of a host name (when the host is one), then the
// socket's connect. Each poll moves it on without waiting.
class SocketOpening final : public PendingOpen {
public:
    // A thread that cannot start is reported like a resolver that had no answer yet, as
    // kWsaTryAgain.
    bool StartLookup(TcpPort& p)
    {
        if (lookup_.Start(p.hostName))
            return true;
        RecordLookupFailure(p, kWsaTryAgain);
        return false;
    }

    // connecting_ is set even when the start fails, so later polls and Expire treat the failure as
    // a connect failure. A negative fd means StartConnect failed at once and already closed it.
    bool StartConnecting(TcpPort& p)
    {
        connect_ = StartConnect(p.hostAddress, static_cast<std::uint16_t>(p.port));
        connecting_ = true;
        if (connect_.fd.Get() >= 0)
            return true;
        Fail(p);
        return false;
    }

    // Two phases: while connecting_ is false, the look-up decides progress. Once it is Found, the
    // same poll stores the address, starts the connect and checks it straight away.
    Progress Advance(TcpPort& p) override
    {
        if (!connecting_) {
            std::string dotted;
            std::int32_t error = 0;
            switch (lookup_.Poll(dotted, error)) {
            case HostLookup::Result::Pending:
                return Progress::Pending;
            case HostLookup::Result::Failed:
                RecordLookupFailure(p, error);
                return Progress::Failed;
            case HostLookup::Result::Found:
                break;
            }
            SetHostAddress(p, dotted);
            if (!StartConnecting(p))
                return Progress::Failed;
        }
        // CheckConnect does not wait. p.timeout becomes the send time-out of the finished socket;
        // the overall time-out is applied through Expire.
        switch (CheckConnect(connect_, p.timeout)) {
        case ConnectProgress::Pending:
            return Progress::Pending;
        case ConnectProgress::Failed:
            Fail(p);
            return Progress::Failed;
        case ConnectProgress::Done:
            break;
        }
        // The descriptor moves into the transport, so connect_.fd no longer owns it and Fail can
        // no longer close it.
        p.transport = std::make_unique<SocketTransport>(std::move(connect_.fd));
        // The host name is cut to 39 characters for the connect request.
        p.pcHostName = LocalHostName(39);
        p.pcAddress = connect_.localAddress;
        p.localPort = connect_.localPort;
        if (p.traceLevel >= 1) {
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, p.pcAddress.data(), text, sizeof text);
            Trace(p, 0, Cat(p.tracePrefix, "My Pc IP Address is ", text, ",Pc Port=", p.localPort));
        }
        return Progress::Open;
    }

    // A time-out during the look-up is reported as kWsaTryAgain. During the connect it becomes
    // kWsaEtimedout, which RecordConnectFailure maps to VCERR_SOCK_CONN_TIMEOUT once the connect
    // step was reached.
    void Expire(TcpPort& p) override
    {
        if (!connecting_) {
            RecordLookupFailure(p, kWsaTryAgain);
            return;
        }
        connect_.error = kWsaEtimedout;
        Fail(p);
    }

private:
    // Closing first leaves no socket behind. The settings trace is at level 1 and the error text
    // at level 0.
    void Fail(TcpPort& p)
    {
        connect_.fd.Close();
        RecordConnectFailure(p, connect_);
        Trace(p, 1,
              Cat(p.tracePrefix, "CBInfo:Addr=", p.hostAddress, " port=", p.port,
                  " Tout=", p.timeout, " MPkt=", p.maxPacket, " MMsg=", p.maxMsg));
        Trace(p, 0, Cat(p.tracePrefix, p.errorMessage));
    }

    HostLookup lookup_;
    ConnectResult connect_;
    // False until StartConnecting runs; it picks which phase Advance and Expire are in.
    bool connecting_ = false;
};

} // namespace

bool SocketConnector::Open(TcpPort& p)
{
    if (!ReadTcpConfig(p, CurrentConfig())) {
        Trace(p, 1, Cat(p.tracePrefix, p.errorMessage));
        return false;
    }
    auto opening = std::make_unique<SocketOpening>();
    // An empty host name means p.hostAddress is already an address, so the connect starts at once;
    // otherwise the name is looked up first.
    if (!(p.hostName.empty() ? opening->StartConnecting(p) : opening->StartLookup(p)))
        return false;
    // Stored only when the first step started. The driver's connect step then advances it on each
    // poll and resets it once it is open or has failed.
    p.opening = std::move(opening);
    return true;
}

} // namespace vek::comm
