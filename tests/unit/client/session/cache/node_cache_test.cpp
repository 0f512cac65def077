// The session's cached node list: how the rows of this run replace the earlier ones without one
// odd name costing the rest.
#include "cache_fixture.h"
#include "client/session/cache/node_cache.h"
#include "client/session/road/host_header.h"

#include <cstring>

namespace vek::test {
namespace {

using session::ReadNodes;
using session::StoreNodes;

// Each test starts with the cache open and its three tables made; EXPECT_TRUE reports a failure to
// open but still lets the test body run.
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
    // The second name differs from the first only in case, one is overlong and one is empty, so
    // three rows survive; no box appears, so one rejected row neither stops the rest nor reaches
    // the user.
    StoreNodes(db, 1, {"\\HOME", "\\SYS2", "\\sys2", "\\TOOLONGNAME", "", "\\SYS3"});
    EXPECT_EQ(ReadNodes(db, 1), (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"}));
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(NodeCache, NamesAreReadByNameWithoutCaseNotInTheOrderTheyCame)
{
    auto& db = *cache.Connection();
    // Order is by name without case and textual, not numeric: "\\Sys10" comes before "\\sys2"
    // because '1' sorts before '2'.
    StoreNodes(db, 1, {"\\SYS3", "\\home", "\\Sys10", "\\ALPHA", "\\sys2"});
    EXPECT_EQ(ReadNodes(db, 1),
              (std::vector<std::string>{"\\ALPHA", "\\home", "\\Sys10", "\\sys2", "\\SYS3"}));
}

TEST_F(NodeCache, NamesAreStoredAsDataNeverAsStatementText)
{
    auto& db = *cache.Connection();
    // A quote, a statement end and a comment marker come back unchanged, and tblNode still exists
    // afterwards.
    StoreNodes(db, 1, {"');DROP--", "\\A'B"});
    EXPECT_EQ(ReadNodes(db, 1), (std::vector<std::string>{"');DROP--", "\\A'B"}));
    EXPECT_EQ(Number("SELECT count(*) FROM sqlite_master WHERE name = 'tblNode'"), 1);
}

TEST_F(NodeCache, EachSessionReadsOnlyItsOwnRows)
{
    auto& db = *cache.Connection();
    // Session 2 stores "\\HOME" too; the per-session key lets the same name stand once in each
    // session.
    StoreNodes(db, 1, {"\\HOME"});
    StoreNodes(db, 2, {"\\HOME", "\\SYS9"});
    EXPECT_EQ(ReadNodes(db, 1), std::vector<std::string>{"\\HOME"});
    EXPECT_EQ(ReadNodes(db, 2), (std::vector<std::string>{"\\HOME", "\\SYS9"}));
}

} // namespace
} // namespace vek::test
