// The list of known systems: one entry per name, kept in the order learnt.
#include "common/nsk/system_list.h"

#include <gtest/gtest.h>

namespace {

using vek::common::tSystems;

// Names are trimmed and upper-cased before they are compared, so the three spellings of \PROD make
// a single entry.
TEST(SystemList, NamesAreNormalisedAndKeptOnce)
{
    tSystems list;
    EXPECT_EQ(list.FindSystem("\\PROD"), nullptr);
    list.AddSystem("  \\prod  ");
    list.AddSystem("\\PROD");
    list.AddSystem("\\Prod ");
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0].name, "\\PROD");

    // Names are cut to eight characters: "\DEVELOPMENT" is stored as "\DEVELOP", and a lookup
    // trims and upper-cases its argument the same way.
    list.AddSystem("\\DEVELOPMENT");
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list[1].name, "\\DEVELOP");
    EXPECT_EQ(list.FindSystem(" \\develop "), &list[1]);
}

TEST(SystemList, EntriesKeepTheirStatusAsTheListGrows)
{
    tSystems list;
    list.AddSystem("\\A");
    auto* a = list.FindSystem("\\a");
    ASSERT_NE(a, nullptr);
    a->lastRequest = 7001;
    a->lastStatus = 86;
    // After a hundred more additions, the pointer taken earlier must still reach the same entry
    // with its fields intact.
    for (int i = 0; i < 100; ++i)
        list.AddSystem("\\S" + std::to_string(i));
    EXPECT_EQ(list.FindSystem("\\A"), a);
    EXPECT_EQ(a->lastRequest, 7001);
    EXPECT_EQ(a->lastStatus, 86);
    // A freshly added entry starts with status 0.
    EXPECT_EQ(list[1].lastStatus, 0);
}

} // namespace
