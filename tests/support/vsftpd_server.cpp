// Starting and stopping vsftpd; see vsftpd_server.h.
#include "support/vsftpd_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vek::test {
namespace {

sockaddr_in VsftpdLoopback(std::uint16_t port)
{
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(port);
    return at;
}

// A port on loopback that nothing listens on now (vsftpd takes no port 0 and says no port).
std::uint16_t VsftpdFreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at = VsftpdLoopback(0);
    socklen_t length = sizeof at;
    std::uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &length) == 0)
        port = ntohs(at.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

bool VsftpdAccepts(std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in at = VsftpdLoopback(port);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
    if (fd >= 0)
        ::close(fd);
    return connected;
}

} // namespace

std::filesystem::path VsftpdServer::Program()
{
    for (const char* path : {"/usr/sbin/vsftpd", "/usr/local/sbin/vsftpd"})
        if (::access(path, X_OK) == 0)
            return path;
    return {};
}

VsftpdServer::VsftpdServer(const std::filesystem::path& folder, const std::filesystem::path& root,
                           const std::string& certificate, const std::string& key, bool sslReuse)
{
    const std::filesystem::path program = Program();
    port_ = VsftpdFreePort();
    if (program.empty() || port_ == 0)
        return;
    const std::string name = certificate.empty() ? "plain" : "tls";
    const std::filesystem::path config = folder / ("vsftpd-" + name + ".conf");
    std::ofstream out(config);
    // run_as_launching_user: no root needed, and no chroot (the server is on loopback only, for
    // the files below `root`).
    out << "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" << port_
        << "\nbackground=NO\nrun_as_launching_user=YES\nseccomp_sandbox=NO\n"
           "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\nanon_upload_enable=YES\n"
           "anon_other_write_enable=YES\nanon_umask=077\nanon_root="
        << root.string() << "\nxferlog_enable=YES\nxferlog_file="
        << (folder / ("vsftpd-" + name + ".xferlog")).string() << "\n";
    if (!certificate.empty())
        // Without require_ssl_reuse=NO some data connections over TLS 1.3 are refused ("522 SSL
        // connection failed: session reuse required"), curl's as well: they do not all resume
        // the control connection's TLS session.
        out << "ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
               "force_anon_data_ssl=YES\nrequire_ssl_reuse="
            << (sslReuse ? "YES" : "NO") << "\nrsa_cert_file=" << certificate
            << "\nrsa_private_key_file=" << key << "\n";
    out.close();
    std::string programText = program.string();
    std::string configText = config.string();
    char* argv[] = {programText.data(), configText.data(), nullptr};
    if (!out || posix_spawn(&pid_, argv[0], nullptr, nullptr, argv, environ) != 0) {
        pid_ = -1;
        return;
    }
    for (int i = 0; i < 400 && !listening_; ++i) {
        listening_ = VsftpdAccepts(port_);
        if (!listening_)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

VsftpdServer::~VsftpdServer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace vek::test
