/*
 * Keeps each user-side list from the host in tblUserAlias, keyed by session and system. RowsOf
 * picks a list's rows, NarrowingOf adds what the list shows, and InsertOf gives the row an entry
 * becomes. Every statement binds only the named parameters its text contains. Deleting, querying
 * and appending all select by the same scope, so a list written by AppendListRows is read back by
 * QueryListRows and cleared by DeleteListRows.
 */
#include "client/nsk/users/user_alias_table.h"

namespace vek::nsk {

namespace {

// The rows of each list, by the statements' named parameters: :parmAppSessionId the session,
// :parmNode the system, :parmGroupId the user group listed, :parmFSGroupId the file-sharing
// group listed.
const char* RowsOf(TUserListClass list)
{
    switch (list) {
    case TUserListClass::Aliases:
        return "AppSessionId = :parmAppSessionId AND Node = :parmNode AND FSGroupId IS NULL "
               "AND Alias = 1";
    case TUserListClass::Users:
    // Users and FileShare read the same group rows, told apart from members by a NULL UserId.
    case TUserListClass::FileShare:
        return "AppSessionId = :parmAppSessionId AND Node = :parmNode AND FSGroupId IS NULL "
               "AND UserId IS NULL";
    case TUserListClass::UserGroup:
        return "AppSessionId = :parmAppSessionId AND Node = :parmNode AND FSGroupId IS NULL "
               "AND Alias = 0 AND GroupId = :parmGroupId AND UserId IS NOT NULL";
    case TUserListClass::FSAliases:
    case TUserListClass::FSUsers:
        // File-sharing rows are picked by their FSGroupId alone; NarrowingOf separates their
        // aliases from their users.
        return "AppSessionId = :parmAppSessionId AND Node = :parmNode "
               "AND FSGroupId = :parmFSGroupId";
    }
    // "0" as a condition matches no row.
    return "0";
}

// How the cache query narrows them; a group filter is :parmGroupId there.
const char* NarrowingOf(const TUserListScope& scope)
{
    switch (scope.list) {
    case TUserListClass::Aliases:
        return scope.groupFilter ? " AND GroupId = :parmGroupId" : "";
    case TUserListClass::Users:
        // The Users list shows only rows written with Admin 1.
        return scope.groupFilter ? " AND Admin = 1 AND GroupId = :parmGroupId" : " AND Admin = 1";
    case TUserListClass::FSAliases:
        return " AND Alias = 1";
    case TUserListClass::FSUsers:
        return " AND Alias = 0";
    default:
        return "";
    }
}

// The row a received entry becomes, by list (its values are the named parameters).
const char* InsertOf(TUserListClass list)
{
    switch (list) {
    case TUserListClass::Aliases:
        return "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, GroupId, "
               "UserId, Name) VALUES (:parmAppSessionId, :parmNode, 0, 1, NULL, :parmGroupId, "
               ":parmUserId, :parmName)";
    case TUserListClass::Users:
    case TUserListClass::FileShare:
        return "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, GroupId, "
               "UserId, Name) VALUES (:parmAppSessionId, :parmNode, :parmAdmin, 0, NULL, "
               ":parmGroupId, NULL, :parmName)";
    case TUserListClass::UserGroup:
        return "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, GroupId, "
               "UserId, Name) VALUES (:parmAppSessionId, :parmNode, 0, :parmAlias, NULL, "
               ":parmGroupId, :parmUserId, :parmName)";
    case TUserListClass::FSAliases:
    case TUserListClass::FSUsers:
        return "INSERT INTO tblUserAlias (AppSessionId, Node, Admin, Alias, FSGroupId, GroupId, "
               "UserId, Name) VALUES (:parmAppSessionId, :parmNode, 0, :parmAlias, "
               ":parmFSGroupId, :parmGroupId, :parmUserId, :parmName)";
    }
    return "";
}

// Binds a named parameter when the statement has it.
template <class T>
void BindNamed(session::CacheStatement& s, const char* name, const T& value)
{
    // An index of 0 or below means the statement lacks the name, so one helper serves statements
    // that use different parameter sets.
    if (const int at = s.ParameterIndex(name); at > 0)
        s.Bind(at, value);
}

// The parameters that pick a list's rows.
void BindScope(session::CacheStatement& s, const TUserListScope& scope)
{
    BindNamed(s, ":parmAppSessionId", scope.appSessionId);
    BindNamed(s, ":parmNode", std::string_view(scope.node));
    // :parmGroupId is the listed group for a user group's members, otherwise the group filter or
    // 0. It only matters where the statement names it: the UserGroup condition, or the narrowing
    // when a filter is set.
    const std::uint32_t group = scope.list == TUserListClass::UserGroup
                                    ? scope.group
                                    : std::uint32_t{scope.groupFilter.value_or(0)};
    BindNamed(s, ":parmGroupId", std::int64_t{group});
    // Only the file-sharing conditions name :parmFSGroupId, so other lists ignore this value.
    BindNamed(s, ":parmFSGroupId", std::int64_t{scope.group});
}

} // namespace

void DeleteListRows(session::CacheConnection& db, const TUserListScope& scope)
{
    // Deletion uses only the list's rows, without the narrowing, so rows a filter hides go as
    // well.
    const std::string sql = std::string("DELETE FROM tblUserAlias WHERE ") + RowsOf(scope.list);
    session::CacheStatement remove(db, sql.c_str());
    BindScope(remove, scope);
    remove.Run();
}

std::vector<TUserEntry> QueryListRows(session::CacheConnection& db, const TUserListScope& scope)
{
    const std::string sql =
        std::string("SELECT Name, GroupId, IFNULL(UserId, 0), Alias FROM tblUserAlias WHERE ") +
        RowsOf(scope.list) + NarrowingOf(scope) + " ORDER BY Name";
    session::CacheStatement select(db, sql.c_str());
    BindScope(select, scope);
    std::vector<TUserEntry> rows;
    while (select.Step()) {
        TUserEntry& row = rows.emplace_back();
        row.name = select.Text(0);
        // The casts keep the low 16 bits of each stored number.
        row.group = static_cast<std::uint16_t>(select.Integer(1));
        row.user = static_cast<std::uint16_t>(select.Integer(2));
        row.alias = select.Integer(3) != 0;
    }
    return rows;
}

void AppendListRows(session::CacheConnection& db, const TUserListScope& scope,
                    const std::vector<TUserEntry>& received)
{
    const bool userGroup = scope.list == TUserListClass::UserGroup;
    db.Transaction([&] {
        // One statement for every row: prepared once, run again with each entry's values.
        session::CacheStatement insert(db, InsertOf(scope.list));
        BindNamed(insert, ":parmAppSessionId", scope.appSessionId);
        BindNamed(insert, ":parmNode", std::string_view(scope.node));
        BindNamed(insert, ":parmFSGroupId", std::int64_t{scope.group});
        // Each entry's values, by the indexes of their names (looked up once).
        const int admin = insert.ParameterIndex(":parmAdmin");
        const int alias = insert.ParameterIndex(":parmAlias");
        const int group = insert.ParameterIndex(":parmGroupId");
        const int user = insert.ParameterIndex(":parmUserId");
        const int name = insert.ParameterIndex(":parmName");
        const auto bind = [&insert](int at, const auto& value) {
            if (at > 0)
                insert.Bind(at, value);
        };
        for (const TUserEntry& e : received) {
            // Skipped: such a row would match the Aliases condition of the same system.
            if (userGroup && e.alias)
                continue;
            bind(admin, std::int64_t{IsValidGuardianName(e.group, e.name)});
            bind(alias, std::int64_t{e.alias});
            bind(group, std::int64_t{e.group});
            bind(user, std::int64_t{e.user});
            bind(name, std::string_view(e.name));
            insert.Run();
            // Reset after each run lets the one prepared statement run again with the next entry's
            // values.
            insert.Reset();
        }
    });
}

} // namespace vek::nsk
