// The relay of an upload's data connection; see data_relay.h.
#include "xfr/data_relay.h"

#include "platform/secure_random.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <span>
#include <unistd.h>
#include <vector>

namespace vek::xfr {
namespace {

using Clock = std::chrono::steady_clock;

// Towards the server: large, so each pass moves much (an upload is bulk). Back from it: only
// the TLS handshake and its alerts.
constexpr std::size_t kUpBytes = std::size_t{1} << 20;
constexpr std::size_t kDownBytes = 16 * 1024;

bool WouldBlock()
{
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

int Milliseconds(Clock::duration d)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return static_cast<int>(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
}

// A name in the abstract namespace that no other process can guess: "" on failure.
std::string PrivateName(const char* role)
{
    std::uint64_t random = 0;
    if (!platform::TryFillSecureRandom(std::as_writable_bytes(std::span(&random, 1))))
        return {};
    char name[80];
    std::snprintf(name, sizeof name, "vekxfr-data-%d-%016llx-%s", static_cast<int>(::getpid()),
                  static_cast<unsigned long long>(random), role);
    return name;
}

// A local stream socket bound to a fresh private name, which lands in `at`.
int BoundLocalSocket(const char* role, sockaddr_un& at, socklen_t& length)
{
    const std::string name = PrivateName(role);
    if (name.empty())
        return -1;
    at = {};
    at.sun_family = AF_UNIX;
    static_assert(sizeof at.sun_path > 80);
    std::memcpy(at.sun_path + 1, name.data(), name.size()); // sun_path[0] = 0: abstract
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&at), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int ConnectWithin(int fd, const sockaddr* address, socklen_t length,
                  std::chrono::milliseconds timeout)
{
    SetNonBlocking(fd);
    if (::connect(fd, address, length) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
        pollfd p{fd, POLLOUT, 0};
        const int n = ::poll(&p, 1, Milliseconds(deadline - Clock::now()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ETIMEDOUT;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return errno;
        // A shutdown() while connecting leaves no error, but no connection either.
        if (error == 0 && (p.revents & POLLHUP))
            return ECONNABORTED;
        return error;
    }
}

DataRelay::DataRelay(int server, std::chrono::milliseconds connectTimeout,
                     std::chrono::milliseconds stallTime)
    : server_(server), connectTimeout_(connectTimeout), stallTime_(stallTime)
{
    SetNonBlocking(server_.get());
    listener_.Reset(BoundLocalSocket("relay", listenAt_, listenLength_));
    if (listener_.get() < 0 || ::listen(listener_.get(), 4) != 0)
        return;
    SetNonBlocking(listener_.get());
    client_.Reset(BoundLocalSocket("curl", clientAt_, clientLength_));
    if (client_.get() < 0)
        return;
    // Room for much of what libcurl sends at once, so it rarely waits for the relay.
    const int room = static_cast<int>(kUpBytes) * 4;
    ::setsockopt(client_.get(), SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    thread_ = std::thread([this] {
        if (acceptClient())
            run();
        else
            giveUp(); // nothing reaches the server: the upload must end
    });
}

bool DataRelay::acceptClient()
{
    const Clock::time_point deadline = Clock::now() + connectTimeout_;
    while (true) {
        pollfd p{listener_.get(), POLLIN, 0};
        const int n = ::poll(&p, 1, Milliseconds(deadline - Clock::now()));
        if (n < 0 && errno == EINTR)
            continue;
        // A connection that is waiting is taken even after a shutdown: it may carry a whole file.
        if (n <= 0 || !(p.revents & POLLIN))
            return false;
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        platform::UniqueFd accepted(::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer),
                                              &length, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (accepted.get() < 0) {
            if (WouldBlock() || errno == ECONNABORTED)
                continue;
            return false;
        }
        // Only libcurl's socket carries this upload; anything else that found the name is
        // turned away.
        if (length == clientLength_ && std::memcmp(&peer, &clientAt_, length) == 0) {
            own_.Reset(accepted.Release());
            return true;
        }
    }
}

DataRelay::~DataRelay()
{
    wait();
}

void DataRelay::wait()
{
    if (thread_.joinable())
        thread_.join();
}

void DataRelay::giveUp()
{
    cut_ = true;
}

void DataRelay::run()
{
    std::vector<char> up(kUpBytes);
    std::array<char, kDownBytes> down{};
    std::size_t upFrom = 0;
    std::size_t upTo = 0;
    std::size_t downFrom = 0;
    std::size_t downTo = 0;
    bool clientDone = false; // libcurl has closed its end
    bool serverDone = false; // the server has closed its sending side
    Clock::time_point lastMove = Clock::now();
    while (!(clientDone && (cut_ || upFrom == upTo))) {
        const bool cut = cut_;
        pollfd fds[2] = {{own_.get(), 0, 0}, {server_.get(), 0, 0}};
        // Once cut off, whatever libcurl still writes is read and dropped.
        if (!clientDone && (cut || upTo < up.size()))
            fds[0].events |= POLLIN;
        if (downFrom < downTo)
            fds[0].events |= POLLOUT;
        if (upFrom < upTo)
            fds[1].events |= POLLOUT;
        if (!serverDone && downTo < down.size())
            fds[1].events |= POLLIN;
        if (fds[0].events == 0)
            fds[0].fd = -1;
        if (cut)
            fds[1].fd = -1;
        // Only data that the server does not take counts as a stall; an idle relay waits for
        // libcurl, whose own time-outs hold.
        const bool waiting = !cut && upFrom < upTo;
        const int n =
            ::poll(fds, 2, waiting ? Milliseconds(lastMove + stallTime_ - Clock::now()) : -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        const Clock::time_point now = Clock::now();
        if (n == 0) {
            if (waiting && now - lastMove >= stallTime_)
                giveUp();
            continue;
        }
        const short fromClient = fds[0].revents;
        const short fromServer = cut ? 0 : fds[1].revents;
        if ((fds[0].events & POLLIN) && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
            char* into = cut ? up.data() : up.data() + upTo;
            const std::size_t room = cut ? up.size() : up.size() - upTo;
            const ssize_t got = ::recv(own_.get(), into, room, 0);
            if (got > 0) {
                if (!cut)
                    upTo += static_cast<std::size_t>(got);
            } else if (got == 0 || !WouldBlock()) {
                clientDone = true;
            }
        }
        if (fromClient & POLLOUT) {
            const ssize_t sent =
                ::send(own_.get(), down.data() + downFrom, downTo - downFrom, MSG_NOSIGNAL);
            if (sent > 0)
                downFrom += static_cast<std::size_t>(sent);
            else if (!WouldBlock())
                downFrom = downTo; // libcurl is gone; what the server said goes nowhere
        }
        // A reset, or a shutdown by abort(): nothing more reaches the server.
        if (fromServer & (POLLERR | POLLHUP))
            giveUp();
        if (!cut_ && (fromServer & POLLOUT)) {
            const ssize_t sent =
                ::send(server_.get(), up.data() + upFrom, upTo - upFrom, MSG_NOSIGNAL);
            if (sent > 0) {
                upFrom += static_cast<std::size_t>(sent);
                lastMove = now;
            } else if (!WouldBlock()) {
                giveUp();
            }
        }
        if (!cut_ && (fds[1].events & POLLIN) && (fromServer & POLLIN)) {
            const ssize_t got =
                ::recv(server_.get(), down.data() + downTo, down.size() - downTo, 0);
            if (got > 0)
                downTo += static_cast<std::size_t>(got);
            // An end from the server alone cuts nothing: an upload it no longer reads fails at
            // the next send, and one that is all there ends as it should.
            else if (got == 0)
                serverDone = true;
            else if (!WouldBlock())
                giveUp();
        }
        if (cut_)
            upFrom = upTo; // never sent now
        if (upFrom == upTo)
            upFrom = upTo = 0;
        else if (upTo == up.size() && upFrom > 0) {
            std::memmove(up.data(), up.data() + upFrom, upTo - upFrom);
            upTo -= upFrom;
            upFrom = 0;
        }
        if (downFrom == downTo)
            downFrom = downTo = 0;
    }
}

} // namespace vek::xfr
