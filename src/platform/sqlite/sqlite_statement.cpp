// Prepared SQLite statements; see sqlite_statement.h.
#include "platform/sqlite/sqlite_statement.h"

#include <sqlite3.h>
#include <stdexcept>

namespace vek::platform {

// Runs when stmt_ is destroyed or reset. Finalizing a null statement is a no-op in SQLite.
void SqliteStatement::Finalize::operator()(sqlite3_stmt* s) const
{
    sqlite3_finalize(s);
}

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql, FailHandler fail,
                                 std::string_view prepareFailure)
    : fail_(std::move(fail))
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // The handle is owned before rc is checked. Since stmt_ is already constructed when Fail
    // throws from the constructor, its destructor still finalizes whatever prepare produced. fail_
    // is declared before stmt_, so it is set by then.
    stmt_.reset(raw);
    if (rc != SQLITE_OK)
        this->Fail(rc, prepareFailure);
}

// Declared [[noreturn]]. Every Bind and Step error path relies on this, so none of them goes on
// after a failure.
void SqliteStatement::Fail(int rc, std::string_view what) const
{
    fail_(rc, what);
    // A handler that returns is a programming error; the statement must not go on regardless.
    throw std::logic_error("SQLite failure handler returned: " + std::string(what));
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number)
{
    // Parameter indices start at 1. An index the statement lacks makes SQLite report an error,
    // which goes to Fail.
    if (const int rc = sqlite3_bind_int64(stmt_.get(), index, number); rc != SQLITE_OK)
        Fail(rc, "query failed");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text)
{
    // A null pointer would bind SQL NULL, so an empty text still gets a real address.
    const int rc = sqlite3_bind_text64(stmt_.get(), index, text.empty() ? "" : text.data(),
                                       text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        Fail(rc, "query failed");
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes)
{
    // As with text, a null pointer would bind SQL NULL, so an empty span binds this byte's address
    // with length 0, giving a zero-length blob. SQLITE_TRANSIENT makes SQLite copy the bytes, so
    // the caller's buffer may go away after the call.
    static const std::uint8_t none = 0;
    const int rc = sqlite3_bind_blob64(stmt_.get(), index, bytes.empty() ? &none : bytes.data(),
                                       bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        Fail(rc, "query failed");
    return *this;
}

// Returns true for a row and false at the end. Any other code throws through Fail, so false always
// means the statement ran to completion.
bool SqliteStatement::Step()
{
    const int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Fail(rc, "query failed");
    return false;
}

// Discards any rows; suited to statements whose effect, not output, is wanted.
void SqliteStatement::Run()
{
    while (Step()) {
    }
}

void SqliteStatement::Reset()
{
    // The result of the last step was already reported by step().
    sqlite3_reset(stmt_.get());
}

int SqliteStatement::ParameterIndex(const char* name) const
{
    return sqlite3_bind_parameter_index(stmt_.get(), name);
}

std::int64_t SqliteStatement::Integer(int column) const
{
    return sqlite3_column_int64(stmt_.get(), column);
}

// The text is fetched before the byte count, the order SQLite requires for the count to match the
// returned UTF-8. A NULL column yields an empty string, and Blob below treats NULL and empty blobs
// the same way.
std::string SqliteStatement::Text(int column) const
{
    const auto* p = sqlite3_column_text(stmt_.get(), column);
    const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column));
    return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
}

std::vector<std::uint8_t> SqliteStatement::Blob(int column) const
{
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_.get(), column));
    const auto n = static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), column));
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

} // namespace vek::platform
