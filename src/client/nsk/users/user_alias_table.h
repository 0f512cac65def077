// The user side's rows in the cache database (tblUserAlias): what a list loaded from the host
// held, per session and system, so that the next browse, in this run or a later one of the same
// session, is served from the table. Every statement is a constant text; values reach it only
// as bound parameters.
#pragma once

#include "client/nsk/users/user_messages.h"
#include "client/session/cache/cache_db.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek::nsk {

// The lists of the user-side tree, by the node that shows them.
enum class TUserListClass {
    Aliases,   // a system's aliases (37)
    Users,     // a system's administrative user groups (51)
    FileShare, // a system's groups as file-sharing groups (51, the same rows)
    UserGroup, // a user group's members, aliases left out (56)
    FSAliases, // a file-sharing group's aliases (56)
    FSUsers,   // a file-sharing group's users (56)
};

// Which rows a list reads and writes.
struct TUserListScope {
    TUserListClass list = TUserListClass::Aliases;
    std::int64_t appSessionId = 0;
    std::string node;                         // the system, \SYS
    std::uint32_t group = 0;                  // the user group or file-sharing group listed
    std::string caption;                      // that group's name (a user group's first key)
    std::optional<std::uint16_t> groupFilter; // the browse options' group filter
};

// Removes the list's rows.
void DeleteListRows(session::CacheConnection& db, const TUserListScope& scope);
// The list's rows, narrowed as the list shows them, ordered by name.
std::vector<TUserEntry> QueryListRows(session::CacheConnection& db, const TUserListScope& scope);
// Appends the rows of the entries a host load received, in one transaction. The alias entries
// of a user group's members get no row: they would be taken for the system's aliases.
void AppendListRows(session::CacheConnection& db, const TUserListScope& scope,
                    const std::vector<TUserEntry>& received);

} // namespace vek::nsk
