// SQLite write transactions; see sqlite_transaction.h.
#include "platform/sqlite/sqlite_transaction.h"

#include <sqlite3.h>

namespace vek::platform {

// Uses the savepoint name "nested" at every level. Savepoints of one name stack, and ROLLBACK TO
// and RELEASE act on the innermost, so each depth undoes or keeps only its own work.
void RunSqliteTransaction(sqlite3* db, int& depth, const std::function<void(const char*)>& exec,
                          const std::function<void(const char*)>& execOuter,
                          const std::function<void()>& body)
{
    const bool nested = depth > 0;
    if (nested)
        exec("SAVEPOINT nested");
    else
        execOuter("BEGIN IMMEDIATE");
    ++depth;
    // ROLLBACK TO leaves the savepoint open, so RELEASE follows to close it.
    const auto undo = [&] {
        // SQLite may already have rolled back by itself (a full disk, for one).
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, nested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK", nullptr,
                         nullptr, nullptr);
    };
    try {
        body();
    } catch (...) {
        --depth;
        undo();
        throw;
    }
    // Lowered before the commit, so even a commit that throws leaves `depth` at the value it had
    // on entry.
    --depth;
    try {
        if (nested)
            exec("RELEASE nested");
        else
            execOuter("COMMIT");
    } catch (...) {
        undo();
        throw;
    }
}

} // namespace vek::platform
