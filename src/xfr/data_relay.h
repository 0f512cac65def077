// Carries an upload's data connection between libcurl and the server over a local socket.
//
// libcurl takes any send error on a data connection for a broken control connection: it closes
// that too, without QUIT and without reading the server's reply to the cut-off upload. Through the
// relay libcurl never sees that error: once the server has cut the data connection off, the relay
// swallows what libcurl still writes, the upload source ends the file early (cut()), and libcurl
// reads the server's reply (426) and keeps the control connection for the next file and its QUIT.
#pragma once

#include "platform/unique_fd.h"

#include <atomic>
#include <chrono>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace vek::xfr {

class DataRelay {
public:
    // Takes over `server`, the socket connected to the server, and listens on a private local
    // address for libcurl's end; fails (valid() false) when the local sockets cannot be made.
    DataRelay(int server, std::chrono::milliseconds connectTimeout,
              std::chrono::milliseconds stallTime);
    ~DataRelay(); // waits for the relay to end
    DataRelay(const DataRelay&) = delete;
    DataRelay& operator=(const DataRelay&) = delete;

    bool valid() const { return client_.get() >= 0; }
    // libcurl's end: a local socket that must be connected to listenAddress(), and is given up
    // by the relay (libcurl closes it).
    int takeClient() { return client_.Release(); }
    const sockaddr_un& listenAddress() const { return listenAt_; }
    socklen_t listenLength() const { return listenLength_; }
    // Sockets an abort() shuts down to end the relay's waits.
    int serverSocket() const { return server_.get(); }
    int listenSocket() const { return listener_.get(); }
    // True once the server's side broke, or took nothing for the stall time: what libcurl still
    // sends goes nowhere, and the upload must end.
    bool cut() const { return cut_; }
    // Waits until libcurl has closed its end and everything it wrote is with the server (or the
    // connection is cut off).
    void wait();

private:
    // Takes libcurl's connection, and only that one; false when it did not come in time.
    bool acceptClient();
    void run();
    void giveUp();

    platform::UniqueFd server_;
    platform::UniqueFd listener_;
    platform::UniqueFd client_; // until libcurl takes it
    platform::UniqueFd own_;    // the accepted end of libcurl's connection
    sockaddr_un listenAt_{};
    socklen_t listenLength_ = 0;
    sockaddr_un clientAt_{};
    socklen_t clientLength_ = 0;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds stallTime_;
    std::atomic<bool> cut_{false};
    std::thread thread_;
};

// Connects `fd` (non-blocking from then on) within `timeout`; 0, or the system's error number.
// A shutdown() of the socket from another thread ends the wait.
int ConnectWithin(int fd, const sockaddr* address, socklen_t length,
                  std::chrono::milliseconds timeout);

} // namespace vek::xfr
