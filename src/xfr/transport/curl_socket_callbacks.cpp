// The sockets libcurl opens and closes for a CurlFtpSession, and the control connections it
// keeps until their server has ended them too; see curl_ftp_session.h.
#include "xfr/transport/curl_ftp_session.h"
#include "xfr/transport/cut_data_guard.h"
#include "xfr/transport/socket_state.h"

#include <algorithm>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vek::xfr {
namespace {

std::uint16_t PortOf(const curl_sockaddr* address)
{
    if (address->family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_port);
    if (address->family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_port);
    return 0;
}

// The bytes a plain upload's data connection may hold that have not gone out yet, about one read
// of a server such as vsftpd. Bytes queued beyond the server's window go out when its
// acknowledgement opens the window, and on loopback the kernel sends them then on the server's
// time, in its read: a server that sets the pace spent its time on this side's sending. Held to
// this, this side sends its bytes itself. Not over TLS: there the encryption sets the pace, and
// the limit only added the sending's cost to this side's time.
constexpr int kUnsentLimit = 64 * 1024;

// The socket's close resets the connection instead of ending it with a FIN.
void ResetOnClose(int fd)
{
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

} // namespace

bool ServerClosed(int fd)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return true;
    switch (info.tcpi_state) {
    case TCP_ESTABLISHED:
    case TCP_SYN_SENT:
    case TCP_SYN_RECV:
    case TCP_FIN_WAIT1:
    case TCP_FIN_WAIT2:
        return false;
    default:
        return true;
    }
}

void CurlFtpSession::CloseSockets()
{
    // Shut the sockets down first, so closing the handles does not wait for a QUIT reply from a
    // server that has stopped answering. From Abort() this also wakes a wait inside libcurl
    // itself (for the reply that ends an upload), which no wake-up of the multi handle reaches.
    std::lock_guard lock(socketsMutex_);
    ResetDataLocked();
    for (const curl_socket_t fd : sockets_)
        if (fd != dataServer_)
            ::shutdown(fd, SHUT_RDWR);
}

void CurlFtpSession::ResetDataLocked()
{
    // A shutdown would end the upload's data with a FIN, and the server would store the part
    // that came as a complete file. Disconnecting the socket resets the connection instead (and
    // still wakes every wait on it), so the host knows that the file is incomplete.
    if (dataServer_ == CURL_SOCKET_BAD)
        return;
    // The sends that fail now are this end's, not a cut by the server: libcurl sees them.
    UnguardDataConnection(dataServer_);
    ResetOnClose(dataServer_);
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    // Nothing to do when it fails: the connection is gone already.
    (void)::connect(dataServer_, &unspecified, sizeof unspecified);
}

curl_socket_t CurlFtpSession::OpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (purpose == CURLSOCKTYPE_IPCXN && session->loggedOn_ && PortOf(address) == session->port_)
        return CURL_SOCKET_BAD;
    const curl_socket_t fd = ::socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD) {
        std::lock_guard lock(session->socketsMutex_);
        session->sockets_.insert(fd);
        if (purpose == CURLSOCKTYPE_IPCXN && PortOf(address) == session->port_)
            session->control_ = fd;
        else if (purpose == CURLSOCKTYPE_IPCXN && session->upload_) {
            session->dataSocket_ = fd;
            session->dataServer_ = fd;
            GuardDataConnection(fd);
            if (session->useSsl_ == CURLUSESSL_NONE)
                ::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &kUnsentLimit,
                             sizeof kUnsentLimit);
            // An abort that came before found no data connection to reset; registered before
            // the flag is looked at, so an abort either sees the socket or is seen here.
            if (session->aborted_)
                ResetOnClose(fd);
        }
    }
    return fd;
}

int CurlFtpSession::CloseSocket(void* self, curl_socket_t fd)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (fd == session->dataSocket_) {
        std::lock_guard lock(session->socketsMutex_);
        session->sockets_.erase(fd);
        session->dataCut_ = session->dataCut_ || DataConnectionCut(fd);
        // libcurl ends the data connection the same way whether the file went whole or the
        // upload was given up (a read error, a time-out): only the first may end in a FIN,
        // or the server would store the part that came as the complete file.
        if (!session->uploadWhole_)
            session->ResetDataLocked();
        UnguardDataConnection(fd);
        session->dataSocket_ = CURL_SOCKET_BAD;
        session->dataServer_ = CURL_SOCKET_BAD;
        return ::close(fd);
    }
    // Forgotten before it is closed, so Abort() never shuts down a number reused meanwhile.
    std::lock_guard lock(session->socketsMutex_);
    session->sockets_.erase(fd);
    if (fd == session->control_) {
        session->control_ = CURL_SOCKET_BAD;
        // The copy keeps the connection open for AwaitEndedSessions(); the shutdown still tells
        // the server that this end is closed, as the close alone no longer would.
        ::shutdown(fd, SHUT_WR);
        // The server has the stall time from when it last answered or took data to end the
        // session (one that took no data for the stall time has had it), and never more than
        // the response time-out from now.
        const Clock::time_point now = Clock::now();
        Clock::time_point heard = session->lastHeard_;
        if (session->dataStalled_)
            heard = std::min(heard, now - session->options_.stallTime);
        const Clock::time_point deadline =
            std::min(heard + session->options_.stallTime, now + session->options_.responseTimeout);
        if (const int copy = ::dup(fd); copy >= 0)
            session->ending_.push_back({copy, deadline});
        session->PruneEnding();
    }
    return ::close(fd);
}

void CurlFtpSession::PruneEnding()
{
    std::erase_if(ending_, [](const Ending& ending) {
        if (!ServerClosed(ending.fd))
            return false;
        ::close(ending.fd);
        return true;
    });
}

bool CurlFtpSession::AwaitEndedSessions()
{
    bool allEnded = true;
    while (true) {
        {
            std::lock_guard lock(socketsMutex_);
            PruneEnding();
            // Not waited for again: the next wait is for the sessions cut off after this.
            const Clock::time_point now = Clock::now();
            std::erase_if(ending_, [&](const Ending& ending) {
                if (!aborted_ && now < ending.deadline)
                    return false;
                ::close(ending.fd);
                allEnded = false;
                return true;
            });
            if (ending_.empty())
                return allEnded;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::chrono::milliseconds CurlFtpSession::EndingWait()
{
    std::lock_guard lock(socketsMutex_);
    PruneEnding();
    Clock::time_point last = Clock::now();
    const Clock::time_point now = last;
    for (const Ending& ending : ending_)
        last = std::max(last, ending.deadline);
    return std::chrono::ceil<std::chrono::milliseconds>(last - now);
}

} // namespace vek::xfr
