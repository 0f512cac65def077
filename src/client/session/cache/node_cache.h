// The running session's cached node list (tblNode): replaced at every start by the systems the
// home node names in message 6002, so the wizard and the trees read them without asking again.
#pragma once

#include "client/session/cache/cache_database.h"
#include "client/session/logon/vek_session.h"
#include "common/window/busy_control.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vek::session {

// The longest node name a tblNode row keeps ("\" and up to nine characters).
inline constexpr std::size_t kNodeNameMax = 10;

// Deletes this run's rows.
void DeleteNodes(CacheConnection& db, std::int32_t appSessionId);

// Replaces this run's rows by `names` in reply order. A name that is too long or repeats an
// earlier one is skipped, so one odd name never costs the names after it.
void StoreNodes(CacheConnection& db, std::int32_t appSessionId,
                const std::vector<std::string>& names);

// This run's rows in the order they were stored.
std::vector<std::string> ReadNodes(CacheConnection& db, std::int32_t appSessionId);

// Sends 6002 to the home node and stores its systems for `appSessionId`; a database error is
// shown as "ADO Exception". Does nothing without an open cache.
void RefillNodeCache(TVekSession& session, TdmVekCache& cache, std::int32_t appSessionId,
                     common::MessageService& messages);
// RefillNodeCache inside a busy period; whatever it lets out is swallowed.
void RefillNodeCacheBusy(TVekSession& session, TdmVekCache& cache, std::int32_t appSessionId,
                         common::MessageService& messages);

} // namespace vek::session
