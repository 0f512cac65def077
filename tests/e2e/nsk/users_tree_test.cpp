// The user side of the object tree end to end: the systems, their categories, the groups and
// their members, the file-sharing groups, as "Select ID" browses them over the real library from
// the simulator's host; a second tree of the same session served from the cache table, and a
// refresh of the root that gives the session its systems again.
#include "client/nsk/nsk_column_model.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/users/user_tree.h"
#include "client/session/cache/cache_database.h"
#include "client/session/cache/node_cache.h"
#include "road_fixture.h"
#include "users_fixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vek;
using nsk::TVekNsk;

// Lists the captions of the node's direct children in the order Children holds them; it does not
// load anything, so callers run LoadChildren on the node first.
std::vector<std::string> Captions(const TVekNsk& node)
{
    std::vector<std::string> out;
    for (const auto& item : node.Children.Items())
        out.push_back(item->Node()->Caption);
    return out;
}

// Returns the first direct child whose caption matches exactly, case included, or nullptr when
// none does.
TVekNsk* Child(TVekNsk& node, std::string_view caption)
{
    for (const auto& item : node.Children.Items())
        if (item->Node()->Caption == caption)
            return item->Node();
    return nullptr;
}

// The captions of a node's children with their column texts, as the list shows them.
std::vector<std::string> Rows(TVekNsk& node)
{
    // The rows are read back through Qt's model interface rather than from the nodes, so the test
    // sees the same texts a list view bound to this model would show.
    nsk::NskColumnModel model;
    model.Show(&node);
    std::vector<std::string> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < model.columnCount(); ++c)
            row += (c ? "|" : "") + model.index(r, c).data().toString().toStdString();
        rows.push_back(row);
    }
    return rows;
}

// Each test logs on to the users fixture's host and builds an engine and a cache database in
// dataFolder. NskUserCache and NskBrowseOptions are reached by reference and outlive a test, so
// SetUp sets them and TearDown resets them to their defaults.
class UserTree : public test::RoadFixture {
protected:
    void SetUp() override
    {
        // The folder is created before OpenCache opens the cache database inside it.
        std::filesystem::create_directories(dataFolder);
        Start(test::kUsersFixture);
        Connect();
        Logon();
        engine = std::make_unique<nsk::SessionNskEngine>(*session, [this] { return dataFolder; });
        OpenCache();
        // Resetting to the defaults first means only the three flags set below differ from them,
        // whatever an earlier test left behind.
        nsk::NskBrowseOptions() = {};
        nsk::NskBrowseOptions().ShowAliases = true;
        nsk::NskBrowseOptions().ShowUsers = true;
        nsk::NskBrowseOptions().ShowFileSharingGroups = true;
    }
    void TearDown() override
    {
        nsk::NskUserCache() = {};
        nsk::NskBrowseOptions() = {};
        test::RoadFixture::TearDown();
    }
    void OpenCache()
    {
        cache = std::make_unique<session::TdmVekCache>([this] { return dataFolder; }, "korvane",
                                                       messages);
        ASSERT_TRUE(cache->OpenCacheDatabase());
        ASSERT_TRUE(cache->EnsureCacheTables());
        // The 1 paired with the connection is the same key that StoreNodes and ReadNodes use in
        // the node filter test.
        nsk::NskUserCache() = {cache->Connection(), 1};
    }
    // Counts recorded requests whose text starts with the code and a space. The space keeps
    // Count(5) from matching "51 \HOME" or "56 \HOME".
    std::size_t Count(int code) const
    {
        const auto r = Requests();
        const std::string prefix = std::to_string(code) + " ";
        return static_cast<std::size_t>(std::count_if(
            r.begin(), r.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }

    // A second OpenCache builds its database path from this same folder, which is how a later run
    // finds the first run's table.
    std::filesystem::path dataFolder = home.dataHome() / "vek" / "korvane 2.3";
    std::unique_ptr<session::TdmVekCache> cache;
    std::unique_ptr<nsk::SessionNskEngine> engine;
};

TEST_F(UserTree, SystemsCategoriesGroupsAndMembers)
{
    nsk::TVekNskMyUsers root(engine.get());
    root.LoadChildren();
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"\\HOME", "\\SYS2"}));
    EXPECT_EQ(Rows(root), (std::vector<std::string>{"\\HOME", "\\SYS2"}));
    TVekNsk& homeNode = *Child(root, "\\HOME");
    EXPECT_EQ(homeNode.FullName, "\\HOME");
    EXPECT_EQ(homeNode.Level, 1);
    homeNode.LoadChildren();
    EXPECT_EQ(Captions(homeNode),
              (std::vector<std::string>{"Aliases", "Users", "File Sharing Groups"}));
    // The category keeps its system's full name, and only the group adds to it. A member's full
    // name is \HOME.SUPER.SUPER at Level 4, three levels below the system at Level 1.
    EXPECT_EQ(Child(homeNode, "Users")->FullName, "\\HOME");

    TVekNsk& users = *Child(homeNode, "Users");
    users.LoadChildren();
    EXPECT_EQ(Rows(users), (std::vector<std::string>{"ADMIN1|007", "SUPER|255"}));
    TVekNsk& super = *Child(users, "SUPER");
    EXPECT_EQ(super.FullName, "\\HOME.SUPER");
    super.LoadChildren();
    EXPECT_EQ(Rows(super), (std::vector<std::string>{"SUPER.OPER|255|001", "SUPER.SUPER|255|255"}));
    EXPECT_EQ(Child(super, "SUPER.SUPER")->FullName, "\\HOME.SUPER.SUPER");
    EXPECT_EQ(Child(super, "SUPER.SUPER")->Level, 4);

    TVekNsk& shares = *Child(homeNode, "File Sharing Groups");
    shares.LoadChildren();
    EXPECT_EQ(Captions(shares),
              (std::vector<std::string>{"ADMIN1", "BIG", "PROJECTS", "SUPER", "web-dev"}));
    TVekNsk& projects = *Child(shares, "PROJECTS");
    // PROJECTS is the third row, after ADMIN1 and BIG, and its second column reads "01000".
    EXPECT_EQ(Rows(shares)[2], "PROJECTS|01000");
    projects.LoadChildren();
    EXPECT_EQ(Captions(projects), (std::vector<std::string>{"Aliases", "Users"}));
    TVekNsk& shareAliases = *Child(projects, "Aliases");
    shareAliases.LoadChildren();
    EXPECT_EQ(Rows(shareAliases), std::vector<std::string>{"john.smith-2|255|003"});
    auto* alias = dynamic_cast<nsk::TVekNskUser*>(shareAliases.Children.Items()[0]->Node());
    ASSERT_NE(alias, nullptr);
    EXPECT_TRUE(alias->IsAlias);
    // Users and File Sharing Groups both list groups, yet only one 51 request is expected. The two
    // member listings loaded here, SUPER's and PROJECTS' Aliases, match the two 56 requests.
    EXPECT_EQ(Count(51), 1u) << "the two categories share the groups' rows";
    EXPECT_EQ(Count(56), 2u);
}

// The inner block's tree is destroyed at its closing brace, so the second tree can only get its
// 601 aliases from the cache table or from the host again.
TEST_F(UserTree, ANewTreeOfTheSessionIsServedFromTheTableUntilARefresh)
{
    {
        nsk::TVekNskMyUsers root(engine.get());
        root.LoadChildren();
        TVekNsk& homeNode = *Child(root, "\\HOME");
        homeNode.LoadChildren();
        Child(homeNode, "Aliases")->LoadChildren();
        EXPECT_EQ(Child(homeNode, "Aliases")->Children.Count(), 601);
    }
    // Snapshot of the alias page requests made by the first tree, to compare against after the
    // second tree loads.
    const std::size_t pages = Count(37);
    OpenCache(); // the next run: another connection to the same database
    nsk::TVekNskMyUsers root(engine.get());
    root.LoadChildren();
    TVekNsk& homeNode = *Child(root, "\\HOME");
    homeNode.LoadChildren();
    TVekNsk& aliases = *Child(homeNode, "Aliases");
    aliases.LoadChildren();
    EXPECT_EQ(aliases.Children.Count(), 601);
    EXPECT_EQ(Count(37), pages) << "served from the table";
    // Refresh goes back to the host even though the table holds the rows, so the 37 count rises
    // while the child count stays 601.
    aliases.Refresh();
    EXPECT_EQ(aliases.Children.Count(), 601);
    EXPECT_GT(Count(37), pages);
}

TEST_F(UserTree, AGroupFilterListsItsAliasesAndUserGroupsOnly)
{
    // With group 7 as the filter, Users keeps only ADMIN1 (group 7) and Aliases keeps only
    // boss.alias.
    nsk::NskBrowseOptions().GroupFilter = 7;
    nsk::TVekNskMyUsers root(engine.get());
    root.LoadChildren();
    TVekNsk& homeNode = *Child(root, "\\HOME");
    homeNode.LoadChildren();
    TVekNsk& users = *Child(homeNode, "Users");
    users.LoadChildren();
    EXPECT_EQ(Captions(users), std::vector<std::string>{"ADMIN1"});
    TVekNsk& aliases = *Child(homeNode, "Aliases");
    aliases.LoadChildren();
    EXPECT_EQ(Captions(aliases), std::vector<std::string>{"boss.alias"});
}

TEST_F(UserTree, ANodeFilterAndARefreshOfTheRootThatKeepsTheSessionsSystems)
{
    // Seeding the table with \HOME alone, under the same session key 1, makes the first load come
    // from the table rather than from the session.
    session::StoreNodes(*cache->Connection(), 1, {"\\HOME"});
    nsk::NskBrowseOptions().NodeFilter = "\\SYS2";
    nsk::TVekNskMyUsers root(engine.get());
    root.LoadChildren();
    EXPECT_TRUE(root.Children.Empty()) << "the table's only system is filtered out";
    nsk::NskBrowseOptions().NodeFilter.clear();
    // After the filter is cleared, the refresh asks the session for its systems again and writes
    // both back into the table, replacing the seeded single entry.
    root.Refresh();
    EXPECT_EQ(Captions(root), (std::vector<std::string>{"\\HOME", "\\SYS2"}));
    EXPECT_EQ(session::ReadNodes(*cache->Connection(), 1),
              (std::vector<std::string>{"\\HOME", "\\SYS2"}));
}

} // namespace
