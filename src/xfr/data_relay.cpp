// The relay of an upload's data connection; see data_relay.h.
#include "xfr/data_relay.h"

#include "platform/secure_random.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <span>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vek::xfr {
namespace {

using Clock = std::chrono::steady_clock;

// Towards the server: large, so each pass moves much (an upload is bulk). The bytes go from
// libcurl's socket into a pipe and on to the server by splice(2): the kernel hands on its pages,
// and this process never copies them.
constexpr std::size_t kUpBytes = std::size_t{1} << 20;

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

// splice(2) into a socket takes no MSG_NOSIGNAL: into a broken connection it raises SIGPIPE,
// whose default ends the program. The signal is blocked around the call, and one it raised is
// taken back before the mask returns; one that was pending already stays.
ssize_t SpliceToSocket(int from, int socket, std::size_t bytes)
{
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t sent =
        ::splice(from, nullptr, socket, nullptr, bytes, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
    const int error = errno;
    if (sent < 0 && error == EPIPE && !pendingBefore) {
        const timespec now{};
        while (::sigtimedwait(&pipeOnly, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return sent;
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
    : server_(server), connectTimeout_(connectTimeout), stallTime_(stallTime),
      lastMove_(Clock::now())
{
    SetNonBlocking(server_.get());
    wake_.Reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wake_.get() < 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeOut_.Reset(ends[0]);
    pipeIn_.Reset(ends[1]);
    // A pipe holds 64 KiB unless asked for more; the system may allow less than asked.
    ::fcntl(pipeIn_.get(), F_SETPIPE_SZ, static_cast<int>(kUpBytes));
    const int pipeBytes = ::fcntl(pipeIn_.get(), F_GETPIPE_SZ);
    if (pipeBytes <= 0)
        return;
    pipeRoom_ = static_cast<std::size_t>(pipeBytes);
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
        if (!acceptClient()) {
            giveUp(); // nothing reaches the server: the upload must end
            clientDone_ = true;
            return;
        }
        while (!handOver_ && !done())
            step(-1, wake_.get());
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

void DataRelay::takeOver()
{
    if (taken_)
        return;
    handOver_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t woken = ::write(wake_.get(), &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
    taken_ = true;
}

void DataRelay::pump()
{
    if (!taken_)
        return;
    // Until the sockets take or give nothing more, which a pass with nothing to do says.
    for (int pass = 0; pass < 64 && !done(); ++pass)
        if (!step(0, -1))
            break;
}

void DataRelay::wait()
{
    if (taken_) {
        while (!done())
            step(-1, -1);
        return;
    }
    if (thread_.joinable())
        thread_.join();
}

void DataRelay::giveUp()
{
    cut_ = true;
}

bool DataRelay::done() const
{
    return clientDone_ && (cut_ || piped_ == 0);
}

std::array<pollfd, 2> DataRelay::wants() const
{
    // Until takeOver() the bytes are the relay's thread's alone.
    if (!taken_)
        return {{{-1, 0, 0}, {-1, 0, 0}}};
    return sockets();
}

int DataRelay::waitMs() const
{
    return taken_ ? stallMs() : -1;
}

std::array<pollfd, 2> DataRelay::sockets() const
{
    std::array<pollfd, 2> fds = {{{own_.get(), 0, 0}, {server_.get(), 0, 0}}};
    const bool cut = cut_;
    // Once cut off, whatever libcurl still writes is read and dropped.
    if (!clientDone_ && (cut || (piped_ < pipeRoom_ && !pipeFull_)))
        fds[0].events |= POLLIN;
    if (downFrom_ < downTo_)
        fds[0].events |= POLLOUT;
    if (piped_ > 0)
        fds[1].events |= POLLOUT;
    if (!serverDone_ && downTo_ < down_.size())
        fds[1].events |= POLLIN;
    if (fds[0].events == 0 || done())
        fds[0].fd = -1;
    if (cut || done())
        fds[1].fd = -1;
    return fds;
}

int DataRelay::stallMs() const
{
    // Only data that the server does not take counts as a stall; an idle relay waits for
    // libcurl, whose own time-outs hold.
    if (cut_ || piped_ == 0)
        return -1;
    return Milliseconds(lastMove_ + stallTime_ - Clock::now());
}

bool DataRelay::step(int timeoutMs, int wake)
{
    const bool cut = cut_;
    const auto ended = [this] { return clientDone_ || serverDone_ || cut_; };
    const bool endedBefore = ended();
    bool moved = false;
    const std::array<pollfd, 2> wanted = sockets();
    pollfd fds[3] = {wanted[0], wanted[1], {wake, POLLIN, 0}};
    const int stall = stallMs();
    const int timeout = stall < 0 ? timeoutMs : timeoutMs < 0 ? stall : std::min(stall, timeoutMs);
    const int n = ::poll(fds, wake >= 0 ? 3 : 2, timeout);
    if (n < 0 && errno == EINTR)
        return false;
    if (n < 0) {
        giveUp(); // nothing more can be moved
        clientDone_ = true;
        return true;
    }
    const Clock::time_point now = Clock::now();
    if (n == 0) {
        if (stall >= 0 && now - lastMove_ >= stallTime_) {
            stalled_ = true;
            giveUp();
        }
        return ended() != endedBefore;
    }
    const short fromClient = fds[0].fd >= 0 ? fds[0].revents : 0;
    const short fromServer = fds[1].fd >= 0 ? fds[1].revents : 0;
    if ((fds[0].events & POLLIN) && (fromClient & (POLLIN | POLLHUP | POLLERR))) {
        // Once cut off, what libcurl still writes is read and dropped.
        const ssize_t got = cut ? ::recv(own_.get(), dropped_.data(), dropped_.size(), 0)
                                : ::splice(own_.get(), nullptr, pipeIn_.get(), nullptr,
                                           pipeRoom_ - piped_, SPLICE_F_MOVE | SPLICE_F_NONBLOCK);
        if (got > 0) {
            moved = true;
            if (!cut && piped_ == 0)
                lastMove_ = now; // a stall counts from when bytes began to wait
            if (!cut)
                piped_ += static_cast<std::size_t>(got);
        } else if (got == 0 || !WouldBlock()) {
            clientDone_ = true;
        } else if (!cut) {
            // Readable, yet nothing moved: the pipe is full. Its room is counted in pages, and
            // short pieces fill it before pipeRoom_ bytes do; it is not waited for until the
            // server has taken some.
            pipeFull_ = true;
        }
    }
    if (fromClient & POLLOUT) {
        const ssize_t sent =
            ::send(own_.get(), down_.data() + downFrom_, downTo_ - downFrom_, MSG_NOSIGNAL);
        if (sent > 0) {
            downFrom_ += static_cast<std::size_t>(sent);
            moved = true;
        } else if (!WouldBlock())
            downFrom_ = downTo_; // libcurl is gone; what the server said goes nowhere
    }
    // A reset, or a shutdown by abort(): nothing more reaches the server.
    if (fromServer & (POLLERR | POLLHUP))
        giveUp();
    if (!cut_ && (fromServer & POLLOUT)) {
        const ssize_t sent = SpliceToSocket(pipeOut_.get(), server_.get(), piped_);
        if (sent > 0) {
            piped_ -= static_cast<std::size_t>(sent);
            pipeFull_ = false;
            lastMove_ = now;
            moved = true;
        } else if (!WouldBlock()) {
            giveUp();
        }
    }
    if (!cut_ && (fds[1].events & POLLIN) && (fromServer & POLLIN)) {
        const ssize_t got =
            ::recv(server_.get(), down_.data() + downTo_, down_.size() - downTo_, 0);
        if (got > 0) {
            downTo_ += static_cast<std::size_t>(got);
            moved = true;
        }
        // An end from the server alone cuts nothing: an upload it no longer reads fails at
        // the next send, and one that is all there ends as it should.
        else if (got == 0)
            serverDone_ = true;
        else if (!WouldBlock())
            giveUp();
    }
    if (cut_)
        piped_ = 0; // never sent now: what the pipe holds goes with it
    if (downFrom_ == downTo_)
        downFrom_ = downTo_ = 0;
    return moved || ended() != endedBefore;
}

} // namespace vek::xfr
