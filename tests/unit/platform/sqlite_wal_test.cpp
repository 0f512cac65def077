// WAL mode when other connections hold the file: the change waits for them, a file already in
// WAL mode needs no change, and a holder that never lets go ends the wait at its deadline.
#include "platform/sqlite/sqlite_wal.h"
#include "support/manual_clock.h"
#include "support/temp_home.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace {

using namespace std::chrono_literals;

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, Close>;

Db Open(const std::string& file)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    return Db(raw);
}

std::string Mode(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr);
    std::string mode = sqlite3_step(s) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                           : "?";
    sqlite3_finalize(s);
    return mode;
}

class SqliteWal : public testing::Test {
protected:
    void SetUp() override
    {
        file = (home.root() / "wal.sqlite").string();
        holder = Open(file);
        ASSERT_EQ(sqlite3_exec(holder.get(), "CREATE TABLE t (x); INSERT INTO t VALUES (1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        opener = Open(file);
    }
    // The holder reads in an open transaction: the file cannot be taken for the mode change.
    void Hold()
    {
        ASSERT_EQ(sqlite3_exec(holder.get(), "BEGIN; SELECT * FROM t", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void Release() { sqlite3_exec(holder.get(), "COMMIT", nullptr, nullptr, nullptr); }

    vek::test::TempHome home;
    vek::test::ManualClock clock;
    std::string file;
    Db holder;
    Db opener;
};

TEST_F(SqliteWal, WaitsForAnotherConnectionToLetGo)
{
    Hold();
    clock.duringSleep = [&](auto until) {
        clock.Advance(until - clock.Now());
        Release();
    };
    EXPECT_EQ(vek::platform::EnableWal(opener.get(), clock, 2s), SQLITE_OK);
    EXPECT_EQ(clock.sleeps, 1);
    EXPECT_EQ(Mode(opener.get()), "wal");
}

TEST_F(SqliteWal, AFileAlreadyInWalModeNeedsNoChange)
{
    ASSERT_EQ(vek::platform::EnableWal(holder.get(), clock, 2s), SQLITE_OK);
    Hold();
    EXPECT_EQ(vek::platform::EnableWal(opener.get(), clock, 2s), SQLITE_OK);
    EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(SqliteWal, AHolderThatNeverLetsGoEndsTheWaitAtItsDeadline)
{
    Hold();
    const auto start = clock.Now();
    EXPECT_EQ(vek::platform::EnableWal(opener.get(), clock, 2s) & 0xff, SQLITE_BUSY);
    EXPECT_GE(clock.Now() - start, 2s);
    EXPECT_LT(clock.Now() - start, 3s);
    Release();

    clock.ending = true; // a program that is ending gives the wait up at once
    Hold();
    const int sleepsBefore = clock.sleeps;
    EXPECT_EQ(vek::platform::EnableWal(opener.get(), clock, 2s) & 0xff, SQLITE_BUSY);
    EXPECT_EQ(clock.sleeps, sleepsBefore + 1);
}

} // namespace
