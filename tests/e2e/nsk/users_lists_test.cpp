// The user side's lists end to end: 37, 51 and 56 paged over the real libDavUvavX.so from the
// simulator's host, kept in the cache database and served from it in the same run and in the
// next one, a refresh, Cancel during a slow page, and the host's refusal for a logon without an
// administration level.
#include "client/nsk/users/user_list_loader.h"
#include "client/session/cache/cache_database.h"
#include "road_fixture.h"

#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vek;
using nsk::TUserListClass;

// Unlike the users fixture, SUPER.OPER is user 255 and there is only one named alias, so the
// aliases come to 600 plus john.smith-2.
constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"},
  "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255, "admin_level": 2},
      {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7}],
    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "ADMIN1", "number": 7},
                 {"name": "web-dev", "number": 20}, {"name": "BIG", "number": 300}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255},
                {"name": "ADMIN1.BOSS", "group": 7, "user": 1}],
      "aliases": [{"name": "john.smith-2", "group": 255, "user": 3}],
      "alias_count": 600,
      "fs_groups": [{"name": "PROJECTS", "number": 1000,
                     "members": ["john.smith-2", "SUPER.SUPER"]}],
      "delay": {"37": {"seconds": 0.6, "from_page": 2}},
      "nodes": {"\\SYS2": {"aliases": [{"name": "two", "group": 1, "user": 1}],
                           "repeat_key": false, "alias_count": 260}}}}})";

class UserLists : public test::RoadFixture {
protected:
    // No Logon here, so each test chooses its own; the refusal test logs on as PLAIN.USER.
    void SetUp() override
    {
        std::filesystem::create_directories(dataFolder);
        Start(kFixture);
        Connect();
    }
    nsk::TUserListScope Scope(TUserListClass list, std::string node = "\\HOME",
                              std::uint32_t group = 0, std::string caption = {})
    {
        nsk::TUserListScope s;
        s.list = list;
        s.appSessionId = 1;
        s.node = std::move(node);
        s.group = group;
        s.caption = std::move(caption);
        return s;
    }
    // options is a fixture member, so a CancelRequested set by a timer during the call reaches the
    // load.
    nsk::TUserListLoad Load(session::TdmVekCache& cache, const nsk::TUserListScope& scope,
                            bool refresh = false)
    {
        nsk::SessionUserHost host(*session);
        return nsk::LoadUserList(scope, refresh, cache.Connection(), host, options);
    }
    std::unique_ptr<session::TdmVekCache> OpenCache()
    {
        auto cache = std::make_unique<session::TdmVekCache>([this] { return dataFolder; },
                                                            "korvane", messages);
        EXPECT_TRUE(cache->OpenCacheDatabase());
        EXPECT_TRUE(cache->EnsureCacheTables());
        return cache;
    }
    std::size_t Count(const std::string& code) const
    {
        const auto r = Requests();
        return static_cast<std::size_t>(std::count_if(
            r.begin(), r.end(), [&](const std::string& s) { return s.rfind(code + " ", 0) == 0; }));
    }
    static std::vector<std::string> Names(const nsk::TUserListLoad& load)
    {
        std::vector<std::string> out;
        for (const auto& e : load.children)
            out.push_back(e.name);
        return out;
    }

    std::filesystem::path dataFolder = home.dataHome() / "vek" / "korvane 2.3";
    nsk::TNskBrowseOptions options;
};

TEST_F(UserLists, AliasesPageThroughTheHostThenComeFromTheTableInThisRunAndTheNext)
{
    Logon();
    {
        auto cache = OpenCache();
        const auto first = Load(*cache, Scope(TUserListClass::Aliases));
        EXPECT_TRUE(first.complete);
        EXPECT_FALSE(first.fromCache);
        EXPECT_EQ(first.children.size(), 601u) << "600 numbered and john.smith-2";
        // 601 aliases at 250 a page take three requests: 250, 250 and 101.
        EXPECT_EQ(Count("37"), 3u);
        // A second load in the same run is served from the table and adds no request.
        EXPECT_TRUE(Load(*cache, Scope(TUserListClass::Aliases)).fromCache);
        EXPECT_EQ(Count("37"), 3u);
    }
    // The next run of the session: a new connection to the same database.
    auto cache = OpenCache();
    const auto again = Load(*cache, Scope(TUserListClass::Aliases));
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.children.size(), 601u);
    EXPECT_EQ(Count("37"), 3u);

    // A refresh asks the host again and keeps one row per alias.
    EXPECT_FALSE(Load(*cache, Scope(TUserListClass::Aliases), true).fromCache);
    // The refresh pages through the host again: three more requests, six in all.
    EXPECT_EQ(Count("37"), 6u);
    // After the refresh there are still 601 rows, one per alias.
    EXPECT_EQ(Load(*cache, Scope(TUserListClass::Aliases)).children.size(), 601u);

    // The pages' words go back to the host as it gave them, with the last name as the key.
    const auto pages = Events("page");
    ASSERT_GE(pages.size(), 3u);
    // The first page goes out with the words shown and an empty key; the second with the host's
    // words and a non-empty key.
    EXPECT_EQ(pages[0].text("words").value_or("?"), "ffff0000");
    EXPECT_EQ(pages[0].text("key").value_or("?"), "");
    EXPECT_EQ(pages[1].text("words").value_or("?"), "00015a5a");
    EXPECT_FALSE(pages[1].text("key").value_or("?").empty());
}

TEST_F(UserLists, AHostThatDoesNotRepeatTheKeyLosesNoAlias)
{
    Logon();
    auto cache = OpenCache();
    const auto load = Load(*cache, Scope(TUserListClass::Aliases, "\\SYS2"));
    EXPECT_TRUE(load.complete);
    // 260 numbered aliases plus "two" make 261, in two requests of 250 and 11.
    EXPECT_EQ(load.children.size(), 261u);
    EXPECT_EQ(Count("37"), 2u);
}

TEST_F(UserLists, GroupsMembersAndFileSharingGroups)
{
    Logon();
    auto cache = OpenCache();
    EXPECT_EQ(Names(Load(*cache, Scope(TUserListClass::Users))),
              (std::vector<std::string>{"ADMIN1", "SUPER"}));
    const auto shares = Load(*cache, Scope(TUserListClass::FileShare));
    // Served from the table with no request of its own, as the request list below shows.
    EXPECT_TRUE(shares.fromCache);
    EXPECT_EQ(Names(shares),
              (std::vector<std::string>{"ADMIN1", "BIG", "PROJECTS", "SUPER", "web-dev"}));
    // SUPER's members: its users, not the aliases of its number.
    EXPECT_EQ(Names(Load(*cache, Scope(TUserListClass::UserGroup, "\\HOME", 255, "SUPER"))),
              (std::vector<std::string>{"SUPER.OPER", "SUPER.SUPER"}));
    EXPECT_EQ(Names(Load(*cache, Scope(TUserListClass::FSAliases, "\\HOME", 1000))),
              std::vector<std::string>{"john.smith-2"});
    EXPECT_EQ(Names(Load(*cache, Scope(TUserListClass::FSUsers, "\\HOME", 1000))),
              std::vector<std::string>{"SUPER.SUPER"});
    // The whole run's requests in order; the file-sharing list and one of the member lists added
    // none.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"1 ", "51 \\HOME", "56 \\HOME", "56 \\HOME"}));
    // The system's aliases were not taken from the member rows.
    EXPECT_FALSE(Load(*cache, Scope(TUserListClass::Aliases)).fromCache);
}

TEST_F(UserLists, CancelDuringASlowPageDiscardsItAndTheNextLoadShowsItsFirstPage)
{
    Logon();
    auto cache = OpenCache();
    // Fires during the second page, which the fixture delays 0.6 s.
    QTimer::singleShot(300, [this] { options.CancelRequested = true; });
    const auto cancelled = Load(*cache, Scope(TUserListClass::Aliases));
    EXPECT_FALSE(cancelled.complete);
    EXPECT_EQ(cancelled.children.size(), 250u) << "the first page; the second discarded";
    // The first page and the cancelled second one.
    EXPECT_EQ(Count("37"), 2u);
    // The load clears the flag, so the next load is not cancelled before it starts.
    EXPECT_FALSE(options.CancelRequested);

    const auto next = Load(*cache, Scope(TUserListClass::Aliases));
    EXPECT_TRUE(next.complete);
    // The cancelled load wrote nothing to the table, so the next one asks the host again.
    EXPECT_FALSE(next.fromCache) << "the cancelled load kept nothing";
    EXPECT_EQ(next.children.size(), 601u);
}

TEST_F(UserLists, AListIsRefusedToALogonWithoutAdministrationLevel)
{
    // PLAIN.USER has no admin_level in the fixture.
    Logon("PLAIN.USER", "plainpw");
    auto cache = OpenCache();
    const auto load = Load(*cache, Scope(TUserListClass::Aliases));
    EXPECT_FALSE(load.complete);
    EXPECT_TRUE(load.children.empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(messages.boxes[0].text, "Security violation: PLAIN.USER may not list identifiers");
    // The refusal is not stored, so the next load goes to the host again.
    EXPECT_FALSE(Load(*cache, Scope(TUserListClass::Aliases)).fromCache);
}

} // namespace
