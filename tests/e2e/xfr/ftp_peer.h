// Starts the FTP peer (tests/peer/ftp_peer.py) for one test and stops it in the destructor.
// The peer prints each command it receives; waitFor() reads those lines, so a test can wait for
// the peer to reach a point without sleeping.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vek::xfr::test {

class FtpPeer {
public:
    // `args` are the peer's options besides --portfile, --root and --transcript.
    FtpPeer(const std::filesystem::path& workDir, std::vector<std::string> args = {});
    ~FtpPeer();
    FtpPeer(const FtpPeer&) = delete;
    FtpPeer& operator=(const FtpPeer&) = delete;

    std::uint16_t port() const { return port_; }
    const std::filesystem::path& root() const { return root_; }

    // Reads the peer's output until a line begins with `prefix`; false at the deadline or when
    // the peer has ended.
    bool waitFor(const std::string& prefix,
                 std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // The received command lines so far, in order (events left out).
    std::vector<std::string> commands() const;
    // Event lines ("stored ...", "dropped ...") without their "# ".
    std::vector<std::string> events() const;
    // Bytes of a stored Guardian file.
    std::string stored(const std::string& subvol, const std::string& base) const;

private:
    std::vector<std::string> transcript() const;

    std::filesystem::path root_;
    std::filesystem::path transcriptFile_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::uint16_t port_ = 0;
};

} // namespace vek::xfr::test
