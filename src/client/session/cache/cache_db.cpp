// The cache database's SQLite layer; see cache_db.h.
#include "client/session/cache/cache_db.h"

#include "platform/sqlite_transaction.h"

#include <sqlite3.h>

namespace vek::session {
namespace {

// How long a write of another running copy is waited out. Cache writes are short; a lock held
// longer belongs to a copy that hangs, and the error then says the database is locked.
constexpr int kBusyTimeoutMs = 5000;

} // namespace

void CacheConnection::Close::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

CacheStatement::CacheStatement(CacheConnection& db, const char* sql)
    : SqliteStatement(db.handle(), sql, [&db](int, std::string_view what) { db.fail(what); })
{}

CacheConnection::CacheConnection(const std::string& connectionString)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(connectionString.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        if (!raw)
            throw CacheError(sqlite3_errstr(rc));
        fail("cannot be opened");
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
}

void CacheConnection::exec(const char* sql)
{
    if (sqlite3_exec(handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("query failed");
}

void CacheConnection::transaction(const std::function<void()>& body)
{
    // SQLite's busy time-out waits out another copy's lock at BEGIN and COMMIT.
    const auto run = [this](const char* sql) { exec(sql); };
    platform::RunSqliteTransaction(handle(), depth_, run, run, body);
}

std::int64_t CacheConnection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(handle());
}

void CacheConnection::fail(std::string_view what) const
{
    const char* detail = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    const char* file = db_ ? sqlite3_db_filename(db_.get(), "main") : nullptr;
    throw CacheError(std::string("The cache database ") +
                     (file && *file ? file + std::string(" ") : "") + std::string(what) + ": " +
                     detail);
}

} // namespace vek::session
