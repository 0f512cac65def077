// Write transactions of the suite's SQLite database layers, nested as savepoints.
#pragma once

#include <functional>

struct sqlite3;

namespace vek::platform {

// Runs `body` between BEGIN IMMEDIATE and COMMIT, or inside a savepoint when `depth` (the
// layer's count of open transactions) says one is open already; everything is undone when
// `body` or the commit throws. `exec` runs a statement and throws on failure; `execOuter` runs
// the outermost BEGIN and COMMIT, which a layer may retry while another process holds the file.
void RunSqliteTransaction(sqlite3* db, int& depth, const std::function<void(const char*)>& exec,
                          const std::function<void(const char*)>& execOuter,
                          const std::function<void()>& body);

} // namespace vek::platform
