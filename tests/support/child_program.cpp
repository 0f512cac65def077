// Running a program as a child; see child_program.h.
#include "support/child_program.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vek::test {

// Falls back to the bare name when VEK_TEST_BIN is unset or empty, which posix_spawn then takes as
// a path relative to the working directory, not a PATH search.
std::filesystem::path BuiltProgram(const std::string& name)
{
    const char* bin = std::getenv("VEK_TEST_BIN");
    if (bin == nullptr || *bin == '\0')
        return name;
    return std::filesystem::path(bin) / name;
}

ChildStart StartChild(const std::filesystem::path& program, const std::filesystem::path& input,
                      const std::vector<std::pair<std::string, std::string>>& env)
{
    // The given pairs come first in the child's environment, then each inherited entry they do not
    // replace; `own` must outlive `envp`, whose pointers point into its strings.
    std::vector<std::string> own;
    for (const auto& [name, value] : env)
        own.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : own)
        envp.push_back(entry.data());
    for (char** e = environ; *e != nullptr; ++e) {
        bool overridden = false;
        // A match needs '=' right after the name, so overriding "PATH" keeps "PATHEXT=...".
        for (const auto& [name, value] : env)
            overridden = overridden || (std::strncmp(*e, name.c_str(), name.size()) == 0 &&
                                        (*e)[name.size()] == '=');
        if (!overridden)
            envp.push_back(*e);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    std::string path = program.string();
    std::vector<char*> argv{path.data(), nullptr};
    ChildStart start;
    // Taken before the spawn, so the measured time includes starting the child.
    start.started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    // start.pid is set only when the spawn succeeds.
    if (::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        start.pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    return start;
}

ChildEnd WaitChild(pid_t pid)
{
    ChildEnd end;
    int status = 0;
    // Only a normal exit sets exitCode; a signal or a failed wait leaves ChildEnd's defaults.
    if (pid > 0 && ::wait4(pid, &status, 0, &end.usage) == pid && WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    return end;
}

} // namespace vek::test
