// The cache database's SQLite layer; see cache_db.h.
#include "client/session/cache/cache_db.h"

#include "platform/sqlite/sqlite_transaction.h"
#include "platform/sqlite/sqlite_wal.h"

#include <chrono>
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
    : SqliteStatement(db.Handle(), sql, [&db](int, std::string_view what) { db.Fail(what); })
{}

CacheConnection::CacheConnection(const std::string& connectionString)
{
    sqlite3* raw = nullptr;
    // A link in the file's place is never followed: it could lead into another database of the
    // user's, the settings store among them.
    const int rc =
        sqlite3_open_v2(connectionString.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        if (!raw)
            throw CacheError(sqlite3_errstr(rc));
        Fail("cannot be opened");
    }
    sqlite3_extended_result_codes(raw, 1);
    // What the cache's own tables never need, and what a file someone else wrote could use to
    // run statements of its own: triggers, views, and functions called from the schema.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    {
        CacheStatement planted(*this, "SELECT count(*) FROM sqlite_master "
                                      "WHERE type IN ('trigger', 'view')");
        if (planted.Step() && planted.Integer(0) != 0)
            throw CacheError(std::string("The cache database ") + sqlite3_db_filename(raw, "main") +
                             " holds triggers or views, which no cache has; it is not used.");
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (platform::EnableWal(Handle(), platform::CurrentClock(),
                            std::chrono::milliseconds(kBusyTimeoutMs)) != SQLITE_OK)
        Fail("cannot be opened");
    Exec("PRAGMA synchronous = NORMAL");
}

void CacheConnection::Exec(const char* sql)
{
    if (sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail("query failed");
}

void CacheConnection::Transaction(const std::function<void()>& body)
{
    // SQLite's busy time-out waits out another copy's lock at BEGIN and COMMIT.
    const auto run = [this](const char* sql) { Exec(sql); };
    platform::RunSqliteTransaction(Handle(), depth_, run, run, body);
}

std::int64_t CacheConnection::LastInsertId() const
{
    return sqlite3_last_insert_rowid(Handle());
}

void CacheConnection::Fail(std::string_view what) const
{
    const char* detail = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
    const char* file = db_ ? sqlite3_db_filename(db_.get(), "main") : nullptr;
    throw CacheError(std::string("The cache database ") +
                     (file && *file ? file + std::string(" ") : "") + std::string(what) + ": " +
                     detail);
}

} // namespace vek::session
