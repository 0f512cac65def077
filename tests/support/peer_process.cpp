// Starting, watching and stopping a test peer. The port comes back through a pipe that the peer
// opens as its port file, so the start waits exactly as long as the peer needs; the child asks
// the kernel to kill it when its parent dies, so a crashed test leaves no peer behind.
#include "support/peer_process.h"

#include "platform/files/unique_fd.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vek::test {
namespace {

using platform::UniqueFd;

constexpr int kPortFd = 3;
constexpr int kStartMs = 20000;

std::filesystem::path MakeFolder(const std::filesystem::path& parent)
{
    std::string pattern =
        ((parent.empty() ? std::filesystem::temp_directory_path() : parent) / "vek-peer-XXXXXX")
            .string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the peer's folder in " + parent.string());
    return pattern;
}

// Reads the first line from the pipe; empty when the peer ended or took too long.
std::string ReadPortLine(int fd)
{
    std::string text;
    char buf[32];
    pollfd pfd{fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos && ::poll(&pfd, 1, kStartMs) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    return text.find('\n') == std::string::npos ? std::string() : text;
}

} // namespace

std::filesystem::path PeerDirectory()
{
    return VEK_PEER_DIR;
}

PeerProcess::PeerProcess(std::string_view script, PeerOptions options)
    : folder_(MakeFolder(options.parent))
{
    for (const auto& [name, content] : options.files)
        std::ofstream(folder_ / name, std::ios::binary) << content;

    // Everything the child needs is made before the fork: after it, only calls that are safe in
    // the child of a threaded process.
    std::vector<std::string> argv = {"/usr/bin/python3", (PeerDirectory() / script).string(),
                                     "--portfile",       "/dev/fd/" + std::to_string(kPortFd),
                                     "--transcript",     transcriptFile().string(),
                                     "--limit",          std::to_string(options.limitSeconds)};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    const std::string workDir = folder_.string();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        stop();
        throw std::runtime_error("pipe failed");
    }
    UniqueFd readEnd(fds[0]), writeEnd(fds[1]);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) {
        stop();
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // The signal comes when the thread that forked ends: peers are started from the test's
        // own thread, which lives as long as the test.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the parent died before the line above
            ::_exit(126);
        // The port descriptor stays open across exec: dup2 clears close-on-exec on the copy,
        // and when the pipe already is that descriptor the flag is cleared by hand.
        const bool portFd = writeEnd.Get() == kPortFd ? ::fcntl(kPortFd, F_SETFD, 0) == 0
                                                      : ::dup2(writeEnd.Get(), kPortFd) >= 0;
        if (!portFd || ::chdir(workDir.c_str()) != 0)
            ::_exit(126);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    writeEnd.Reset(); // the pipe ends when the peer ends
    const int port = std::atoi(ReadPortLine(readEnd.Get()).c_str());
    if (port <= 0 || port > 65535) {
        stop();
        throw std::runtime_error(std::string("the test peer ") + std::string(script) +
                                 " did not start");
    }
    port_ = static_cast<std::uint16_t>(port);
}

PeerProcess::~PeerProcess()
{
    stop();
}

void PeerProcess::stop()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

void PeerProcess::readOn() const
{
    std::ifstream in(transcriptFile(), std::ios::binary);
    if (!in)
        return; // not written yet
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uintmax_t>(std::streamoff(in.tellg()));
    if (size < read_.upTo)
        throw std::runtime_error("the peer's transcript shrank");
    std::string text(static_cast<std::size_t>(size - read_.upTo), '\0');
    in.seekg(static_cast<std::streamoff>(read_.upTo));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // Only whole lines: a line without its end may still be being written.
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        read_.lines.push_back(text.substr(at, end - at));
    read_.upTo += at;
}

std::vector<std::string> PeerProcess::transcript() const
{
    const std::lock_guard lock(readLock_);
    readOn();
    return read_.lines;
}

std::vector<JsonLine> PeerProcess::records() const
{
    const std::lock_guard lock(readLock_);
    readOn();
    while (read_.records.size() < read_.lines.size()) {
        const std::string& line = read_.lines[read_.records.size()];
        auto record = JsonLine::Parse(line);
        if (!record)
            throw std::runtime_error("not a JSON object in the transcript: " + line);
        read_.records.push_back(std::move(*record));
    }
    return read_.records;
}

bool PeerProcess::waitFor(const std::function<bool(const JsonLine&)>& wanted,
                          std::chrono::milliseconds deadline) const
{
    // Watch the folder, not the file: the transcript may not exist yet.
    UniqueFd notify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (notify.Get() < 0 ||
        ::inotify_add_watch(notify.Get(), folder_.c_str(), IN_MODIFY | IN_CREATE) < 0)
        throw std::runtime_error("cannot watch the peer's transcript");
    // The system call itself: the C library's wrapper lacks C linkage in this release.
    UniqueFd ended(static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0)));
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        for (const JsonLine& record : records())
            if (wanted(record))
                return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p[2] = {{notify.Get(), POLLIN, 0}, {ended.Get(), POLLIN, 0}};
        if (::poll(p, ended.Get() >= 0 ? 2 : 1, static_cast<int>(left.count())) <= 0)
            return false;
        if (p[1].revents & POLLIN) // it ended; what it wrote last is read once more
            return std::ranges::any_of(records(), wanted);
        char events[4096];
        while (::read(notify.Get(), events, sizeof events) > 0) {
        }
    }
}

} // namespace vek::test
