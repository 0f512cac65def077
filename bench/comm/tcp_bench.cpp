// The library's exchanges over loopback against an in-process echo gateway, beside a minimal
// hand-written client of the same protocol (the floor): both wait the same way (asleep in
// poll() until the socket is readable, or woken by a fixed timer), take turns in random order
// on the same gateway, every echo is checked, and the table at the end compares the medians of
// their exchanges, wall time and the client thread's CPU time, over interleaved repetitions.
// An idle completion poll (a reply awaited, none there) is timed beside the floor's one
// non-waiting read.
#include "DavUvavX.h"
#include "median_report.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(std::uint8_t* p, unsigned v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}
unsigned Get16(const std::uint8_t* p)
{
    return static_cast<unsigned>(p[0]) << 8 | p[1];
}

Bytes Packet(unsigned service, const std::uint8_t* body, std::size_t n, unsigned msgLen,
             unsigned pktSeq, char more, char kind = 'R')
{
    Bytes p(22 + n, 0);
    Put16(p.data(), static_cast<unsigned>(p.size()));
    p[2] = 'G';
    p[3] = 'W';
    Put16(p.data() + 4, pktSeq);
    p[6] = static_cast<std::uint8_t>(more);
    p[7] = static_cast<std::uint8_t>(kind);
    Put16(p.data() + 8, msgLen);
    Put16(p.data() + 14, service);
    if (n)
        std::memcpy(p.data() + 22, body, n);
    return p;
}

bool Send(int fd, const Bytes& p)
{
    return ::send(fd, p.data(), p.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(p.size());
}

// How a client waits for the gateway: asleep until its socket is readable, or until the next
// tick of a fixed timer (then it looks whether anything came).
enum class Waiting { Readable, Timer };
constexpr long kTickNs = 50'000;

class Waiter {
public:
    Waiter(Waiting how, int fd) : how_(how), fd_(fd) {}
    void Wait()
    {
        ++waits;
        if (how_ == Waiting::Readable) {
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, -1);
            return;
        }
        // The timer fires on a fixed grid of the monotonic clock, whenever the caller began.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
        const long long next = (ns / kTickNs + 1) * kTickNs;
        const timespec until{static_cast<time_t>(next / 1'000'000'000),
                             static_cast<long>(next % 1'000'000'000)};
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    }

    long waits = 0; // how often the caller went to sleep

private:
    Waiting how_;
    int fd_;
};

// Packets from a socket, read without waiting; a blocking reader for the gateway's side.
class PacketReader {
public:
    explicit PacketReader(int fd) : fd_(fd) {}
    // The next whole packet, waiting through `waiter` (nullptr: block in recv).
    bool Next(Bytes& out, Waiter* waiter)
    {
        for (;;) {
            if (buf_.size() >= 22) {
                const unsigned len = Get16(buf_.data());
                if (len < 22)
                    return false;
                if (buf_.size() >= len) {
                    out.assign(buf_.begin(), buf_.begin() + len);
                    buf_.erase(buf_.begin(), buf_.begin() + len);
                    return true;
                }
            }
            // Like the library's caller: look first, and wait only when nothing has come.
            std::uint8_t tmp[65536];
            const ssize_t n = ::recv(fd_, tmp, sizeof tmp, waiter ? MSG_DONTWAIT : 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (n > 0)
                buf_.insert(buf_.end(), tmp, tmp + n);
            else if (waiter)
                waiter->Wait();
        }
    }

private:
    int fd_;
    Bytes buf_;
};

// Sends a message in packets of at most `size` bytes, each but the last acknowledged.
bool SendMessage(int fd, PacketReader& in, const Bytes& m, unsigned size, Waiter* waiter)
{
    const std::size_t room = size - 22;
    Bytes ack;
    for (std::size_t at = 0, seq = 0;; ++seq) {
        const std::size_t n = std::min(room, m.size() - at);
        const bool more = at + n < m.size();
        if (!Send(fd, Packet(17, m.data() + at, n, static_cast<unsigned>(m.size()),
                             static_cast<unsigned>(seq), more ? 'Y' : 'N')))
            return false;
        at += n;
        if (!more)
            return true;
        if (!in.Next(ack, waiter) || Get16(ack.data() + 14) != 13)
            return false;
    }
}

// Receives a message, acknowledging every packet but the last.
bool ReceiveMessage(int fd, PacketReader& in, Bytes& m, Waiter* waiter)
{
    m.clear();
    Bytes p;
    for (;;) {
        if (!in.Next(p, waiter) || Get16(p.data() + 14) != 17)
            return false;
        m.insert(m.end(), p.begin() + 22, p.end());
        if (p[6] != 'Y')
            return true;
        if (!Send(fd, Packet(13, nullptr, 0, 0, Get16(p.data() + 4), 'N', 'G')))
            return false;
    }
}

// The gateway: a connect reply choosing packet size P, an empty open reply, and for each
// message a reply of `replyLen` bytes (0: the request itself; -1: no reply at all).
class EchoGateway {
public:
    EchoGateway(unsigned packetSize, long replyLen) : size_(packetSize), reply_(replyLen)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        accepter_ = std::thread([this] {
            for (int fd; (fd = ::accept(listener_, nullptr, nullptr)) >= 0;) {
                const std::lock_guard lock(mutex_);
                servers_.emplace_back([this, fd] { Serve(fd); });
            }
        });
    }
    // The clients have gone by now, so every connection's thread ends.
    ~EchoGateway()
    {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        accepter_.join();
        for (std::thread& t : servers_)
            t.join();
    }
    int port() const { return port_; }

private:
    void Serve(int fd)
    {
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        PacketReader in(fd);
        Bytes p, m;
        unsigned size = size_;
        while (in.Next(p, nullptr)) {
            const unsigned service = Get16(p.data() + 14);
            if (service == 1) {
                size = std::min(size_, Get16(p.data() + 26));
                std::uint8_t body[26] = {};
                Put16(body + 20, size);
                Send(fd, Packet(2, body, sizeof body, 26, 0, 'N'));
            } else if (service == 5) {
                SendMessage(fd, in, Bytes(22, 0), size, nullptr);
            } else if (service == 17) {
                m.assign(p.begin() + 22, p.end());
                while (p[6] == 'Y') {
                    Send(fd, Packet(13, nullptr, 0, 0, Get16(p.data() + 4), 'N', 'G'));
                    if (!in.Next(p, nullptr))
                        break;
                    m.insert(m.end(), p.begin() + 22, p.end());
                }
                if (reply_ < 0)
                    continue;
                if (reply_ > 0)
                    m.resize(static_cast<std::size_t>(reply_));
                SendMessage(fd, in, m, size, nullptr);
            }
        }
        ::close(fd);
    }

    const unsigned size_;
    const long reply_;
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::thread> servers_;
    std::thread accepter_;
};

std::string WriteIni(int port)
{
    const std::string path = "/tmp/vek-tcp-bench-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(path) << "[Tcpip]\nHost_IP_Addr=127.0.0.1\nTcpIp_Port=" << port << "\n";
    return path;
}

// The library's socket, found as the one connected to the gateway's port: the interface has
// no call that hands it out, and a caller that sleeps on readiness needs it.
int LibrarySocket(int gatewayPort)
{
    for (int fd = 3; fd < 1024; ++fd) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0 &&
            a.sin_family == AF_INET && ntohs(a.sin_port) == gatewayPort)
            return fd;
    }
    return -1;
}

// One client of either kind on a connected, opened gateway connection.
class Client {
public:
    virtual ~Client() = default;
    // Sends the message and waits for the whole reply.
    virtual bool Exchange(const Bytes& message, Bytes& reply) = 0;
    virtual long Waits() const = 0;
};

class LibraryClient final : public Client {
public:
    LibraryClient(const EchoGateway& gw, Waiting how) : ini_(WriteIni(gw.port()))
    {
        VC_Connect(ini_.c_str(), VC_COMTYPE_TCP, &h_);
        while (!VC_Complete(h_))
            ::usleep(100);
        VC_OpenSvr(h_, "$SRV");
        while (!VC_Complete(h_))
            ::usleep(100);
        waiter_.emplace(how, LibrarySocket(gw.port()));
    }
    ~LibraryClient() override
    {
        VC_Disconnect(h_, 1);
        VC_Complete(h_);
        ::unlink(ini_.c_str());
    }
    bool Exchange(const Bytes& message, Bytes& reply) override
    {
        if (!VC_Write(h_, message.data(), static_cast<std::uint16_t>(message.size())))
            return false;
        while (!VC_Complete(h_))
            waiter_->Wait();
        TCommStatus s{};
        VC_Error(h_, &s);
        std::uint16_t n = 0;
        VC_ByteReceived(h_, &n);
        reply.resize(n);
        return s.Ecode == 0 && VC_Read(h_, reply.data(), 0, n);
    }
    VC_HANDLE handle() const { return h_; }
    long Waits() const override { return waiter_->waits; }

private:
    std::string ini_;
    VC_HANDLE h_ = 0;
    std::optional<Waiter> waiter_;
};

// The floor: the protocol written out by hand, with nothing but what it needs.
class MinimalClient final : public Client {
public:
    MinimalClient(const EchoGateway& gw, Waiting how)
        : fd_(::socket(AF_INET, SOCK_STREAM, 0)), in_(fd_), waiter_(how, fd_)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(gw.port()));
        ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        const int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Bytes req(68, 0), p;
        Put16(req.data() + 4, 16406);
        Put16(req.data() + 10, 16384);
        Send(fd_, Packet(1, req.data(), req.size(), 68, 0, 'N'));
        in_.Next(p, nullptr);
        size_ = Get16(p.data() + 42);
        Send(fd_, Packet(5, req.data(), 54, 54, 0, 'N'));
        ReceiveMessage(fd_, in_, p, nullptr);
    }
    ~MinimalClient() override { ::close(fd_); }
    int fd() const { return fd_; }
    long Waits() const override { return waiter_.waits; }
    bool Exchange(const Bytes& message, Bytes& reply) override
    {
        return SendMessage(fd_, in_, message, size_, &waiter_) &&
               ReceiveMessage(fd_, in_, reply, &waiter_);
    }

private:
    int fd_;
    PacketReader in_;
    Waiter waiter_;
    unsigned size_ = 0;
};

enum class Side { Minimal, Library };

double WallNs()
{
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

double ThreadCpuNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The library and the minimal client side by side on one gateway: each iteration is one
// exchange of each, in random order, so that both meet the same load of the machine; each
// exchange is timed on its own (wall clock and this thread's CPU clock) and the medians are
// compared. `reply` 0 echoes the request; otherwise the gateway answers that many bytes of it.
void Paired(benchmark::State& state, Waiting how, std::size_t request, std::size_t reply,
            unsigned packetSize)
{
    EchoGateway gw(packetSize, static_cast<long>(reply));
    // The library's connection first: its socket is then the only one to the gateway's port.
    LibraryClient library(gw, how);
    MinimalClient minimal(gw, how);
    Client* clients[] = {&minimal, &library};
    Bytes message(request);
    for (std::size_t i = 0; i < request; ++i)
        message[i] = static_cast<std::uint8_t>(i * 7 + 1);
    Bytes expected = message;
    if (reply)
        expected.resize(reply);
    Bytes back;
    std::vector<double> wall[2], cpu[2];
    std::mt19937 rng(static_cast<unsigned>(request + packetSize));
    for (auto _ : state) {
        const unsigned first = rng() & 1;
        for (unsigned k = 0; k < 2; ++k) {
            const unsigned i = first ^ k;
            back.clear();
            const double w = WallNs(), c = ThreadCpuNs();
            const bool ok = clients[i]->Exchange(message, back);
            wall[i].push_back(WallNs() - w);
            cpu[i].push_back(ThreadCpuNs() - c);
            if (!ok || back != expected) {
                state.SkipWithError("the echo did not come back as sent");
                return;
            }
        }
    }
    const auto perExchange = [&state](long waits) {
        return static_cast<double>(waits) / static_cast<double>(std::max<std::int64_t>(
                                                1, static_cast<std::int64_t>(state.iterations())));
    };
    state.counters["lib_waits"] = perExchange(library.Waits());
    state.counters["min_waits"] = perExchange(minimal.Waits());
    const double lw = Median(wall[1]), mw = Median(wall[0]);
    const double lc = Median(cpu[1]), mc = Median(cpu[0]);
    state.counters["lib_wall_us"] = lw / 1e3;
    state.counters["min_wall_us"] = mw / 1e3;
    state.counters["lib_cpu_us"] = lc / 1e3;
    state.counters["min_cpu_us"] = mc / 1e3;
    state.counters["wall_ratio"] = mw > 0 ? lw / mw : 0;
    state.counters["cpu_ratio"] = mc > 0 ? lc / mc : 0;
}

// One poll of a step that waits for a reply that does not come.
void IdlePoll(benchmark::State& state, Side side)
{
    EchoGateway gw(16406, -1);
    if (side == Side::Library) {
        LibraryClient client(gw, Waiting::Readable);
        const Bytes message(30, 0x41);
        VC_Write(client.handle(), message.data(), 30);
        for (auto _ : state)
            benchmark::DoNotOptimize(VC_Complete(client.handle()));
        return;
    }
    MinimalClient client(gw, Waiting::Readable);
    std::uint8_t buf[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(::recv(client.fd(), buf, sizeof buf, MSG_DONTWAIT));
}

const char* Name(Side s)
{
    return s == Side::Library ? "library" : "minimal";
}

void RegisterAll()
{
    for (const Waiting how : {Waiting::Readable, Waiting::Timer}) {
        const std::string wait = how == Waiting::Readable ? "poll" : "timer";
        benchmark::RegisterBenchmark(("RoundTrip/" + wait).c_str(), Paired, how, 292, 300, 16406);
        for (const unsigned packet : {1024u, 4096u, 16406u})
            benchmark::RegisterBenchmark(
                ("Echo16K/" + wait + "/packet" + std::to_string(packet)).c_str(), Paired, how,
                16384, 0, packet);
    }
    for (const Side side : {Side::Minimal, Side::Library})
        benchmark::RegisterBenchmark((std::string("IdlePoll/") + Name(side)).c_str(), IdlePoll,
                                     side);
}

void PrintRatios(const vek::bench::MedianReporter& r)
{
    std::printf("\nLibrary beside the minimal client of the same protocol: medians of the single"
                " exchanges,\nthen the median over the repetitions\n");
    std::printf("%-24s %11s %11s %7s %11s %11s %7s %11s\n", "case", "wall lib", "wall min", "ratio",
                "CPU lib", "CPU min", "ratio", "waits l/m");
    for (const auto& [name, m] : r.medians()) {
        if (!m.counters.count("wall_ratio"))
            continue;
        const auto& c = m.counters;
        std::printf("%-24s %8.2f us %8.2f us %7.3f %8.2f us %8.2f us %7.3f %5.1f/%-5.1f\n",
                    name.c_str(), c.at("lib_wall_us"), c.at("min_wall_us"), c.at("wall_ratio"),
                    c.at("lib_cpu_us"), c.at("min_cpu_us"), c.at("cpu_ratio"), c.at("lib_waits"),
                    c.at("min_waits"));
    }
    const auto lib = r.medians().find("IdlePoll/library");
    const auto min = r.medians().find("IdlePoll/minimal");
    if (lib != r.medians().end() && min != r.medians().end())
        std::printf("%-24s %8.3f us %8.3f us %7.3f %8.3f us %8.3f us %7.3f\n", "IdlePoll",
                    lib->second.realNs / 1e3, min->second.realNs / 1e3,
                    lib->second.realNs / min->second.realNs, lib->second.cpuNs / 1e3,
                    min->second.cpuNs / 1e3, lib->second.cpuNs / min->second.cpuNs);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterAll();
    return vek::bench::RunWithMedians(argc, argv, "9", PrintRatios);
}
