// The user-side lists over the cache table: which rows each list writes and reads, what a
// refresh deletes, and the loaders' choice between the table and the host, page by page, with
// Cancel and failures in between.
#include "cache_fixture.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/session/cache/node_cache.h"
#include "users_paged_host.h"

#include <gtest/gtest.h>

namespace vek::test {
namespace {

using nsk::TUserEntry;
using nsk::TUserListClass;
using nsk::TUserListScope;

// Each test opens the cache database and creates its tables before any load.
class UserCache : public CacheFixture {
protected:
    UserCache()
    {
        EXPECT_TRUE(cache.OpenCacheDatabase());
        EXPECT_TRUE(cache.EnsureCacheTables());
    }
    session::CacheConnection& Db() { return *cache.Connection(); }
    // Every scope uses session 3 and system \N1, so rows can be counted by those columns; the
    // group and filter vary per test.
    TUserListScope Scope(TUserListClass list, std::uint32_t group = 0,
                         std::optional<std::uint16_t> filter = std::nullopt)
    {
        TUserListScope s;
        s.list = list;
        s.appSessionId = 3;
        s.node = "\\N1";
        s.group = group;
        s.caption = "SUPER";
        s.groupFilter = filter;
        return s;
    }
    nsk::TUserListLoad Load(const TUserListScope& scope, bool refresh = false)
    {
        // Loads go through the table in Db(), the paged host and options, whose CancelRequested
        // flag a test can set in the middle of a load.
        return nsk::LoadUserList(scope, refresh, &Db(), host, options);
    }
    static std::vector<std::string> Names(const std::vector<TUserEntry>& entries)
    {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.name);
        return out;
    }

    PagedHost host;
    nsk::TNskBrowseOptions options;
};

// Makes n alias entries named AL0001 upwards in one group, with user ids of i modulo 256 and the
// alias flag set.
std::vector<TUserEntry> Aliases(int n, std::uint16_t group = 100)
{
    std::vector<TUserEntry> out;
    for (int i = 1; i <= n; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "AL%04d", i);
        out.push_back({name, group, static_cast<std::uint16_t>(i % 256), true});
    }
    return out;
}

// The 600 entries take three list requests. The first load asks the host and stores 600 alias rows
// for session 3 on \N1 with no file-sharing group.
TEST_F(UserCache, AliasesPageThroughTheHostAndTheSecondBrowseIsServedFromTheTable)
{
    host.entries = Aliases(600);
    const auto first = Load(Scope(TUserListClass::Aliases));
    EXPECT_FALSE(first.fromCache);
    EXPECT_TRUE(first.complete);
    EXPECT_EQ(first.children.size(), 600u) << "each repeated key dropped once";
    EXPECT_EQ(host.ListRequests(), 3u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE Alias = 1 AND FSGroupId IS NULL "
                     "AND Node = '\\N1' AND AppSessionId = 3"),
              600);

    // The same scope again is served from the table, in the same order, with no request.
    const auto second = Load(Scope(TUserListClass::Aliases));
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(Names(second.children), Names(first.children));
    EXPECT_EQ(host.ListRequests(), 3u) << "no request for the cached list";
    // Another session or system has no rows yet.
    auto other = Scope(TUserListClass::Aliases);
    other.appSessionId = 4;
    EXPECT_FALSE(Load(other).fromCache);
}

// When keys are not repeated, none is dropped, so all 501 arrive.
TEST_F(UserCache, AHostThatDoesNotRepeatTheKeyGivesEveryEntry)
{
    host.entries = Aliases(501);
    host.repeatKey = false;
    EXPECT_EQ(Load(Scope(TUserListClass::Aliases)).children.size(), 501u);
}

// There are three aliases in group 100 and two in group 7. The filter shows the three, but all
// five are stored, so the unfiltered list can come from the same rows.
TEST_F(UserCache, GroupFilterShowsItsAliasesAndStoresThemAll)
{
    host.entries = Aliases(3, 100);
    auto others = Aliases(2, 7);
    others[0].name = "OTHER1";
    others[1].name = "OTHER2";
    host.entries.insert(host.entries.end(), others.begin(), others.end());
    const auto load = Load(Scope(TUserListClass::Aliases, 0, 100));
    EXPECT_EQ(Names(load.children), (std::vector<std::string>{"AL0001", "AL0002", "AL0003"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias"), 5);
    const auto cached = Load(Scope(TUserListClass::Aliases, 0, 100));
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(Names(cached.children), Names(load.children));
    EXPECT_EQ(Load(Scope(TUserListClass::Aliases)).children.size(), 5u) << "unfiltered";
}

// Of groups 7, 20, 300 and 255, only 7 and 255 show as users and get Admin 1. All four come back
// as file-sharing groups from the stored rows, upper case sorting before "web-dev".
TEST_F(UserCache, OnlyAdministrativeGroupsAreUsersAndEveryGroupIsAFileSharingGroup)
{
    host.entries = {{"ADMIN1", 7, 0, false},
                    {"web-dev", 20, 0, false},
                    {"BIG", 300, 0, false},
                    {"SUPER", 255, 0, false}};
    EXPECT_EQ(Names(Load(Scope(TUserListClass::Users)).children),
              (std::vector<std::string>{"ADMIN1", "SUPER"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE Admin = 1"), 2);
    // The file-sharing groups come from the same rows, without asking again.
    const auto shares = Load(Scope(TUserListClass::FileShare));
    EXPECT_TRUE(shares.fromCache);
    EXPECT_EQ(Names(shares.children),
              (std::vector<std::string>{"ADMIN1", "BIG", "SUPER", "web-dev"}));
    EXPECT_EQ(host.ListRequests(), 1u);
    // The one list request has code 51.
    EXPECT_EQ(host.sent[0].code, 51);
}

// Members of group 255 are asked for with code 56. The alias entry is neither listed nor stored,
// and no row has Alias 1, so the system's aliases must be fetched fresh.
TEST_F(UserCache, UserGroupMembersStoreNoAliasRowsThatTheSystemsAliasesWouldTake)
{
    host.entries = {{"SUPER.SUPER", 255, 255, false},
                    {"SUPER.OPER", 255, 1, false},
                    {"root-alias", 255, 9, true}};
    const auto members = Load(Scope(TUserListClass::UserGroup, 255));
    EXPECT_EQ(Names(members.children), (std::vector<std::string>{"SUPER.OPER", "SUPER.SUPER"}));
    EXPECT_EQ(host.sent[0].code, 56);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE Alias = 1"), 0);

    // The system's aliases are not served from those rows: the host is asked.
    host.entries = Aliases(2);
    EXPECT_FALSE(Load(Scope(TUserListClass::Aliases)).fromCache);
    EXPECT_TRUE(Load(Scope(TUserListClass::UserGroup, 255)).fromCache);
}

TEST_F(UserCache, FileSharingGroupMembersSplitIntoAliasesAndUsers)
{
    // One user and one alias belong to file-sharing group 1000, and the FSAliases load stores
    // both.
    host.entries = {{"SUPER.SUPER", 255, 255, false}, {"john.smith-2", 100, 3, true}};
    EXPECT_EQ(Names(Load(Scope(TUserListClass::FSAliases, 1000)).children),
              std::vector<std::string>{"john.smith-2"});
    const auto users = Load(Scope(TUserListClass::FSUsers, 1000));
    EXPECT_TRUE(users.fromCache) << "the aliases' load stored the users too";
    EXPECT_EQ(Names(users.children), std::vector<std::string>{"SUPER.SUPER"});
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE FSGroupId = 1000"), 2);

    // A refresh of the members deletes that group's rows and asks again.
    host.entries.push_back({"NEW.USER", 8, 1, false});
    // A refresh of FSUsers deletes group 1000's rows, asks the host again and stores three rows.
    const auto refreshed = Load(Scope(TUserListClass::FSUsers, 1000), true);
    EXPECT_FALSE(refreshed.fromCache);
    EXPECT_EQ(Names(refreshed.children), (std::vector<std::string>{"NEW.USER", "SUPER.SUPER"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE FSGroupId = 1000"), 3);
}

// Each row as "Admin Alias FSGroupId GroupId UserId Name", a null as "-", in the order written.
std::vector<std::string> RowTexts(session::CacheConnection& db)
{
    // Reads the rows in insertion order. The first six columns are joined with blanks, with nulls
    // shown as '-', and the session and system columns are checked on each row.
    session::CacheStatement select(
        db, "SELECT Admin, Alias, IFNULL(FSGroupId, '-'), GroupId, IFNULL(UserId, '-'), Name, "
            "AppSessionId, Node FROM tblUserAlias ORDER BY rowid");
    std::vector<std::string> rows;
    while (select.Step()) {
        std::string row;
        for (int c = 0; c < 6; ++c)
            row += (c ? " " : "") + select.Text(c);
        EXPECT_EQ(select.Integer(6), 3);
        EXPECT_EQ(select.Text(7), "\\N1");
        rows.push_back(row);
    }
    return rows;
}

// The table is emptied before each case, so the rows read back belong to that list alone; a second
// load of the same list is then served from the table.
TEST_F(UserCache, EachListWritesItsKindOfRow)
{
    struct Case {
        TUserListClass list;
        std::uint32_t group;
        std::vector<TUserEntry> received;
        std::vector<std::string> rows;
    };
    // Users sets Admin by group and leaves UserId null. UserGroup drops the alias entry, while
    // FSUsers keeps both entries with FSGroupId 1000 and the alias flag.
    const Case cases[] = {
        {TUserListClass::Aliases,
         0,
         {{"john.smith-2", 100, 3, true}},
         {"0 1 - 100 3 john.smith-2"}},
        {TUserListClass::Users,
         0,
         {{"ADMIN1", 7, 0, false}, {"web-dev", 20, 0, false}},
         {"1 0 - 7 - ADMIN1", "0 0 - 20 - web-dev"}},
        {TUserListClass::UserGroup,
         255,
         {{"SUPER.OPER", 255, 1, false}, {"root-alias", 255, 9, true}},
         {"0 0 - 255 1 SUPER.OPER"}},
        {TUserListClass::FSUsers,
         1000,
         {{"SUPER.OPER", 255, 1, false}, {"root-alias", 255, 9, true}},
         {"0 0 1000 255 1 SUPER.OPER", "0 1 1000 255 9 root-alias"}},
    };
    for (const Case& c : cases) {
        Db().Exec("DELETE FROM tblUserAlias");
        host.entries = c.received;
        Load(Scope(c.list, c.group));
        EXPECT_EQ(RowTexts(Db()), c.rows) << static_cast<int>(c.list);
        const auto again = Load(Scope(c.list, c.group));
        EXPECT_TRUE(again.fromCache) << static_cast<int>(c.list);
    }
}

// The alias rows are replaced by the single refreshed alias, while the Users row, the one with a
// null UserId, stays.
TEST_F(UserCache, RefreshDeletesExactlyTheListsRows)
{
    host.entries = Aliases(2);
    Load(Scope(TUserListClass::Aliases));
    host.entries = {{"SUPER", 255, 0, false}};
    Load(Scope(TUserListClass::Users));
    host.entries = Aliases(1);
    const auto refreshed = Load(Scope(TUserListClass::Aliases), true);
    EXPECT_EQ(refreshed.children.size(), 1u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE Alias = 1"), 1);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias WHERE UserId IS NULL"), 1)
        << "the groups stay";
}

// Cancel is set while page 2 is pumped, so that page is thrown away. 250 entries remain, the flag
// is reset to false and nothing is stored.
TEST_F(UserCache, CancelDiscardsThePageOnItsWayKeepsNothingInTheTableAndThenExpires)
{
    host.entries = Aliases(700);
    host.onPump = [this](int page) {
        if (page == 2)
            options.CancelRequested = true;
    };
    const auto cancelled = Load(Scope(TUserListClass::Aliases));
    EXPECT_FALSE(cancelled.complete);
    EXPECT_EQ(cancelled.children.size(), 250u) << "the first page only";
    EXPECT_EQ(host.ListRequests(), 2u);
    EXPECT_FALSE(options.CancelRequested);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias"), 0) << "a partial list is not kept";

    // The next load shows its first page and the whole list.
    host.onPump = nullptr;
    // Without the hook, the next load fetches all 700 entries and stores them.
    const auto again = Load(Scope(TUserListClass::Aliases));
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.children.size(), 700u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias"), 700);
}

// Page 3 fails after 250 plus 249 entries, since the second page's repeat of the previous key is
// dropped. The load is incomplete, so nothing is stored and the next load asks the host again.
TEST_F(UserCache, AFailedPageEndsTheLoadAndTheNextBrowseAsksAgain)
{
    host.entries = Aliases(600);
    host.failPage = 3;
    const auto failed = Load(Scope(TUserListClass::Aliases));
    EXPECT_FALSE(failed.complete);
    EXPECT_EQ(failed.children.size(), 499u);
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblUserAlias"), 0);
    EXPECT_FALSE(Load(Scope(TUserListClass::Aliases)).fromCache);
}

// Names holding quotes and SQL text are written and read back intact, so they reach SQL only as
// bound values; the list comes back sorted.
TEST_F(UserCache, NamesReachTheTableOnlyAsValues)
{
    host.entries = {{"x'); DELETE FROM tblUserAlias; --", 1, 1, true}, {"B\"C", 1, 2, true}};
    Load(Scope(TUserListClass::Aliases));
    const auto cached = Load(Scope(TUserListClass::Aliases));
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(Names(cached.children),
              (std::vector<std::string>{"B\"C", "x'); DELETE FROM tblUserAlias; --"}));
}

// Builds a 24-byte header with the name count in byte 23, followed by each name NUL-terminated.
std::vector<std::uint8_t> SystemsReply(const std::vector<std::string>& names)
{
    std::vector<std::uint8_t> out(24, 0);
    out[23] = static_cast<std::uint8_t>(names.size());
    for (const auto& n : names) {
        out.insert(out.end(), n.begin(), n.end());
        out.push_back(0);
    }
    return out;
}

TEST_F(UserCache, SystemsComeFromTheTableAndARefreshReplacesTheRowsWithTheHostsList)
{
    // With no tblNode rows, the host's list comes back trimmed, upper-cased and sorted, and
    // nothing is written.
    host.systemsReply = SystemsReply({" \\n2 ", "\\N1"});
    // No rows: the host's list, trimmed and upper-cased, and no rows written.
    EXPECT_EQ(nsk::LoadUserSystems(false, &Db(), 3, host, ""),
              (std::vector<std::string>{"\\N1", "\\N2"}));
    EXPECT_EQ(Number("SELECT COUNT(*) FROM tblNode"), 0);
    // Once rows exist, they are used instead of the host and returned sorted, and a non-empty
    // system name narrows the list to that system.
    session::StoreNodes(Db(), 3, {"\\N3", "\\N1"});
    EXPECT_EQ(nsk::LoadUserSystems(false, &Db(), 3, host, ""),
              (std::vector<std::string>{"\\N1", "\\N3"}));
    EXPECT_EQ(nsk::LoadUserSystems(false, &Db(), 3, host, "\\N3"),
              std::vector<std::string>{"\\N3"});
    // Only the first call asked the host.
    EXPECT_EQ(host.sent.size(), 1u);

    // A refresh: the host's list, which the session's rows now hold too.
    EXPECT_EQ(nsk::LoadUserSystems(true, &Db(), 3, host, ""),
              (std::vector<std::string>{"\\N1", "\\N2"}));
    // The refresh replaced session 3's rows with the host's list, so \N3 is gone.
    EXPECT_EQ(session::ReadNodes(Db(), 3), (std::vector<std::string>{"\\N1", "\\N2"}));
}

} // namespace
} // namespace vek::test
