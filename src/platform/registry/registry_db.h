// Inside the settings store: the SQLite handle and statements with RAII, the file checks at
// open, transactions with retry on a busy file, and key lookups by path.
#pragma once

#include "platform/registry/registry_path.h"
#include "platform/registry/registry_store.h"
#include "platform/sqlite/sqlite_statement.h"

#include <sqlite3.h>

namespace vek::platform::detail {

class RegistryDb;

// One prepared statement whose failures are the store's RegistryErrors.
class Stmt : public SqliteStatement {
public:
    Stmt(RegistryDb& db, const char* sql);
};

class RegistryDb {
public:
    RegistryDb(std::filesystem::path file, RegistryAccess access);

    const std::filesystem::path& File() const { return file_; }
    bool ReadOnly() const { return readOnly_; }
    sqlite3* Handle() const { return db_.get(); }

    // Throws the RegistryError for an SQLite result code, naming the file and `what`.
    [[noreturn]] void Fail(int rc, std::string_view what) const;
    [[noreturn]] void Fail(RegistryErrc code, std::string_view what) const;
    void RequireWritable() const;

    // Names compare by Unicode simple case folding, through the SQL function vek_fold that
    // every connection registers. The columns keep their ASCII-only NOCASE rule, which files of
    // older versions were made with and which still holds (names equal under it are equal under
    // folding too), so no store needs rebuilding. Where an older store holds two names that only
    // folding makes equal, the one made first is found.
    std::optional<KeyId> FindChild(KeyId parent, std::string_view name);
    std::optional<std::int64_t> FindValueRow(KeyId key, std::string_view name);

    std::optional<KeyId> Find(const KeyPath& path);
    KeyId Need(const KeyPath& path);   // NotFound when missing
    KeyId Ensure(const KeyPath& path); // creates what is missing; call inside a transaction
    void Transaction(const std::function<void()>& body);

private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    void OpenHandle(int flags, bool immutable);
    void Exec(const char* sql);
    void ExecRetrying(const char* sql);
    void CheckAndPrepare();
    int ReadSchemaState();

    std::filesystem::path file_;
    bool readOnly_;
    std::unique_ptr<sqlite3, Close> db_; // empty for a read-only store whose file is absent
    int depth_ = 0;                      // open transactions, the outermost included
};

} // namespace vek::platform::detail
