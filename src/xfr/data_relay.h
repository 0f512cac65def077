// Carries an upload's data connection between libcurl and the server over a local socket; the
// file's bytes go on by splice(2), so the relay copies none of them.
//
// libcurl takes any send error on a data connection for a broken control connection: it closes
// that too, without QUIT and without reading the server's reply to the cut-off upload. Through the
// relay libcurl never sees that error: once the server has cut the data connection off, the relay
// swallows what libcurl still writes, the upload source ends the file early (cut()), and libcurl
// reads the server's reply (426) and keeps the control connection for the next file and its QUIT.
//
// The relay's own thread carries the connection while libcurl may wait inside itself (the TLS
// handshake of the data connection); once the file's bytes flow, the upload's thread takes over
// (takeOver(), then pump() between libcurl's steps), so an upload keeps one thread busy, not two.
#pragma once

#include "platform/unique_fd.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <poll.h>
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
    // True when the cut came from the server taking nothing for the stall time.
    bool stalled() const { return stalled_; }
    // Ends the relay's thread: from now on the caller moves the bytes, with pump(), on its own
    // thread. Does nothing the second time.
    void takeOver();
    bool takenOver() const { return taken_; }
    // After takeOver(): moves what can be moved now, without waiting.
    void pump();
    // After takeOver(): what pump() waits for next (fd -1: nothing), and the longest wait before
    // the next pump() (-1: none), so that a stall is seen.
    std::array<pollfd, 2> wants() const;
    int waitMs() const;
    // Waits until libcurl has closed its end and everything it wrote is with the server (or the
    // connection is cut off); after takeOver() the bytes are moved on the caller's thread.
    void wait();

private:
    // Takes libcurl's connection, and only that one; false when it did not come in time.
    bool acceptClient();
    bool done() const;
    // What the next pass waits for, and how long at most before a stall is seen (-1: no end).
    std::array<pollfd, 2> sockets() const;
    int stallMs() const;
    // One pass: waits up to `timeoutMs` (-1: without end, but no longer than a stall) for the
    // sockets, and for `wake` when it is given, then moves what they allow. True when a byte
    // moved or a side ended.
    bool step(int timeoutMs, int wake);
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
    std::atomic<bool> stalled_{false};
    // The bytes on their way, touched by the relay's thread until takeOver() joins it, then by
    // the caller's alone. Towards the server they wait in a pipe (libcurl's socket is spliced
    // into its write end, its read end into the server's socket).
    platform::UniqueFd pipeIn_;
    platform::UniqueFd pipeOut_;
    std::size_t pipeRoom_ = 0;              // what the pipe holds at most
    std::size_t piped_ = 0;                 // what it holds now
    bool pipeFull_ = false;                 // it took nothing more, though libcurl had written more
    std::array<char, 16 * 1024> down_{};    // back from the server: only TLS handshakes and alerts
    std::array<char, 16 * 1024> dropped_{}; // what libcurl still writes after a cut
    std::size_t downFrom_ = 0;
    std::size_t downTo_ = 0;
    bool clientDone_ = false; // libcurl has closed its end
    bool serverDone_ = false; // the server has closed its sending side
    std::chrono::steady_clock::time_point lastMove_;
    platform::UniqueFd wake_; // ends the thread's wait at takeOver()
    std::atomic<bool> handOver_{false};
    bool taken_ = false;
    std::thread thread_;
};

// Connects `fd` (non-blocking from then on) within `timeout`; 0, or the system's error number.
// A shutdown() of the socket from another thread ends the wait.
int ConnectWithin(int fd, const sockaddr* address, socklen_t length,
                  std::chrono::milliseconds timeout);

} // namespace vek::xfr
