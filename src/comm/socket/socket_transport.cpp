// POSIX sockets under the transport interface. Receiving and connecting never block; a send is
// bounded by the connection's time-out so that a silent gateway cannot freeze the caller.
#include "comm/socket/socket_transport.h"

#include "comm/socket/socket_errors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vek::comm {
namespace {

IoResult Failed(int err)
{
    return IoResult{false, SocketErrorFromErrno(err), 0};
}

} // namespace

SocketFd::~SocketFd()
{
    Close();
}

SocketFd& SocketFd::operator=(SocketFd&& o) noexcept
{
    if (this != &o) {
        Close();
        fd_ = o.Release();
    }
    return *this;
}

int SocketFd::Close()
{
    if (fd_ < 0)
        return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    return r;
}

IoResult SocketTransport::Send(std::span<const std::uint8_t> bytes)
{
    for (;;) {
        const ssize_t n = ::send(fd_.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0)
            return IoResult{true, 0, static_cast<std::size_t>(n)};
        if (errno == EINTR)
            continue;
        // The send time-out ran out with nothing sent: the gateway has stopped reading.
        if (errno == EAGAIN)
            return IoResult{false, kWsaEtimedout, 0};
        return Failed(errno);
    }
}

IoResult SocketTransport::Waiting()
{
    // One non-waiting read tells what has arrived, the end of the stream included: the idle
    // poll costs one system call instead of a count and a readiness check.
    return IoResult{true, 0, kUnknownWaiting};
}

IoResult SocketTransport::Receive(std::span<std::uint8_t> into)
{
    for (;;) {
        const ssize_t n = ::recv(fd_.Get(), into.data(), into.size(), MSG_DONTWAIT);
        if (n > 0)
            return IoResult{true, 0, static_cast<std::size_t>(n)};
        if (n == 0)
            return IoResult{false, kWsaEconnreset, 0}; // closed by the gateway
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return IoResult{true, 0, 0};
        return Failed(errno);
    }
}

IoResult SocketTransport::Close()
{
    if (fd_.Close() != 0)
        return Failed(errno);
    return IoResult{};
}

bool ResolveHost(const std::string& name, std::string& dotted, std::int32_t& error)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const int r = ::getaddrinfo(name.c_str(), nullptr, &hints, &list);
    if (r != 0) {
        error = SocketErrorFromResolver(r, errno);
        return false;
    }
    bool found = false;
    for (const addrinfo* a = list; a && !found; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
            dotted = text;
            found = true;
        }
    }
    ::freeaddrinfo(list);
    if (!found)
        error = 20000;
    return found;
}

ConnectResult StartConnect(const std::string& address, std::uint16_t port)
{
    ConnectResult out;
    SocketFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0) {
        out.error = SocketErrorFromErrno(errno);
        out.failedAt = ConnectResult::Create;
        return out;
    }
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        out.error = SocketErrorFromErrno(errno);
        out.failedAt = ConnectResult::Bind;
        return out;
    }
    out.failedAt = ConnectResult::Connect;
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    // Connecting to "any address" reaches this machine on Linux; the gateway is never there by
    // that name, and the library has always refused it.
    if (::inet_pton(AF_INET, address.c_str(), &remote.sin_addr) != 1 ||
        remote.sin_addr.s_addr == htonl(INADDR_ANY)) {
        out.error = kWsaEaddrnotavail;
        return out;
    }
    int r;
    do
        r = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&remote), sizeof remote);
    while (r != 0 && errno == EINTR);
    if (r != 0 && errno != EINPROGRESS) {
        out.error = SocketErrorFromErrno(errno);
        return out;
    }
    out.fd = std::move(fd);
    return out;
}

ConnectProgress CheckConnect(ConnectResult& r, int timeoutSeconds)
{
    pollfd pfd{r.fd.Get(), POLLOUT, 0};
    int ready;
    do
        ready = ::poll(&pfd, 1, 0);
    while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return ConnectProgress::Pending;
    int soError = 0;
    socklen_t len = sizeof soError;
    if (ready < 0 || ::getsockopt(r.fd.Get(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0 ||
        soError != 0) {
        r.error = SocketErrorFromErrno(ready < 0 ? errno : soError);
        r.fd.Close();
        return ConnectProgress::Failed;
    }
    // Sends wait (at most the time-out) for room in the socket; receiving never waits.
    const int flags = ::fcntl(r.fd.Get(), F_GETFL);
    ::fcntl(r.fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(r.fd.Get(), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    timeval tv{};
    tv.tv_sec = timeoutSeconds;
    ::setsockopt(r.fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

    // This end as the gateway sees it: the connected socket's own address and port.
    sockaddr_in local{};
    socklen_t localLen = sizeof local;
    if (::getsockname(r.fd.Get(), reinterpret_cast<sockaddr*>(&local), &localLen) == 0) {
        std::memcpy(r.localAddress.data(), &local.sin_addr.s_addr, 4);
        r.localPort = ntohs(local.sin_port);
    }
    return ConnectProgress::Done;
}

std::string LocalHostName(std::size_t width)
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return std::string(name, strnlen(name, width));
}

} // namespace vek::comm
