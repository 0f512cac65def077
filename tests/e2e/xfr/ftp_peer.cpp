// Running the FTP peer for a test; see ftp_peer.h.
#include "ftp_peer.h"

#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vek::xfr::test {

FtpPeer::FtpPeer(const std::filesystem::path& workDir, std::vector<std::string> args)
    : root_(workDir / "peer-root"), transcriptFile_(workDir / "peer-transcript.txt")
{
    const auto portFile = workDir / "peer-port.txt";
    std::vector<std::string> argv = {
        "/usr/bin/python3", VEK_FTP_PEER_SCRIPT, "--portfile",   portFile.string(),
        "--root",           root_.string(),      "--transcript", transcriptFile_.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const int rc = ::posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    out_ = pipeFds[0];
    if (rc != 0)
        throw std::runtime_error("cannot start the FTP peer");
    if (!waitFor("# READY"))
        throw std::runtime_error("the FTP peer did not start");
    std::ifstream in(portFile);
    int port = 0;
    in >> port;
    port_ = static_cast<std::uint16_t>(port);
}

FtpPeer::~FtpPeer()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (out_ >= 0)
        ::close(out_);
}

bool FtpPeer::waitFor(const std::string& prefix, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        for (auto nl = pending_.find('\n'); nl != std::string::npos; nl = pending_.find('\n')) {
            const std::string line = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0)
            return false;
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

std::vector<std::string> FtpPeer::transcript() const
{
    std::ifstream in(transcriptFile_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> FtpPeer::commands() const
{
    std::vector<std::string> out;
    for (const auto& l : transcript()) {
        if (l.rfind("# ", 0) != 0)
            out.push_back(l);
    }
    return out;
}

std::vector<std::string> FtpPeer::events() const
{
    std::vector<std::string> out;
    for (const auto& l : transcript()) {
        if (l.rfind("# ", 0) == 0 && l.rfind("# READY", 0) != 0)
            out.push_back(l.substr(2));
    }
    return out;
}

std::string FtpPeer::stored(const std::string& subvol, const std::string& base) const
{
    std::ifstream in(root_ / subvol / base, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace vek::xfr::test
