/*
 * Keeps each application session's list of host nodes in the cache's tblNode table.
 * RefillNodeCache clears the session's rows, asks the host for its system list with request 6002,
 * parses the reply with NodesOfReply and stores the names. ReadNodes gives them back. A cache
 * error is shown in a box and does not stop the refill. RefillNodeCacheBusy wraps the whole refill
 * in the session's busy state.
 */
#include "client/korvane/node_cache.h"

#include "client/session/logon/logon_messages.h"
#include "client/session/road/host_request.h"
#include "common/text/text_utils.h"
#include "platform/byte_order.h"

#include <algorithm>
#include <exception>

namespace vek::korvane {

void DeleteNodes(session::CacheConnection& db, std::int32_t appSessionId)
{
    session::CacheStatement remove(db,
                                   "DELETE FROM tblNode WHERE AppSessionId = :parmAppSessionId");
    remove.bind(remove.parameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    remove.run();
}

void StoreNodes(session::CacheConnection& db, std::int32_t appSessionId,
                const std::vector<std::string>& names)
{
    // The key (Node, AppSessionId) refuses a repeated name; it is skipped, not fatal.
    session::CacheStatement insert(db, "INSERT OR IGNORE INTO tblNode (Node, AppSessionId) "
                                       "VALUES (:parmNode, :parmAppSessionId)");
    // The session id is bound once; reset keeps that binding while each name is bound anew.
    insert.bind(insert.parameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    for (const std::string& name : names) {
        // Empty names and names longer than kNodeNameMax are skipped silently.
        if (name.empty() || name.size() > kNodeNameMax)
            continue;
        insert.bind(insert.parameterIndex(":parmNode"), name);
        insert.run();
        // Without the reset, the statement could not run again for the next name.
        insert.reset();
    }
}

std::vector<std::string> ReadNodes(session::CacheConnection& db, std::int32_t appSessionId)
{
    // By name without case, whatever order the host named them in.
    session::CacheStatement select(db, "SELECT Node FROM tblNode WHERE AppSessionId = "
                                       ":parmAppSessionId ORDER BY Node COLLATE NOCASE");
    select.bind(select.parameterIndex(":parmAppSessionId"), std::int64_t{appSessionId});
    std::vector<std::string> out;
    while (select.step())
        out.push_back(select.text(0));
    return out;
}

std::vector<std::string> NodesOfReply(std::span<const std::uint8_t> reply)
{
    if (reply.size() < sizeof(session::TSystemListHead))
        return {};
    // The name count is read big-endian at kHostHeaderSize; a count of zero gives no names without
    // reading further.
    const std::uint16_t count = platform::GetBe16(reply, session::kHostHeaderSize);
    if (count == 0)
        return {};
    const auto names = std::span(reinterpret_cast<const char*>(reply.data()), reply.size())
                           .subspan(sizeof(session::TSystemListHead));
    // The names start right after TSystemListHead and are read no further than kSystemsNamesSize
    // bytes or the end of the reply, whichever is smaller.
    const int bound = static_cast<int>(std::min(names.size(), session::kSystemsNamesSize));
    return common::MultiSzToStrings(names, count - 1, bound);
}

void RefillNodeCache(session::TVekSession& session, session::TdmVekCache& cache,
                     std::int32_t appSessionId, common::MessageService& messages)
{
    session::CacheConnection* db = cache.Connection();
    if (!db)
        return;
    const auto shown = [&](const session::CacheError& e) {
        messages.Show(session::kAdoExceptionCaption, e.what(), common::MessageIcon::Error,
                      common::MessageButtons::Ok);
    };
    try {
        // A failed delete is shown, but the host is still asked; StoreNodes then adds to the rows
        // that remain.
        DeleteNodes(*db, appSessionId);
    } catch (const session::CacheError& e) {
        shown(e);
    }
    std::vector<std::uint8_t> buffer(session::kSystemsReplySize, 0);
    // When the request fails, the session's rows stay cleared, so ReadNodes returns nothing until
    // the next refill.
    if (!session::SendHostRequest(buffer, session, 6002, "", buffer.size(),
                                  session::kHostHeaderSize))
        return;
    try {
        StoreNodes(*db, appSessionId, NodesOfReply(buffer));
    } catch (const session::CacheError& e) {
        shown(e);
    }
}

void RefillNodeCacheBusy(session::TVekSession& session, session::TdmVekCache& cache,
                         std::int32_t appSessionId, common::MessageService& messages)
{
    session.Busy().BeginBusy();
    try {
        RefillNodeCache(session, cache, appSessionId, messages);
    } catch (const std::exception&) {
        // The start goes on with whatever the cache holds.
    }
    // Reached when the refill returns or throws a std::exception.
    session.Busy().ClearBusy();
}

} // namespace vek::korvane
