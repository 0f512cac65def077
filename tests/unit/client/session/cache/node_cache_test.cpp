// The session's cached node list: what a 6002 reply yields, bounded by what arrived, and how the
// rows of this run replace the earlier ones without one odd name costing the rest.
#include "cache_fixture.h"
#include "client/session/cache/node_cache.h"
#include "client/session/road/host_header.h"

#include <cstring>

namespace vek::test {
namespace {

using session::NodesOfReply;
using session::ReadNodes;
using session::StoreNodes;

// A 6002 reply: the count at +22, then the names, each ended by a NUL.
std::vector<std::uint8_t> Reply(std::uint16_t count, const std::vector<std::string>& names)
{
    std::vector<std::uint8_t> out(24, 0);
    out[22] = static_cast<std::uint8_t>(count >> 8);
    out[23] = static_cast<std::uint8_t>(count);
    for (const std::string& n : names) {
        out.insert(out.end(), n.begin(), n.end());
        out.push_back(0);
    }
    return out;
}

TEST(NodesOfReply, ReadsTheCountedNamesAndNothingBeyondWhatArrived)
{
    EXPECT_EQ(NodesOfReply(Reply(2, {"\\HOME", "\\SYS2", "\\EXTRA"})),
              (std::vector<std::string>{"\\HOME", "\\SYS2"}));
    EXPECT_TRUE(NodesOfReply(Reply(0, {"\\HOME"})).empty()) << "no systems";
    EXPECT_TRUE(NodesOfReply(std::vector<std::uint8_t>(23, 0)).empty()) << "cut before the count";
    // A count larger than what came: the names that are there, and no read past the end.
    auto cut = Reply(5, {"\\HOME"});
    cut.push_back('\\');
    cut.push_back('S');
    const auto names = NodesOfReply(cut);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "\\HOME");
}

class NodeCache : public CacheFixture {
protected:
    NodeCache()
    {
        EXPECT_TRUE(cache.OpenCacheDatabase());
        EXPECT_TRUE(cache.EnsureCacheTables());
    }
};

TEST_F(NodeCache, ARepeatedOrOverlongNameIsSkippedAndTheRestIsKept)
{
    auto& db = *cache.Connection();
    StoreNodes(db, 1, {"\\HOME", "\\SYS2", "\\sys2", "\\TOOLONGNAME", "", "\\SYS3"});
    EXPECT_EQ(ReadNodes(db, 1), (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(NodeCache, NamesAreReadByNameWithoutCaseNotInTheOrderTheyCame)
{
    auto& db = *cache.Connection();
    StoreNodes(db, 1, {"\\SYS3", "\\home", "\\Sys10", "\\ALPHA", "\\sys2"});
    EXPECT_EQ(ReadNodes(db, 1),
              (std::vector<std::string>{"\\ALPHA", "\\home", "\\Sys10", "\\sys2", "\\SYS3"}));
}

TEST_F(NodeCache, NamesAreStoredAsDataNeverAsStatementText)
{
    auto& db = *cache.Connection();
    StoreNodes(db, 1, {"');DROP--", "\\A'B"});
    EXPECT_EQ(ReadNodes(db, 1), (std::vector<std::string>{"');DROP--", "\\A'B"}));
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE name = 'tblNode'"), 1);
}

TEST_F(NodeCache, EachSessionReadsOnlyItsOwnRows)
{
    auto& db = *cache.Connection();
    StoreNodes(db, 1, {"\\HOME"});
    StoreNodes(db, 2, {"\\HOME", "\\SYS9"});
    EXPECT_EQ(ReadNodes(db, 1), std::vector<std::string>{"\\HOME"});
    EXPECT_EQ(ReadNodes(db, 2), (std::vector<std::string>{"\\HOME", "\\SYS9"}));
}

} // namespace
} // namespace vek::test
