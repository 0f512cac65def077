// Starting and stopping the host simulator. The port comes back through a pipe, so the test
// waits exactly as long as the simulator needs to start; the child dies with its parent.
#include "support/peer_process.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vek::test {

std::filesystem::path PeerDirectory()
{
    return VEK_PEER_DIR;
}

PeerProcess::PeerProcess(const std::string& fixtureJson, double timeLimitSeconds)
{
    char pattern[] = "/tmp/vek-peer-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("cannot make the simulator's folder");
    folder_ = pattern;
    std::ofstream(folder_ / "fixture.json") << fixtureJson;

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const std::string script = (PeerDirectory() / "gwsim.py").string();
    const std::string fixture = (folder_ / "fixture.json").string();
    const std::string transcript = (folder_ / "transcript.jsonl").string();
    const std::string limit = std::to_string(timeLimitSeconds);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(126);
        ::dup2(fds[1], 3); // the port file is the pipe (dup2 clears close-on-exec)
        ::execl("/usr/bin/python3", "python3", script.c_str(), "--portfile", "/dev/fd/3",
                "--fixture", fixture.c_str(), "--transcript", transcript.c_str(), "--time-limit",
                limit.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[32];
    pollfd pfd{fds[0], POLLIN, 0};
    while (text.find('\n') == std::string::npos && ::poll(&pfd, 1, 20000) > 0) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    port_ = std::atoi(text.c_str());
    if (port_ <= 0) {
        Stop();
        throw std::runtime_error("the host simulator did not start");
    }
}

PeerProcess::~PeerProcess()
{
    Stop();
}

void PeerProcess::Stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::vector<std::string> PeerProcess::transcript() const
{
    std::vector<std::string> lines;
    std::ifstream in(folder_ / "transcript.jsonl");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace vek::test
