// The peer launcher's own promises: a peer that cannot start is an error at once, not a hang;
// a peer that ends (here at its time limit) ends a wait without waiting for the deadline.
#include "support/gateway_sim.h"

#include <fstream>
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

TEST(PeerProcess, TheTranscriptIsReadAsItGrowsInWholeLinesOnly)
{
    // Each look reads on from where the last one stopped; a line whose end has not arrived yet
    // waits for it, and is then read whole.
    GatewaySim peer("{}", 30);
    const std::size_t before = peer.records().size();
    std::ofstream out(peer.folder() / "transcript.jsonl", std::ios::app | std::ios::binary);
    out << R"({"event": "one", "n": 1})" << '\n' << R"({"event": "tw)" << std::flush;
    auto records = peer.records();
    ASSERT_EQ(records.size(), before + 1);
    EXPECT_EQ(records.back().text("event"), "one");
    EXPECT_EQ(peer.transcript().size(), before + 1);
    out << R"(o", "n": 2})" << '\n' << std::flush;
    records = peer.records();
    ASSERT_EQ(records.size(), before + 2);
    EXPECT_EQ(records[before].number("n"), 1);
    EXPECT_EQ(records.back().text("event"), "two");
    EXPECT_EQ(peer.transcript().back(), R"({"event": "two", "n": 2})");
    // A line that is no JSON object fails every look, as it did the first.
    out << "not json" << '\n' << std::flush;
    EXPECT_THROW(peer.records(), std::runtime_error);
    EXPECT_THROW(peer.records(), std::runtime_error);
}

} // namespace
} // namespace vek::test
