// bin/korvane as a process, offscreen, against the host simulator: it logs on to a session of a
// private settings store, refills the session's node cache from 6002 (a repeated name
// skipped), asks the host for the administration level, closes its window and ends without
// a logoff; its Options > Session opens the session manager over the program's sessions.
#include "e2e/korvane/korvane_process.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramHost =
    R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2", "\\SYS3"],
           "systems": ["\\HOME", "\\SYS2", "\\sys2", "\\SYS3"],
           "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
                      "admin_level": 2}]}})";

class KorvaneProgram : public ::testing::Test {
protected:
    // Logs on with the scripted logon and closes the window as soon as the wizard is shown.
    int Run(const std::string& logonName, const std::string& password)
    {
        return korvane.Run("logon " + logonName + "\n", {password}).status;
    }

    // The Node column of tblNode in the program's cache database.
    std::vector<std::string> CachedNodes() const
    {
        const fs::path db = korvane.home.dataHome() / "vek" / "korvane 2.30" / "KORVANE.mdb";
        std::vector<std::string> out;
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(handle, "SELECT Node FROM tblNode ORDER BY rowid", -1, &stmt,
                                   nullptr) == SQLITE_OK)
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(handle);
        return out;
    }

    vek::test::KorvaneHarness korvane{kProgramHost};
};

TEST_F(KorvaneProgram, LogsOnRefillsTheNodeCacheAndEndsWithoutALogoff)
{
    ASSERT_EQ(Run("SUPER.OPER", "homepw"), 0);
    const std::vector<int> codes = korvane.Codes();
    ASSERT_FALSE(codes.empty());
    const auto logon = std::find(codes.begin(), codes.end(), 1);
    ASSERT_NE(logon, codes.end()) << "a logon";
    EXPECT_EQ(std::count(logon, codes.end(), 6002), 2)
        << "after the logon: the engine's system list, then the node-cache refill";
    EXPECT_NE(std::find(codes.begin(), codes.end(), 7006), codes.end())
        << "the wizard's first show asks for the administration level";
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 2), codes.end()) << "no logoff at a normal end";
    EXPECT_EQ(CachedNodes(), (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"}))
        << "a repeated name is skipped; the names after it are kept";
}

TEST_F(KorvaneProgram, OptionsSessionOpensTheSessionManagerOverTheProgramsSessions)
{
    const auto outcome =
        korvane.Run("logon SUPER.OPER\nclick mnuOptSession\nrows lvDetails\n", {"homepw"});
    ASSERT_EQ(outcome.status, 0);
    EXPECT_TRUE(vek::test::EventsOf(outcome.events, "step-failed").empty());
    const auto rows = vek::test::EventsOf(outcome.events, "row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "lvDetails");
    EXPECT_EQ(rows[0][1], "Demo");
    EXPECT_EQ(rows[0][2], "127.0.0.1");
}

} // namespace
