// Debian's vsftpd as a server of one test or benchmark: started on a free loopback port, run as
// whoever runs it, for anonymous uploads into a given folder, plain or requiring TLS for the
// logon and the data; stopped when the object goes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace vek::test {

class VsftpdServer {
public:
    // The installed program, or the empty path when vsftpd is not installed.
    static std::filesystem::path Program();

    // Writes its configuration and logs into `folder` and serves `root`; with a certificate and
    // its key (PEM files) it requires TLS. With `sslReuse`, vsftpd's default, it lets a data
    // connection in only when that resumes the control connection's TLS session. running() says
    // whether it listens.
    VsftpdServer(const std::filesystem::path& folder, const std::filesystem::path& root,
                 const std::string& certificate = {}, const std::string& key = {},
                 bool sslReuse = false);
    ~VsftpdServer();
    VsftpdServer(const VsftpdServer&) = delete;
    VsftpdServer& operator=(const VsftpdServer&) = delete;

    bool running() const { return listening_; }
    std::uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    bool listening_ = false;
};

} // namespace vek::test
