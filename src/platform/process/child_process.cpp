// Helper programs started through posix_spawnp; see child_process.h.
#include "platform/process/child_process.h"

#include "platform/files/unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The parent's environment, handed unchanged to every child.
extern char** environ;

namespace vek::platform {

namespace {

// The spawn attributes and file actions, released in every case.
struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attr{};
    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

void SetNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Feeds the input and drains the output at the same time, so neither side can block the other.
void Exchange(UniqueFd& in, UniqueFd& out, std::string_view input, const ChildOptions& options,
              ChildResult& result)
{
    std::size_t written = 0;
    // An input side with nothing to send is closed before polling, so the child reads end of file
    // at once.
    if (in.Get() >= 0 && input.empty())
        in.Reset();
    char buf[8192];
    while (in.Get() >= 0 || out.Get() >= 0) {
        // A closed side holds -1, which poll skips; the loop ends only when both sides are closed.
        pollfd fds[2] = {{in.Get(), POLLOUT, 0}, {out.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            // Any poll error besides EINTR abandons the exchange; the caller still waits for the
            // child.
            break;
        }
        if (in.Get() >= 0 && fds[0].revents != 0) {
            // A socket, not a pipe: MSG_NOSIGNAL turns a child that stopped reading into EPIPE.
            const ssize_t n = ::send(in.Get(), input.data() + written, input.size() - written,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            // Closing after the last byte gives the child end of file; a real send error also
            // closes the side, leaving the rest unsent.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                in.Reset();
        }
        if (out.Get() >= 0 && fds[1].revents != 0) {
            const ssize_t n = ::read(out.Get(), buf, sizeof buf);
            if (n > 0) {
                const auto got = static_cast<std::size_t>(n);
                // Output past maxOutput is still read but dropped, so the child never stalls on a
                // full pipe: with maxOutput 10, 6 bytes held and 8 read, 4 are kept and outputCut
                // is set.
                const std::size_t room = options.maxOutput - result.output.size();
                result.output.append(buf, got < room ? got : room);
                result.outputCut = result.outputCut || got > room;
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                out.Reset();
            }
        }
    }
}

} // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options)
{
    ChildResult result;
    if (argv.empty() || argv.front().empty()) {
        // An empty program name is refused with EINVAL and nothing is spawned.
        result.code = EINVAL;
        return result;
    }
    SpawnSetup setup;
    UniqueFd parentIn, childIn, parentOut, childOut;
    if (!options.input.empty()) {
        int sv[2];
        // A socket pair rather than a pipe, so send can use MSG_NOSIGNAL; the dup2 copy on the
        // child's stdin does not inherit close-on-exec.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
            result.code = errno;
            return result;
        }
        parentIn.Reset(sv[0]);
        childIn.Reset(sv[1]);
        ::shutdown(parentIn.Get(), SHUT_RD);
        posix_spawn_file_actions_adddup2(&setup.actions, childIn.Get(), STDIN_FILENO);
    } else {
        // Without input the child reads /dev/null, never the parent's stdin.
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    if (options.captureOutput) {
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) {
            result.code = errno;
            return result;
        }
        parentOut.Reset(p[0]);
        childOut.Reset(p[1]);
        posix_spawn_file_actions_adddup2(&setup.actions, childOut.Get(), STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    // Otherwise the child writes its errors to the parent's stderr.
    if (options.quietErrors)
        posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The child starts with default signal handling and nothing blocked, whatever ours are.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawnp searches PATH for args[0]; args points into argv's strings, which live through
    // the call.
    const int rc = ::posix_spawnp(&pid, args[0], &setup.actions, &setup.attr, args.data(), environ);
    // The parent's copies of the child ends must close now: an open childOut would keep the pipe
    // from ever reaching end of file, and Exchange would not return.
    childIn.Reset();
    childOut.Reset();
    if (rc != 0) {
        // ENOENT from the spawn is reported as NotFound; any other failure as NotStarted, with the
        // error in code.
        result.status =
            rc == ENOENT ? ChildResult::Status::NotFound : ChildResult::Status::NotStarted;
        result.code = rc;
        return result;
    }
    if (parentIn.Get() >= 0)
        SetNonBlocking(parentIn.Get());
    if (parentOut.Get() >= 0)
        SetNonBlocking(parentOut.Get());
    Exchange(parentIn, parentOut, options.input, options, result);

    int status = 0;
    // EINTR retries; any other failure reports NotStarted with errno, though the child was
    // started.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.status = ChildResult::Status::NotStarted;
            result.code = errno;
            return result;
        }
    }
    // A child killed by a signal stores the signal number in code, otherwise its exit status.
    if (WIFSIGNALED(status)) {
        result.status = ChildResult::Status::Signalled;
        result.code = WTERMSIG(status);
    } else {
        result.status = ChildResult::Status::Exited;
        result.code = WEXITSTATUS(status);
    }
    return result;
}

bool IsOnPath(std::string_view program)
{
    const auto isExecutable = [](const std::string& file) {
        struct stat st {};
        // A regular file the caller may run; access checks with the real user and group IDs.
        return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(file.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return false;
    // A name with a slash is checked as given, without searching PATH.
    if (program.find('/') != std::string_view::npos)
        return isExecutable(std::string(program));
    const char* path = std::getenv("PATH");
    // execvp's search when PATH is unset.
    const std::string_view dirs = path ? path : "/bin:/usr/bin";
    std::size_t start = 0;
    // The <= test visits the entry after the last colon: "/bin:" checks /bin and then the current
    // folder.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos)
            end = dirs.size();
        const std::string_view dir = dirs.substr(start, end - start);
        // An empty entry is the current folder, as execvp reads it.
        const std::string file =
            (dir.empty() ? std::string(".") : std::string(dir)) + "/" + std::string(program);
        if (isExecutable(file))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace vek::platform
