// Inside the settings store; see registry_db.h.
#include "platform/registry/registry_db.h"

#include "platform/files/private_folder.h"
#include "platform/sqlite/sqlite_transaction.h"
#include "platform/sqlite/sqlite_uri.h"
#include "platform/sqlite/sqlite_wal.h"
#include "platform/text/case_fold.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::platform::detail {
namespace {

// Marks a file as ours in the SQLite header ("VEKR"), so another program's database is refused.
constexpr std::int64_t kApplicationId = 0x56454B52;
constexpr std::int64_t kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;
constexpr int kBusyRetries = 5;
constexpr KeyId kRootId = 1;

// Keys form a tree under the root row; deleting a key cascades to its subkeys and values.
// NOCASE folds ASCII letters only; lookups compare the fuller way (see RegistryDb::FindChild),
// and what NOCASE calls equal they do too. Values keep their creation order in their rowid: an
// update keeps the row, a new row gets a larger id.
constexpr const char* kSchema = R"(
CREATE TABLE keys (
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    UNIQUE (parent, name)
);
INSERT INTO keys (id, parent, name) VALUES (1, NULL, '');
CREATE TABLE vals (
    id INTEGER PRIMARY KEY,
    key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    UNIQUE (key, name)
);
PRAGMA application_id = 1447381842;
PRAGMA user_version = 1;
)";
static_assert(kApplicationId == 1447381842 && kSchemaVersion == 1, "keep kSchema in step");

// vek_fold(text): the text with its letter case folded, as names compare.
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* text = sqlite3_value_text(args[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    try {
        const std::string folded =
            FoldCase(std::string_view(reinterpret_cast<const char*>(text),
                                      static_cast<std::size_t>(sqlite3_value_bytes(args[0]))));
        sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()),
                            SQLITE_TRANSIENT);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void CreateFolder(const std::filesystem::path& folder)
{
    std::string why;
    if (!folder.empty() && !MakeFolders(folder, 0700, &why))
        throw RegistryError(RegistryErrc::Failed,
                            "settings store folder cannot be created: " + why);
}

} // namespace

Stmt::Stmt(RegistryDb& db, const char* sql)
    : SqliteStatement(
          db.Handle(), sql, [&db](int rc, std::string_view what) { db.Fail(rc, what); },
          "cannot be read")
{}

RegistryDb::RegistryDb(std::filesystem::path file, RegistryAccess access)
    : file_(std::move(file)), readOnly_(access == RegistryAccess::ReadOnly)
{
    if (readOnly_) {
        struct stat st {};
        if (::stat(file_.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return; // no file: an empty store
            Fail(RegistryErrc::BadFile, std::string("cannot be read: ") + std::strerror(errno));
        }
        OpenHandle(SQLITE_OPEN_READONLY, false);
        // A store in WAL mode needs a shared-memory file beside it. Where the folder is not ours
        // to write (a machine-wide store under /etc) it cannot be made, so the file is read as
        // it stands instead.
        const int rc = sqlite3_exec(Handle(), "PRAGMA schema_version", nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY)
            OpenHandle(SQLITE_OPEN_READONLY, true);
    } else {
        CreateFolder(file_.parent_path());
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600); // whatever the umask
            ::close(fd);
        } else if (errno != EEXIST) {
            Fail(RegistryErrc::Failed, std::string("cannot be created: ") + std::strerror(errno));
        }
        OpenHandle(SQLITE_OPEN_READWRITE, false);
    }
    CheckAndPrepare();
}

void RegistryDb::OpenHandle(int flags, bool immutable)
{
    sqlite3* raw = nullptr;
    std::string name = file_.string();
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        Fail(RegistryErrc::BadFile, "is not a regular file");
    if (immutable) {
        name = SqliteFileUri(file_, "immutable=1");
        flags |= SQLITE_OPEN_URI;
    }
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK)
        Fail(RegistryErrc::BadFile, std::string("cannot be opened (") + sqlite3_errstr(rc) + ")");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (const int created =
            sqlite3_create_function_v2(raw, "vek_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, FoldFunction, nullptr, nullptr, nullptr);
        created != SQLITE_OK)
        Fail(created, "cannot be opened");
}

void RegistryDb::CheckAndPrepare()
{
    const int state = ReadSchemaState();
    if (state > 0) {
        Stmt check(*this, "PRAGMA quick_check");
        if (check.Step() && check.Text(0) != "ok")
            Fail(RegistryErrc::BadFile, "is damaged: " + check.Text(0));
    }
    if (readOnly_) {
        if (state == 0)
            db_.reset(); // an empty file: an empty store
        return;
    }
    if (const int rc =
            EnableWal(Handle(), CurrentClock(), std::chrono::milliseconds(kBusyTimeoutMs));
        rc != SQLITE_OK)
        Fail(rc, "cannot be written");
    Exec("PRAGMA synchronous = NORMAL");
    Exec("PRAGMA foreign_keys = ON");
    if (state == 0) {
        // Another process may be creating the same new file; the write lock settles who does.
        Transaction([&] {
            if (ReadSchemaState() == 0)
                Exec(kSchema);
        });
    }
}

// 0: an empty database (a new file); 1: a store of ours; anything else is refused.
int RegistryDb::ReadSchemaState()
{
    Stmt id(*this, "PRAGMA application_id");
    Stmt version(*this, "PRAGMA user_version");
    Stmt objects(*this, "SELECT count(*) FROM sqlite_master");
    if (!id.Step() || !version.Step() || !objects.Step())
        Fail(RegistryErrc::BadFile, "cannot be read");
    if (id.Integer(0) == 0 && version.Integer(0) == 0 && objects.Integer(0) == 0)
        return 0;
    if (id.Integer(0) == kApplicationId && version.Integer(0) == kSchemaVersion)
        return 1;
    if (id.Integer(0) == kApplicationId)
        Fail(RegistryErrc::BadFile, "has settings schema version " +
                                        std::to_string(version.Integer(0)) +
                                        ", this program reads " + std::to_string(kSchemaVersion));
    Fail(RegistryErrc::BadFile, "is not a settings store of this suite");
}

void RegistryDb::Fail(int rc, std::string_view what) const
{
    RegistryErrc code = RegistryErrc::Failed;
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        code = RegistryErrc::BadFile;
        break;
    case SQLITE_READONLY:
        code = RegistryErrc::ReadOnly;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        code = RegistryErrc::Busy;
        break;
    default:
        break;
    }
    const char* detail = db_ && sqlite3_extended_errcode(db_.get()) == rc
                             ? sqlite3_errmsg(db_.get())
                             : sqlite3_errstr(rc);
    Fail(code, std::string(what) + " (" + detail + ")");
}

void RegistryDb::Fail(RegistryErrc code, std::string_view what) const
{
    throw RegistryError(code, "settings store " + file_.string() + " " + std::string(what));
}

void RegistryDb::RequireWritable() const
{
    if (readOnly_)
        Fail(RegistryErrc::ReadOnly, "is open for reading only");
}

void RegistryDb::Exec(const char* sql)
{
    if (const int rc = sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        Fail(rc, "cannot be written");
}

// SQLite waits out a lock held by another process for the busy time-out; when the lock is still
// held after that (a long transaction, a checkpoint, recovery after a crash), try again.
void RegistryDb::ExecRetrying(const char* sql)
{
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kBusyRetries; ++attempt) {
        rc = sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_BUSY)
            break;
    }
    if (rc != SQLITE_OK)
        Fail(rc, "cannot be written");
}

std::optional<KeyId> RegistryDb::FindChild(KeyId parent, std::string_view name)
{
    Stmt s(*this,
           "SELECT id FROM keys WHERE parent = ? AND vek_fold(name) = ? ORDER BY id LIMIT 1");
    s.Bind(1, parent).Bind(2, FoldCase(name));
    if (!s.Step())
        return std::nullopt;
    return s.Integer(0);
}

std::optional<std::int64_t> RegistryDb::FindValueRow(KeyId key, std::string_view name)
{
    Stmt s(*this, "SELECT id FROM vals WHERE key = ? AND vek_fold(name) = ? ORDER BY id LIMIT 1");
    s.Bind(1, key).Bind(2, FoldCase(name));
    if (!s.Step())
        return std::nullopt;
    return s.Integer(0);
}

std::optional<KeyId> RegistryDb::Find(const KeyPath& path)
{
    if (!db_)
        return std::nullopt;
    KeyId id = kRootId;
    for (const auto& name : path) {
        const auto child = FindChild(id, name);
        if (!child)
            return std::nullopt;
        id = *child;
    }
    return id;
}

KeyId RegistryDb::Need(const KeyPath& path)
{
    if (const auto id = Find(path))
        return *id;
    throw RegistryError(RegistryErrc::NotFound, "key \"" + JoinKeyPath(path) +
                                                    "\" does not exist in settings store " +
                                                    file_.string());
}

KeyId RegistryDb::Ensure(const KeyPath& path)
{
    RequireWritable();
    KeyId id = kRootId;
    for (const auto& name : path) {
        if (const auto child = FindChild(id, name)) {
            id = *child;
            continue;
        }
        Stmt insert(*this, "INSERT INTO keys (parent, name) VALUES (?, ?)");
        insert.Bind(1, id).Bind(2, name).Run();
        id = sqlite3_last_insert_rowid(Handle());
    }
    return id;
}

void RegistryDb::Transaction(const std::function<void()>& body)
{
    RequireWritable();
    RunSqliteTransaction(
        Handle(), depth_, [this](const char* sql) { Exec(sql); },
        [this](const char* sql) { ExecRetrying(sql); }, body);
}

} // namespace vek::platform::detail
