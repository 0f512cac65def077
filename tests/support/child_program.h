// A program of the suite run as a child process by an end-to-end test or a benchmark: started
// with its standard input read from a file and variables added to this process's environment,
// then waited for with what the kernel counted of it (CPU time, peak resident memory).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vek::test {

struct ChildStart {
    pid_t pid = -1; // -1: the program could not be started
    std::chrono::steady_clock::time_point started;
};

struct ChildEnd {
    int exitCode = -1; // -1: it did not end by itself (a signal) or could not be waited for
    rusage usage{};
};

// The program `name` of the build, in the folder that VEK_TEST_BIN names: the one way a test finds
// a program it starts, so that a run which puts other programs there (the memcheck run's, which
// start the real ones under valgrind) starts those. Without VEK_TEST_BIN, the bare name, which
// starts nothing and fails the test.
std::filesystem::path BuiltProgram(const std::string& name);

// Starts `program` with no arguments, its standard input read from `input`, in this process's
// environment plus `env` (name and value; a name given here wins).
ChildStart StartChild(const std::filesystem::path& program, const std::filesystem::path& input,
                      const std::vector<std::pair<std::string, std::string>>& env);

// Waits for the child to end.
ChildEnd WaitChild(pid_t pid);

} // namespace vek::test
