// Round trips and throughput of the library over loopback against a minimal echo gateway, each
// beside the same packets exchanged with raw sockets in the same run: the ratio is the figure.
#include "DavUvavX.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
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

bool ReadAll(int fd, std::uint8_t* p, std::size_t n)
{
    while (n) {
        const ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool ReadPacket(int fd, Bytes& out)
{
    out.resize(22);
    if (!ReadAll(fd, out.data(), 22))
        return false;
    const unsigned len = Get16(out.data());
    if (len < 22)
        return false;
    out.resize(len);
    return ReadAll(fd, out.data() + 22, len - 22);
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

void Send(int fd, const Bytes& p)
{
    ::send(fd, p.data(), p.size(), MSG_NOSIGNAL);
}

// Sends a message in packets of at most `size` bytes, waiting for each acknowledgement.
bool SendMessage(int fd, const Bytes& m, unsigned size, Bytes& scratch)
{
    const std::size_t room = size - 22;
    for (std::size_t at = 0, seq = 0; at < m.size() || at == 0; ++seq) {
        const std::size_t n = std::min(room, m.size() - at);
        const bool more = at + n < m.size();
        Send(fd, Packet(17, m.data() + at, n, static_cast<unsigned>(m.size()),
                        static_cast<unsigned>(seq), more ? 'Y' : 'N'));
        at += n;
        if (more && !ReadPacket(fd, scratch))
            return false;
        if (!more)
            break;
    }
    return true;
}

// Receives a message, acknowledging every packet but the last.
bool ReceiveMessage(int fd, Bytes& m, Bytes& scratch)
{
    m.clear();
    for (;;) {
        if (!ReadPacket(fd, scratch))
            return false;
        m.insert(m.end(), scratch.begin() + 22, scratch.end());
        if (scratch[6] != 'Y')
            return true;
        Send(fd, Packet(13, nullptr, 0, 0, Get16(scratch.data() + 4), 'N', 'G'));
    }
}

// The gateway: connect reply with packet size P, an empty open reply, and for each message a
// reply of `replyLen` bytes (0: the request itself).
class EchoGateway {
public:
    EchoGateway(unsigned packetSize, std::size_t replyLen) : size_(packetSize), reply_(replyLen)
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
        thread_ = std::thread([this] { Serve(); });
    }
    ~EchoGateway()
    {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    void Serve()
    {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Bytes p, m, scratch;
        while (ReadPacket(fd, p)) {
            const unsigned service = Get16(p.data() + 14);
            if (service == 1) {
                std::uint8_t body[26] = {};
                Put16(body + 20, std::min(size_, Get16(p.data() + 26)));
                size_ = std::min(size_, Get16(p.data() + 26));
                Send(fd, Packet(2, body, sizeof body, 26, 0, 'N'));
            } else if (service == 5) {
                SendMessage(fd, Bytes(22, 0), size_, scratch);
            } else if (service == 17) {
                m.assign(p.begin() + 22, p.end());
                while (p[6] == 'Y') {
                    Send(fd, Packet(13, nullptr, 0, 0, Get16(p.data() + 4), 'N', 'G'));
                    if (!ReadPacket(fd, p))
                        break;
                    m.insert(m.end(), p.begin() + 22, p.end());
                }
                if (reply_)
                    m.resize(reply_);
                SendMessage(fd, m, size_, scratch);
            }
        }
        ::close(fd);
    }

    unsigned size_;
    std::size_t reply_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

std::string WriteIni(int port)
{
    const std::string path = "/tmp/vek-tcp-bench-" + std::to_string(::getpid()) + ".ini";
    std::ofstream(path) << "[Tcpip]\nHost_IP_Addr=127.0.0.1\nTcpIp_Port=" << port << "\n";
    return path;
}

void Exchange(benchmark::State& state, std::size_t request, std::size_t reply, unsigned size,
              bool library)
{
    EchoGateway gw(size, reply);
    Bytes message(request, 0x41), back, scratch;
    if (library) {
        const std::string ini = WriteIni(gw.port());
        VC_HANDLE h = 0;
        VC_Connect(ini.c_str(), VC_COMTYPE_TCP, &h);
        while (!VC_Complete(h)) {
        }
        VC_OpenSvr(h, "$SRV");
        while (!VC_Complete(h)) {
        }
        back.resize(reply ? reply : request);
        for (auto _ : state) {
            VC_Write(h, message.data(), static_cast<std::uint16_t>(message.size()));
            while (!VC_Complete(h)) {
            }
            VC_Read(h, back.data(), 0, static_cast<std::uint16_t>(back.size()));
        }
        VC_Disconnect(h, 1);
        VC_Complete(h);
        ::unlink(ini.c_str());
    } else {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<std::uint16_t>(gw.port()));
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Bytes req(68, 0);
        Put16(req.data() + 4, size);
        Put16(req.data() + 10, 16384);
        Send(fd, Packet(1, req.data(), req.size(), 68, 0, 'N'));
        ReadPacket(fd, scratch);
        Send(fd, Packet(5, req.data(), 54, 54, 0, 'N'));
        ReceiveMessage(fd, back, scratch);
        for (auto _ : state) {
            SendMessage(fd, message, size, scratch);
            ReceiveMessage(fd, back, scratch);
        }
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(request + (reply ? reply : request)));
}

void RoundTrip(benchmark::State& state)
{
    Exchange(state, 292, 300, 16406, state.range(0) != 0);
}
BENCHMARK(RoundTrip)->ArgName("library")->Arg(0)->Arg(1)->UseRealTime();

void Messages16K(benchmark::State& state)
{
    Exchange(state, 16384, 0, static_cast<unsigned>(state.range(0)), state.range(1) != 0);
}
BENCHMARK(Messages16K)
    ->ArgNames({"packet", "library"})
    ->ArgsProduct({{1024, 4096, 16406}, {0, 1}})
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
