// The byte stream to the gateway over a TCP socket, and the pieces of opening one: name
// look-up, a connect that the caller does not wait for, and this end's address.
#pragma once

#include "comm/transport.h"

#include <array>
#include <cstdint>
#include <string>

namespace vek::comm {

// A socket descriptor owned by one object; closed when the object goes.
class SocketFd {
public:
    SocketFd() = default;
    explicit SocketFd(int fd) : fd_(fd) {}
    ~SocketFd();
    SocketFd(SocketFd&& o) noexcept : fd_(o.Release()) {}
    SocketFd& operator=(SocketFd&& o) noexcept;
    SocketFd(const SocketFd&) = delete;
    SocketFd& operator=(const SocketFd&) = delete;

    int Get() const { return fd_; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now; the close's own result (0, or -1 with errno set).
    int Close();

private:
    int fd_ = -1;
};

class SocketTransport final : public Transport {
public:
    explicit SocketTransport(SocketFd fd) : fd_(std::move(fd)) {}
    IoResult Send(std::span<const std::uint8_t> bytes) override;
    IoResult Waiting() override;
    IoResult Receive(std::span<std::uint8_t> into) override;
    IoResult Close() override;

private:
    SocketFd fd_;
};

// The first IPv4 address of a host name as dotted text; false with the socket error number
// (20000 when the name exists but has no IPv4 address).
bool ResolveHost(const std::string& name, std::string& dotted, std::int32_t& error);

struct ConnectResult {
    SocketFd fd;
    std::int32_t error = 0; // socket error number when fd is not open
    enum Step { Create, Bind, Connect } failedAt = Connect;
    std::array<std::uint8_t, 4> localAddress{}; // network order
    std::uint16_t localPort = 0;
};

// Starts a stream socket's connect to address:port without waiting for it. A step that fails at
// once (socket, bind, an address refused outright) leaves fd closed with the error.
ConnectResult StartConnect(const std::string& address, std::uint16_t port);

enum class ConnectProgress { Pending, Done, Failed };

// Whether a started connect has finished, without waiting. Done: the socket is set up (Nagle's
// delay off, so each packet goes out as one send; sends bounded by `timeoutSeconds`) and this
// end's address and port are filled in. Failed: fd is closed and error says why.
ConnectProgress CheckConnect(ConnectResult& r, int timeoutSeconds);

// This machine's host name, cut to `width` characters.
std::string LocalHostName(std::size_t width);

} // namespace vek::comm
