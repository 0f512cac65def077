// korvane's local cache database: one SQLite file per program and data folder that keeps what
// was fetched from the hosts (nodes, users and aliases of a session) and which session each
// running copy uses. The connection is opened once at start-up and stays open; every failure
// is shown in an "ADO Exception" box and the program goes on without a cache.
#pragma once

#include "client/session/cache/cache_db.h"
#include "common/window/message_service.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace vek::session {

inline constexpr const char* kAdoExceptionCaption = "ADO Exception";

class TdmVekCache {
public:
    // `dataFolder` gives the current data folder, asked at every use because it follows the
    // session; `programName` is the executable's name without extension.
    TdmVekCache(std::function<std::filesystem::path()> dataFolder, std::string programName,
                common::MessageService& messages);

    // "<current data folder>/<PROGRAM NAME>.mdb" (KORVANE.mdb); empty while no data folder is
    // known.
    std::filesystem::path CacheDatabasePath() const;
    // What opens the database at `path`: an SQLite URI that never creates the file.
    static std::string CacheConnectionString(const std::filesystem::path& path);

    // Creates the file when it is missing: empty (an empty SQLite database), for the user alone
    // in a private data folder and for the folder's group too in a shared one.
    bool CreateCacheDatabase();
    // CreateCacheDatabase, then the connection. Nothing is opened when the file could not be
    // made (its box has said why).
    bool OpenCacheDatabase();
    bool IsOpen() const { return connection_.has_value(); }
    // The open connection, for the features that read and write the cached tables.
    CacheConnection* Connection() { return connection_ ? &*connection_ : nullptr; }

    // Each creates one table with its keys; false after showing the error.
    bool CreateAppSessionTable();
    bool CreateNodeTable();
    bool CreateUserAliasTable();
    // Creates those of the three tables that are missing, in that order (names compared without
    // case, SQLite's own tables left out). Does nothing when the database is not open: that
    // failure has been shown already.
    bool EnsureCacheTables();

private:
    bool Run(const std::function<void()>& work);
    bool CreateTableOf(std::span<const char* const> statements);

    std::function<std::filesystem::path()> dataFolder_;
    std::string programName_;
    common::MessageService& messages_;
    std::optional<CacheConnection> connection_;
};

} // namespace vek::session
