// The helper-program runner: arguments as they stand, input and output at the same time, bounded
// output, and every way a child can fail to run or end.
#include "common/child_process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace vek::common {
namespace {

using Status = ChildResult::Status;

// Runs real system programs through RunChild. The tests check that arguments reach the program
// without any shell expanding them, that input is written while output is read, and that captured
// output stops at its limit while the child still runs to its end. They also check how each
// outcome is reported through status and code. IsOnPath is checked with bare names, absolute paths
// and files that are not programs.
TEST(ChildProcess, ArgumentsReachTheProgramUntouched)
{
    ChildOptions options;
    options.captureOutput = true;
    const auto run = RunChild({"printf", "%s|", "a b", "$HOME", "*", "; rm -rf x", ""}, options);
    EXPECT_TRUE(run.Succeeded());
    // printf writes each argument followed by |. $HOME, * and ; arrive as literal text, and the
    // empty last argument gives the final "||".
    EXPECT_EQ(run.output, "a b|$HOME|*|; rm -rf x||");
}

TEST(ChildProcess, InputAndOutputLargerThanAPipeFlowTogether)
{
    std::string input;
    // Over 300000 bytes is more than a pipe buffer holds, so writing all input before reading any
    // output would leave both sides blocked.
    for (int i = 0; input.size() < 300000; ++i)
        input += std::to_string(i) + "\n";
    ChildOptions options;
    options.input = input;
    options.captureOutput = true;
    options.maxOutput = input.size();
    const auto run = RunChild({"cat"}, options);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.output, input);
    EXPECT_FALSE(run.outputCut);
}

TEST(ChildProcess, OutputIsBoundedAndTheRestDrained)
{
    ChildOptions options;
    options.captureOutput = true;
    options.maxOutput = 1000;
    const auto run = RunChild({"head", "-c", "200000", "/dev/zero"}, options);
    EXPECT_TRUE(run.Succeeded()); // the child was not stopped by a full pipe
    // Only the first 1000 of the 200000 bytes are kept, and outputCut records the loss.
    EXPECT_EQ(run.output.size(), 1000u);
    EXPECT_TRUE(run.outputCut);
}

TEST(ChildProcess, InputNobodyReadsCostsNoSignal)
{
    const std::string input(1 << 20, 'x');
    ChildOptions options;
    options.input = input;
    // true exits without reading the megabyte of input. The broken pipe must end as a plain exit
    // with code 0, not as a signal to this test process.
    const auto run = RunChild({"true"}, options);
    EXPECT_EQ(run.status, Status::Exited);
    EXPECT_EQ(run.code, 0);
}

TEST(ChildProcess, FailuresAreTold)
{
    const auto missing = RunChild({"vek-no-such-program"});
    EXPECT_EQ(missing.status, Status::NotFound);
    const auto status = RunChild({"sh", "-c", "exit 7"});
    EXPECT_EQ(status.status, Status::Exited);
    EXPECT_EQ(status.code, 7);
    const auto killed = RunChild({"sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(killed.status, Status::Signalled);
    // For a child killed by a signal, code holds the signal number instead of an exit status.
    EXPECT_EQ(killed.code, SIGTERM);
    // An empty argument list starts nothing at all.
    EXPECT_EQ(RunChild({}).status, Status::NotStarted);
}

TEST(ChildProcess, IgnoredSignalsAreNotInherited)
{
    // The programs may ignore SIGPIPE; their helpers must not.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    ChildOptions options;
    options.captureOutput = true;
    const auto run = RunChild({"grep", "SigIgn", "/proc/self/status"}, options);
    // The old handler is restored before any assertion, so a failing check cannot leave this
    // process ignoring SIGPIPE.
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(run.Succeeded());
    // The SigIgn line holds a hexadecimal mask of ignored signals, with bit n-1 for signal n. The
    // child must have the SIGPIPE bit clear.
    const auto ignored = std::stoull(run.output.substr(run.output.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << run.output;
}

TEST(ChildProcess, PathSearch)
{
    EXPECT_TRUE(IsOnPath("sh"));
    EXPECT_TRUE(IsOnPath("/bin/sh"));
    EXPECT_FALSE(IsOnPath("vek-no-such-program"));
    // /etc/passwd exists but is not executable, so it does not count as on the path.
    EXPECT_FALSE(IsOnPath("/etc/passwd"));
    EXPECT_FALSE(IsOnPath(""));
}

} // namespace
} // namespace vek::common
