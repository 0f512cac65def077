// The helper-program runner: arguments as they stand, input and output at the same time, bounded
// output, and every way a child can fail to run or end.
#include "platform/process/child_process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace vek::common {
namespace {

using Status = platform::ChildResult::Status;

// Each argument reaches printf as its own entry with no shell between. "$HOME", "*" and "; rm -rf
// x" come out literally, and the empty argument gives the empty field before the last "|".
TEST(ChildProcess, ArgumentsReachTheProgramUntouched)
{
    platform::ChildOptions options;
    options.captureOutput = true;
    const auto run =
        platform::RunChild({"printf", "%s|", "a b", "$HOME", "*", "; rm -rf x", ""}, options);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.output, "a b|$HOME|*|; rm -rf x||");
}

// 300000 bytes are more than a pipe holds. A runner that wrote all the input before reading any
// output would block, with cat also blocked writing to a full output pipe.
TEST(ChildProcess, InputAndOutputLargerThanAPipeFlowTogether)
{
    std::string input;
    for (int i = 0; input.size() < 300000; ++i)
        input += std::to_string(i) + "\n";
    platform::ChildOptions options;
    options.input = input;
    options.captureOutput = true;
    // A limit equal to the input size keeps every byte, so outputCut must stay false.
    options.maxOutput = input.size();
    const auto run = platform::RunChild({"cat"}, options);
    EXPECT_TRUE(run.Succeeded());
    EXPECT_EQ(run.output, input);
    EXPECT_FALSE(run.outputCut);
}

// head writes 200000 bytes but only 1000 are kept. The kept part must be exactly the limit, and
// outputCut reports that output was lost.
TEST(ChildProcess, OutputIsBoundedAndTheRestDrained)
{
    platform::ChildOptions options;
    options.captureOutput = true;
    options.maxOutput = 1000;
    const auto run = platform::RunChild({"head", "-c", "200000", "/dev/zero"}, options);
    EXPECT_TRUE(run.Succeeded()); // the child was not stopped by a full pipe
    EXPECT_EQ(run.output.size(), 1000u);
    EXPECT_TRUE(run.outputCut);
}

// true exits without reading its 1 MiB of input. Writing into the closed pipe must neither raise
// SIGPIPE in the test process nor change the result: the child still counts as exited with code 0.
TEST(ChildProcess, InputNobodyReadsCostsNoSignal)
{
    const std::string input(1 << 20, 'x');
    platform::ChildOptions options;
    options.input = input;
    const auto run = platform::RunChild({"true"}, options);
    EXPECT_EQ(run.status, Status::Exited);
    EXPECT_EQ(run.code, 0);
}

// Each end has its own status. For Signalled, code holds the signal number rather than an exit
// code. An empty argument list gives NotStarted.
TEST(ChildProcess, FailuresAreTold)
{
    const auto missing = platform::RunChild({"vek-no-such-program"});
    EXPECT_EQ(missing.status, Status::NotFound);
    const auto status = platform::RunChild({"sh", "-c", "exit 7"});
    EXPECT_EQ(status.status, Status::Exited);
    EXPECT_EQ(status.code, 7);
    const auto killed = platform::RunChild({"sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(killed.status, Status::Signalled);
    EXPECT_EQ(killed.code, SIGTERM);
    EXPECT_EQ(platform::RunChild({}).status, Status::NotStarted);
}

TEST(ChildProcess, IgnoredSignalsAreNotInherited)
{
    // The programs may ignore SIGPIPE; their helpers must not.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    platform::ChildOptions options;
    options.captureOutput = true;
    // The SigIgn line of the child's /proc/self/status holds its ignored-signal mask in hex.
    const auto run = platform::RunChild({"grep", "SigIgn", "/proc/self/status"}, options);
    // SIGPIPE is restored before the assertions, so a failing check cannot leave it ignored for
    // later tests.
    std::signal(SIGPIPE, previous);
    ASSERT_TRUE(run.Succeeded());
    const auto ignored = std::stoull(run.output.substr(run.output.find(':') + 1), nullptr, 16);
    // Signal n is bit n - 1 of the mask, so a set bit here would mean the child still ignores
    // SIGPIPE.
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << run.output;
}

// A bare name is searched for, while an absolute path is taken as given. /etc/passwd exists but is
// not executable, so it does not count.
TEST(ChildProcess, PathSearch)
{
    EXPECT_TRUE(platform::IsOnPath("sh"));
    EXPECT_TRUE(platform::IsOnPath("/bin/sh"));
    EXPECT_FALSE(platform::IsOnPath("vek-no-such-program"));
    EXPECT_FALSE(platform::IsOnPath("/etc/passwd"));
    EXPECT_FALSE(platform::IsOnPath(""));
}

} // namespace
} // namespace vek::common
