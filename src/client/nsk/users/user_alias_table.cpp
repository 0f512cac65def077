#include "client/nsk/users/user_alias_table.h"

namespace vek::nsk {

namespace {

// The rows of each list: parameters 1 session, 2 node, 3 this group.
const char* RowsOf(TUserListClass list)
{
    switch (list) {
    case TUserListClass::Aliases:
        return "AppSessionId = ?1 AND Node = ?2 AND FSGroupId IS NULL AND Alias = 1";
    case TUserListClass::Users:
    case TUserListClass::FileShare:
        return "AppSessionId = ?1 AND Node = ?2 AND FSGroupId IS NULL AND UserId IS NULL";
    case TUserListClass::UserGroup:
        return "AppSessionId = ?1 AND Node = ?2 AND FSGroupId IS NULL AND Alias = 0 "
               "AND GroupId = ?3 AND UserId IS NOT NULL";
    case TUserListClass::FSAliases:
    case TUserListClass::FSUsers:
        return "AppSessionId = ?1 AND Node = ?2 AND FSGroupId = ?3";
    }
    return "0";
}

// How the cache query narrows them: parameter 4 whether a group filter is set, 5 the filter.
const char* NarrowingOf(TUserListClass list)
{
    switch (list) {
    case TUserListClass::Aliases:
        return " AND (?4 = 0 OR GroupId = ?5)";
    case TUserListClass::Users:
        return " AND Admin = 1 AND (?4 = 0 OR GroupId = ?5)";
    case TUserListClass::FSAliases:
        return " AND Alias = 1";
    case TUserListClass::FSUsers:
        return " AND Alias = 0";
    default:
        return "";
    }
}

// Every statement names each of its parameters (a list that does not need one compares it
// with itself), so one binding serves every list.
void BindScope(session::CacheStatement& s, const TUserListScope& scope)
{
    s.bind(1, scope.appSessionId).bind(2, scope.node).bind(3, std::int64_t{scope.group});
}

} // namespace

void DeleteListRows(session::CacheConnection& db, const TUserListScope& scope)
{
    const std::string sql =
        std::string("DELETE FROM tblUserAlias WHERE ") + RowsOf(scope.list) + " AND ?3 = ?3";
    session::CacheStatement remove(db, sql.c_str());
    BindScope(remove, scope);
    remove.run();
}

std::vector<TUserEntry> QueryListRows(session::CacheConnection& db, const TUserListScope& scope)
{
    const std::string sql =
        std::string("SELECT Name, GroupId, IFNULL(UserId, 0), Alias FROM tblUserAlias WHERE ") +
        RowsOf(scope.list) + NarrowingOf(scope.list) +
        " AND ?3 = ?3 AND ?4 = ?4 AND ?5 = ?5 ORDER BY Name";
    session::CacheStatement select(db, sql.c_str());
    BindScope(select, scope);
    select.bind(4, std::int64_t{scope.groupFilter.has_value()})
        .bind(5, std::int64_t{scope.groupFilter.value_or(0)});
    std::vector<TUserEntry> rows;
    while (select.step()) {
        TUserEntry row;
        row.name = select.text(0);
        row.group = static_cast<std::uint16_t>(select.integer(1));
        row.user = static_cast<std::uint16_t>(select.integer(2));
        row.alias = select.integer(3) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

void AppendListRows(session::CacheConnection& db, const TUserListScope& scope,
                    const std::vector<TUserEntry>& received)
{
    db.transaction([&] {
        for (const TUserEntry& e : received) {
            switch (scope.list) {
            case TUserListClass::Aliases: {
                session::CacheStatement insert(
                    db, "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, "
                        "GroupId, UserId, Name) VALUES (?, ?, 0, 1, NULL, ?, ?, ?)");
                insert.bind(1, scope.appSessionId).bind(2, scope.node);
                insert.bind(3, std::int64_t{e.group}).bind(4, std::int64_t{e.user}).bind(5, e.name);
                insert.run();
                break;
            }
            case TUserListClass::Users:
            case TUserListClass::FileShare: {
                session::CacheStatement insert(
                    db, "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, "
                        "GroupId, UserId, Name) VALUES (?, ?, ?, 0, NULL, ?, NULL, ?)");
                insert.bind(1, scope.appSessionId).bind(2, scope.node);
                insert.bind(3, std::int64_t{IsValidGuardianName(e.group, e.name)});
                insert.bind(4, std::int64_t{e.group}).bind(5, e.name);
                insert.run();
                break;
            }
            case TUserListClass::UserGroup:
            case TUserListClass::FSAliases:
            case TUserListClass::FSUsers: {
                const bool userGroup = scope.list == TUserListClass::UserGroup;
                if (userGroup && e.alias)
                    break;
                session::CacheStatement insert(
                    db, "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, "
                        "GroupId, UserId, Name) VALUES (?1, ?2, 0, ?3, "
                        "CASE WHEN ?4 THEN NULL ELSE ?5 END, ?6, ?7, ?8)");
                insert.bind(1, scope.appSessionId).bind(2, scope.node);
                insert.bind(3, std::int64_t{e.alias}).bind(4, std::int64_t{userGroup});
                insert.bind(5, std::int64_t{scope.group}).bind(6, std::int64_t{e.group});
                insert.bind(7, std::int64_t{e.user}).bind(8, e.name);
                insert.run();
                break;
            }
            }
        }
    });
}

} // namespace vek::nsk
