// The cache database's SQLite connection and statements, each released with its owner. Every
// failure is a CacheError carrying SQLite's own text, which the callers show to the user.
#pragma once

#include "platform/sqlite/sqlite_statement.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;

namespace vek::session {

class CacheError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CacheConnection;

// One prepared statement whose failures are CacheErrors.
class CacheStatement : public platform::SqliteStatement {
public:
    CacheStatement(CacheConnection& db, const char* sql);
};

class CacheConnection {
public:
    // Opens the database a connection string names (an SQLite file URI): in WAL mode with a
    // busy time-out, so that several running copies share the file.
    explicit CacheConnection(const std::string& connectionString);

    sqlite3* Handle() const { return db_.get(); }
    void Exec(const char* sql);
    // Runs `body` in a write transaction (taken at once, so two copies never both read and
    // then write), rolled back when it throws. Inside another one it is a savepoint.
    void Transaction(const std::function<void()>& body);
    std::int64_t LastInsertId() const;

    // Throws the CacheError for an SQLite result code, with what was being done.
    [[noreturn]] void Fail(std::string_view what) const;

private:
    struct Close {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Close> db_;
    int depth_ = 0; // open transactions, the outermost included
};

} // namespace vek::session
