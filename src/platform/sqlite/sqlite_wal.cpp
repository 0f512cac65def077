// WAL mode against concurrent openers; see sqlite_wal.h.
#include "platform/sqlite/sqlite_wal.h"

#include "platform/text/text.h"

#include <chrono>
#include <sqlite3.h>
#include <string>

namespace vek::platform {
namespace {

// The wait between attempts while another connection holds the file.
constexpr auto kPause = std::chrono::milliseconds(10);

// The journal mode in force, or the SQLite code that kept it from being read.
int ReadJournalMode(sqlite3* db, std::string& mode)
{
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &raw, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
            mode = text ? text : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(raw);
    return rc;
}

} // namespace

int EnableWal(sqlite3* db, Clock& clock, Clock::Duration patience)
{
    const auto deadline = clock.Now() + patience;
    for (;;) {
        std::string mode;
        int rc = ReadJournalMode(db, mode);
        // The mode name is compared ignoring ASCII case, so "WAL" also counts as done.
        if (rc == SQLITE_OK && SameText(mode, "wal"))
            return SQLITE_OK;
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        // Masking keeps the primary code, so extended busy codes also retry. Any other code
        // returns at once, including SQLITE_OK after a successful set, without reading the mode
        // again.
        if ((rc & 0xff) != SQLITE_BUSY)
            return rc;
        // Stops at the deadline, or as soon as SleepUntil reports that it did not sleep, returning
        // the last busy code.
        if (clock.Now() >= deadline || !clock.SleepUntil(clock.Now() + kPause))
            return rc;
    }
}

} // namespace vek::platform
