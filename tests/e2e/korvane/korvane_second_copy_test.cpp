// One running korvane per session: while a first copy holds the session, a second start logs
// on, shows the refusal and ends without touching the session's node cache or the wizard; the
// first goes on working on its own connection.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

constexpr const char* kSecondCopyHost =
    R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
           "users": [{"name": "SUPER.OPER", "password": "homepw", "admin_level": 2}]}})";

bool WaitForFile(const std::filesystem::path& file, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(KorvaneSecondCopy, IsRefusedWhileTheFirstHoldsTheSessionAndTheFirstGoesOn)
{
    vek::test::KorvaneHarness korvane(kSecondCopyHost);
    const std::filesystem::path ready = korvane.home.root() / "first-ready";
    const std::filesystem::path go = korvane.home.root() / "second-done";
    // The first copy holds the wizard until the second has ended, then pre-validates on the
    // home node: a request on its own connection after the second copy is gone.
    const auto first = korvane.Start("logon SUPER.OPER\n"
                                     "touch " +
                                         ready.string() +
                                         "\n"
                                         "wait file " +
                                         go.string() +
                                         "\n"
                                         "check chklstSystem \\HOME\n"
                                         "click cmdNext\n"
                                         "wait page wipgPwd\n"
                                         "click cmdNext\n"
                                         "wait page wipgConfirm\n"
                                         "click cmdNext\n"
                                         "wait page wipgVerify\n"
                                         "rows lvVerify\n",
                                     {"homepw"}, "first");
    ASSERT_TRUE(WaitForFile(ready, std::chrono::seconds(60))) << "the first copy shows its wizard";
    const std::vector<vek::test::HostRequest> before = korvane.Requests();
    ASSERT_FALSE(before.empty());
    const long long firstConn = before.front().conn;

    const auto second = korvane.Start("logon SUPER.OPER\n", {"homepw"}, "second");
    ASSERT_EQ(second->Wait(), 0);
    const std::vector<HookEvent> secondEvents = second->Events();
    const std::vector<HookEvent> boxes = EventsOf(secondEvents, "message");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0][0], "VEK Korvane Session Error");
    EXPECT_EQ(boxes[0][1], "You cannot run more than one VEK Korvane session concurrently on this "
                           "machine. Please select another session that is not already running.");
    EXPECT_EQ(boxes[0][2], "error");
    EXPECT_TRUE(EventsOf(secondEvents, "wizard-shown").empty());

    // The second copy's connection: its logon and the engine's system list, no node-cache refill,
    // no administration level, no logoff.
    const std::vector<vek::test::HostRequest> all = korvane.Requests();
    std::vector<int> secondCodes;
    for (const vek::test::HostRequest& r : all)
        if (r.conn != firstConn)
            secondCodes.push_back(r.code);
    ASSERT_FALSE(secondCodes.empty());
    EXPECT_EQ(std::count(secondCodes.begin(), secondCodes.end(), 1), 1);
    EXPECT_EQ(std::count(secondCodes.begin(), secondCodes.end(), 6002), 1)
        << "the engine's list only: a refused copy does not refill the node cache";
    EXPECT_EQ(std::count(secondCodes.begin(), secondCodes.end(), 7006), 0);
    EXPECT_EQ(std::count(secondCodes.begin(), secondCodes.end(), 2), 0);

    std::ofstream(go).flush();
    ASSERT_EQ(first->Wait(), 0);
    const std::vector<HookEvent> firstEvents = first->Events();
    EXPECT_TRUE(EventsOf(firstEvents, "message").empty());
    EXPECT_TRUE(EventsOf(firstEvents, "step-failed").empty());
    const std::vector<HookEvent> rows = EventsOf(firstEvents, "row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (HookEvent{"lvVerify", "\\HOME", "Success",
                                  "Password would be successfully changed."}));
    const std::vector<vek::test::HostRequest> after = korvane.Requests();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().code, 7011);
    EXPECT_EQ(after.back().conn, firstConn) << "on the first copy's connection";
}

} // namespace
