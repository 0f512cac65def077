// One prepared SQLite statement, finalized when it goes out of scope, for the database layers
// of the suite (the settings store, the programs' caches). Each layer passes its own failure
// handler, which throws that layer's error with SQLite's text; values reach SQL only as bound
// parameters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vek::platform {

class SqliteStatement {
public:
    // Called with SQLite's result code and what failed ("query failed"); it must throw.
    using FailHandler = std::function<void(int rc, std::string_view what)>;

    // A statement that cannot be prepared fails with `prepareFailure` as what failed.
    SqliteStatement(sqlite3* db, const char* sql, FailHandler fail,
                    std::string_view prepareFailure = "query failed");

    SqliteStatement& Bind(int index, std::int64_t number);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);
    bool Step(); // true while a row is there; fails on an error
    void Run();  // steps to the end
    // Makes the statement ready to run again; its values stay bound until bound anew.
    void Reset();
    // The index of a named parameter (":name"), 0 when the statement has none of that name.
    int ParameterIndex(const char* name) const;
    std::int64_t Integer(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;

private:
    [[noreturn]] void Fail(int rc, std::string_view what) const;

    struct Finalize {
        void operator()(sqlite3_stmt* s) const;
    };
    FailHandler fail_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

} // namespace vek::platform
