/*
 * Builds the user-side lists and the list of systems, each from the session cache when it holds
 * rows and otherwise from the host. LoadUserList maps the list class to a message kind and drives
 * TUserListPaging one request at a time through the UserHost. Every received entry is kept for the
 * cache, only those MakesChild accepts become children, and SortEntries orders them.
 * LoadUserSystems reads the session's nodes or asks the host for system names, then filters and
 * sorts them. A cache error stops a load only when the cached query itself throws.
 */
#include "client/nsk/users/user_list_loader.h"

#include "client/session/cache/node_cache.h"
#include "client/session/logon/logon_messages.h"
#include "client/session/road/system_list_reply.h"
#include "platform/text/text.h"

#include <algorithm>

namespace vek::nsk {

namespace {

// Users and file-sharing groups are both listed with the group message 51, and a user group's
// members with 56 as a user group. Every other class, FSUsers and FSAliases among them, uses 56
// for a file-sharing group.
TUserListKind KindOf(TUserListClass list)
{
    switch (list) {
    case TUserListClass::Aliases:
        return TUserListKind::Aliases;
    case TUserListClass::Users:
    case TUserListClass::FileShare:
        return TUserListKind::Groups;
    case TUserListClass::UserGroup:
        return TUserListKind::UserGroupMembers;
    default:
        return TUserListKind::FSGroupMembers;
    }
}

// An unset filter lets every group through; a set one passes only its exact number, so a filter of
// 5 keeps group 5 and drops group 6.
bool InFilter(const TUserListScope& scope, std::uint16_t group)
{
    return !scope.groupFilter || *scope.groupFilter == group;
}

} // namespace

// The aliases list keeps what the group filter allows, and the users list also drops names that
// IsValidGuardianName rejects. A file-sharing group list keeps everything. FSUsers and FSAliases
// read the same member answer and keep only the non-aliases or only the aliases. A class not named
// here makes no child.
bool MakesChild(const TUserListScope& scope, const TUserEntry& entry)
{
    switch (scope.list) {
    case TUserListClass::Aliases:
        return InFilter(scope, entry.group);
    case TUserListClass::Users:
        return IsValidGuardianName(entry.group, entry.name) && InFilter(scope, entry.group);
    case TUserListClass::FileShare:
        return true;
    case TUserListClass::UserGroup:
    case TUserListClass::FSUsers:
        return !entry.alias;
    case TUserListClass::FSAliases:
        return entry.alias;
    }
    return false;
}

void SortEntries(std::vector<TUserEntry>& entries)
{
    // std::string compares byte by byte and is case-sensitive; stable_sort keeps equal names in
    // the order they arrived.
    const auto byName = [](const TUserEntry& a, const TUserEntry& b) { return a.name < b.name; };
    // A host lists by name already, most of the time.
    if (!std::is_sorted(entries.begin(), entries.end(), byName))
        std::stable_sort(entries.begin(), entries.end(), byName);
}

TUserListLoad LoadUserList(const TUserListScope& scope, bool refresh, session::CacheConnection* db,
                           UserHost& host, TNskBrowseOptions& options)
{
    // No children, not from the cache and not complete: this is also the result when the cache
    // query throws.
    TUserListLoad load;
    if (db && refresh) {
        try {
            // A refresh empties the list's rows so that the query below finds none and the host is
            // asked. A delete that throws leaves the old rows, which then serve this load.
            DeleteListRows(*db, scope);
        } catch (const session::CacheError&) {
            // The host is asked anyway.
        }
    }
    if (db) {
        try {
            std::vector<TUserEntry> rows = QueryListRows(*db, scope);
            // An empty result is not taken as an answer; the host is asked instead.
            if (!rows.empty()) {
                // Rows of the alias lists are aliases whatever their column says.
                if (scope.list == TUserListClass::Aliases ||
                    scope.list == TUserListClass::FSAliases)
                    for (TUserEntry& row : rows)
                        row.alias = true;
                // Already in order: the query sorts by name, byte by byte as SortEntries does.
                load.children = std::move(rows);
                load.fromCache = true;
                load.complete = true;
                return load;
            }
        } catch (const session::CacheError&) {
            // A query that throws ends the load empty and incomplete, without asking the host.
            return load;
        }
    }

    // A Cancel pressed before this load belongs to a load that has ended.
    options.CancelRequested = false;
    // The group number is sent only by member lists, and the caption is used only for a user
    // group's first key.
    TUserListPaging paging(KindOf(scope.list), scope.group, scope.caption);
    std::vector<TUserEntry> received;
    bool failed = false;
    while (paging.More()) {
        // The buffer is sized for a full page and receives the reply in place.
        std::vector<std::uint8_t> buffer = paging.Request();
        // A page comes at its full size, whatever its count.
        const NskReply reply = Request(host, buffer, paging.Layout().code, scope.node,
                                       paging.Layout().requestSize, paging.Layout().ReplySize());
        // Pump runs pending UI events, which is where a Cancel can be set. Because it is checked
        // right after, the page just received is dropped when Cancel arrived during its request.
        host.Pump();
        if (!reply.ok || options.CancelRequested) {
            failed = true;
            break;
        }
        std::vector<TUserEntry> page =
            paging.Accept(std::span<const std::uint8_t>(buffer).first(reply.received));
        if (paging.Cut()) {
            ShowCutPage(host.Messages());
            failed = true;
            break;
        }
        // Children get only the accepted entries, while the cache rows get every entry of the
        // page.
        for (TUserEntry& entry : page) {
            if (MakesChild(scope, entry))
                load.children.push_back(entry);
            received.push_back(std::move(entry));
        }
    }
    // Cleared again so that a Cancel that ended this load does not end the next one.
    options.CancelRequested = false;
    // Children from the pages before a failure stay in the result; complete is false so the caller
    // knows the list is partial.
    load.complete = !failed;
    // Only a full list is written, so a partial one is never served from the cache.
    if (db && load.complete) {
        try {
            AppendListRows(*db, scope, received);
        } catch (const session::CacheError&) {
            // The list is shown; the next browse asks the host again.
        }
    }
    SortEntries(load.children);
    return load;
}

std::vector<std::string> LoadUserSystems(bool refresh, session::CacheConnection* db,
                                         std::int32_t appSessionId, UserHost& host,
                                         const std::string& nodeFilter)
{
    std::vector<std::string> names;
    // Without a refresh, the session's stored nodes come first; a read error counts as no nodes.
    if (db && !refresh) {
        try {
            names = session::ReadNodes(*db, appSessionId);
        } catch (const session::CacheError&) {
            names.clear();
        }
    }
    // Reached on refresh, without a database, or when the table holds no systems for the session.
    if (names.empty()) {
        const auto listed = session::RequestSystemNames(
            [&host](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
                const NskReply reply =
                    Request(host, buffer, session::kMsgNetworkSystems, "", session::kHostHeaderSize,
                            session::kSystemListNamesAt);
                return reply.ok ? std::optional<std::size_t>(reply.received) : std::nullopt;
            },
            [&host] { ShowCutPage(host.Messages()); });
        // Without an answer, names stays empty and so does the result.
        if (listed) {
            for (const std::string& name : *listed)
                names.push_back(platform::UpperCase(platform::TrimView(name)));
            // The host's answer is stored only on refresh. Without a refresh, an empty table stays
            // empty and the host is asked again next time.
            if (db && refresh) {
                try {
                    db->Transaction([&] {
                        session::DeleteNodes(*db, appSessionId);
                        session::StoreNodes(*db, appSessionId, names);
                    });
                } catch (const session::CacheError&) {
                    // The systems are shown all the same.
                }
            }
        }
    }
    std::vector<std::string> out;
    // The filter is compared exactly, case included, with the names as stored or upper-cased.
    for (std::string& name : names)
        if (nodeFilter.empty() || name == nodeFilter)
            out.push_back(std::move(name));
    // The result is in std::string order, byte by byte.
    std::stable_sort(out.begin(), out.end());
    return out;
}

} // namespace vek::nsk
