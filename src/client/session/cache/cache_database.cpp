// The local cache database; see cache_database.h.
#include "client/session/cache/cache_database.h"

#include "platform/files/safe_path.h"
#include "platform/files/unique_fd.h"
#include "platform/sqlite/sqlite_uri.h"
#include "platform/text/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vek::session {
namespace {

// The tables with their keys. SQLite's index names are global, not per table, so each table's
// primary index is its primary key. AppSessionId starts at 1 and is never reused; texts compare
// without case, as names do everywhere in the suite; yes/no columns are never NULL.
constexpr const char* kAppSessionTable[] = {
    "CREATE TABLE tblAppSession (AppSessionId INTEGER PRIMARY KEY AUTOINCREMENT, "
    "AppSession TEXT NOT NULL COLLATE NOCASE, hWnd INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX idxSession ON tblAppSession (AppSession)",
};
constexpr const char* kNodeTable[] = {
    "CREATE TABLE tblNode (Node TEXT NOT NULL COLLATE NOCASE, AppSessionId INTEGER NOT NULL, "
    "PRIMARY KEY (Node, AppSessionId))",
};
constexpr const char* kUserAliasTable[] = {
    "CREATE TABLE tblUserAlias (AppSessionId INTEGER, Node TEXT COLLATE NOCASE, "
    "Admin INTEGER NOT NULL DEFAULT 0, Alias INTEGER NOT NULL DEFAULT 0, FSGroupId INTEGER, "
    "GroupId INTEGER, UserId INTEGER, Name TEXT)",
};

constexpr const char* kAppSessionTableName = "tblAppSession";
constexpr const char* kNodeTableName = "tblNode";
constexpr const char* kUserAliasTableName = "tblUserAlias";

void CreateTable(CacheConnection& db, std::span<const char* const> statements)
{
    // One table with its indexes or nothing, so a half-made table is never taken as done.
    db.Transaction([&] {
        for (const char* sql : statements)
            db.Exec(sql);
    });
}

// A shared data folder lets its group in; the file it holds does the same.
mode_t CacheFileMode(const std::filesystem::path& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && (st.st_mode & S_IWGRP))
        return 0660;
    return 0600;
}

// In a shared data folder others may put a file of their own, or a link, where the cache
// belongs: only a plain file of this user's is used.
void CheckCacheFile(const std::filesystem::path& path)
{
    const platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 && errno == ELOOP)
        throw CacheError("The cache database " + path.string() +
                         " is a link, which no cache is; it is not used.");
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0)
        throw CacheError("The cache database " + path.string() +
                         " cannot be opened: " + std::strerror(errno));
    if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid())
        throw CacheError("The cache database " + path.string() +
                         " belongs to another user; it is not used.");
}

} // namespace

TdmVekCache::TdmVekCache(std::function<std::filesystem::path()> dataFolder, std::string programName,
                         common::MessageService& messages)
    : dataFolder_(std::move(dataFolder)), programName_(std::move(programName)), messages_(messages)
{}

std::filesystem::path TdmVekCache::CacheDatabasePath() const
{
    const std::filesystem::path folder = dataFolder_ ? dataFolder_() : std::filesystem::path();
    if (folder.empty())
        return {};
    return platform::SafeChildPath(folder, platform::UpperCase(programName_) + ".mdb")
        .value_or(std::filesystem::path());
}

std::string TdmVekCache::CacheConnectionString(const std::filesystem::path& path)
{
    return platform::SqliteFileUri(path, "mode=rw");
}

bool TdmVekCache::Run(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const CacheError& e) {
        messages_.Show(kAdoExceptionCaption, e.what(), common::MessageIcon::Error,
                       common::MessageButtons::Ok);
        return false;
    }
}

bool TdmVekCache::CreateCacheDatabase()
{
    return Run([&] {
        const auto path = CacheDatabasePath();
        if (path.empty())
            throw CacheError("The cache database has no data folder to live in.");
        const mode_t mode = CacheFileMode(path.parent_path());
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::fchmod(fd, mode); // whatever the umask
            ::close(fd);
        } else if (errno != EEXIST) {
            throw CacheError("The cache database " + path.string() +
                             " cannot be created: " + std::strerror(errno));
        }
    });
}

bool TdmVekCache::OpenCacheDatabase()
{
    connection_.reset();
    if (!CreateCacheDatabase())
        return false;
    return Run([&] {
        CheckCacheFile(CacheDatabasePath());
        CacheConnection db(CacheConnectionString(CacheDatabasePath()));
        // A file that is not a database says so at its first read, here rather than later.
        CacheStatement(db, "SELECT count(*) FROM sqlite_master").Run();
        connection_.emplace(std::move(db));
    });
}

bool TdmVekCache::CreateTableOf(std::span<const char* const> statements)
{
    return Run([&] {
        if (!connection_)
            throw CacheError("The cache database is not open.");
        CreateTable(*connection_, statements);
    });
}

bool TdmVekCache::CreateAppSessionTable()
{
    return CreateTableOf(kAppSessionTable);
}

bool TdmVekCache::CreateNodeTable()
{
    return CreateTableOf(kNodeTable);
}

bool TdmVekCache::CreateUserAliasTable()
{
    return CreateTableOf(kUserAliasTable);
}

bool TdmVekCache::EnsureCacheTables()
{
    if (!connection_)
        return false;
    return Run([&] {
        auto& db = *connection_;
        // Under the write lock, so two copies starting together do not both create a table.
        db.Transaction([&] {
            std::vector<std::string> names;
            CacheStatement list(db, "SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
            while (list.Step())
                names.push_back(list.Text(0));
            const auto missing = [&](std::string_view table) {
                for (const auto& name : names)
                    if (platform::SameText(name, table))
                        return false;
                return true;
            };
            if (missing(kAppSessionTableName))
                CreateTable(db, kAppSessionTable);
            if (missing(kNodeTableName))
                CreateTable(db, kNodeTable);
            if (missing(kUserAliasTableName))
                CreateTable(db, kUserAliasTable);
        });
    });
}

} // namespace vek::session
