// The loaders of the user-side lists: a list comes from the cache table when the table holds its
// rows, else page by page from the host, and a host load that ended well is kept in the table
// for the next browse. Nothing here knows the tree; its nodes make their children from what a
// loader returns.
#pragma once

#include "client/nsk/users/browse_options.h"
#include "client/nsk/users/user_alias_table.h"
#include "client/nsk/users/user_host.h"

#include <string>
#include <vector>

namespace vek::nsk {

struct TUserListLoad {
    std::vector<TUserEntry> children; // the entries that make children, sorted by name
    bool fromCache = false;           // served from the table, no request sent
    bool complete = false;            // every page arrived (or the table served it)
};

// Loads one list. With `refresh` the list's rows are deleted first. A page that fails (its box
// shown) or arrives after Cancel ends the paging and is discarded; the rows of such a load are
// not kept, so the next browse asks the host again. The Cancel has then done its work and is
// cleared. Without a database (`db` null) every load asks the host.
TUserListLoad LoadUserList(const TUserListScope& scope, bool refresh, session::CacheConnection* db,
                           UserHost& host, TNskBrowseOptions& options);

// Whether an entry received for `scope` becomes a child there.
bool MakesChild(const TUserListScope& scope, const TUserEntry& entry);

// The systems of the session: from tblNode, else from message 6002 (trimmed, upper-cased), only
// `nodeFilter` when it is set, sorted. A refresh replaces the session's rows with the 6002
// answer, so the other windows that read them keep their systems.
std::vector<std::string> LoadUserSystems(bool refresh, session::CacheConnection* db,
                                         std::int32_t appSessionId, UserHost& host,
                                         const std::string& nodeFilter);

// Ascending by name, ordinal and case-sensitive; equal names keep their order.
void SortEntries(std::vector<TUserEntry>& entries);

} // namespace vek::nsk
