/*
 * Keeps one run's node names in tblNode and refills them from the host at start-up.
 * RefillNodeCache deletes the run's rows, asks the session for the system names and stores them.
 * Each database step catches its own CacheError, so a failed delete is shown but does not stop the
 * request. RefillNodeCacheBusy wraps that in the session's busy period, and ReadNodes gives the
 * stored names sorted by name without case.
 */
#include "client/session/cache/node_cache.h"

#include "client/session/logon/logon_messages.h"
#include "client/session/road/host_request.h"
#include "client/session/road/system_list_reply.h"
#include "common/text/text_utils.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <exception>

namespace vek::session {

void DeleteNodes(CacheConnection& db, std::int32_t appSessionId)
{
    CacheStatement remove(db, "DELETE FROM tblNode WHERE AppSessionId = :parmAppSessionId");
    remove.Bind(remove.ParameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    remove.Run();
}

void StoreNodes(CacheConnection& db, std::int32_t appSessionId,
                const std::vector<std::string>& names)
{
    // The key (Node, AppSessionId) refuses a repeated name; it is skipped, not fatal.
    CacheStatement insert(db, "INSERT OR IGNORE INTO tblNode (Node, AppSessionId) "
                              "VALUES (:parmNode, :parmAppSessionId)");
    // The run's id is bound once before the loop; each pass binds only the name.
    insert.Bind(insert.ParameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    for (const std::string& name : names) {
        // Empty names and names over kNodeNameMax are skipped, so an eleven-character name never
        // reaches the insert.
        if (name.empty() || name.size() > kNodeNameMax)
            continue;
        insert.Bind(insert.ParameterIndex(":parmNode"), name);
        insert.Run();
        // Readies the statement to run again for the next name.
        insert.Reset();
    }
}

std::vector<std::string> ReadNodes(CacheConnection& db, std::int32_t appSessionId)
{
    // By name without case, whatever order the host named them in.
    CacheStatement select(db, "SELECT Node FROM tblNode WHERE AppSessionId = "
                              ":parmAppSessionId ORDER BY Node COLLATE NOCASE");
    select.Bind(select.ParameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    std::vector<std::string> out;
    while (select.Step())
        out.push_back(select.Text(0));
    return out;
}

void RefillNodeCache(TVekSession& session, TdmVekCache& cache, std::int32_t appSessionId,
                     common::MessageService& messages)
{
    CacheConnection* db = cache.Connection();
    if (!db)
        return;
    const auto shown = [&](const CacheError& e) {
        messages.Show(kAdoExceptionCaption, e.what(), common::MessageIcon::Error,
                      common::MessageButtons::Ok);
    };
    try {
        DeleteNodes(*db, appSessionId);
    } catch (const CacheError& e) {
        shown(e);
    }
    const auto names = RequestSystemNames(session);
    // No reply ends the refill; after a delete that succeeded, this run is left with no node rows.
    if (!names)
        return;
    try {
        StoreNodes(*db, appSessionId, *names);
    } catch (const CacheError& e) {
        shown(e);
    }
}

void RefillNodeCacheBusy(TVekSession& session, TdmVekCache& cache, std::int32_t appSessionId,
                         common::MessageService& messages)
{
    session.Busy().BeginBusy();
    try {
        RefillNodeCache(session, cache, appSessionId, messages);
    } catch (const std::exception&) {
        // The start goes on with whatever the cache holds.
    }
    // Reached whether RefillNodeCache returns or throws a std::exception, so the busy period ends
    // either way.
    session.Busy().ClearBusy();
}

} // namespace vek::session
