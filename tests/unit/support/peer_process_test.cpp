// The peer launcher's own promises: a peer that cannot start is an error at once, not a hang;
// a peer that ends (here at its time limit) ends a wait without waiting for the deadline.
#include "support/gateway_sim.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace vek::test {
namespace {

TEST(PeerProcess, APeerThatCannotStartIsAnError)
{
    PeerOptions bad;
    bad.args = {"--no-such-option"};
    EXPECT_THROW(PeerProcess("ftp_peer.py", bad), std::runtime_error);
    EXPECT_THROW(PeerProcess("ftp_peer.py", {}), std::runtime_error) << "--root is required";
}

TEST(PeerProcess, APeerAtItsTimeLimitEndsTheWait)
{
    GatewaySim peer("{}", 0.5);
    EXPECT_GT(peer.port(), 0);
    const auto deadline = std::chrono::seconds(60);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(
        peer.waitFor([](const JsonLine& line) { return line.text("event") == "never"; }, deadline));
    EXPECT_LT(std::chrono::steady_clock::now() - start, deadline) << "woken by the end";
    const auto records = peer.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().text("event"), "limit");
}

} // namespace
} // namespace vek::test
