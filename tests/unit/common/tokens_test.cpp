// Token helpers: counting and taking pieces of a separated text, and building a list.
#include "common/text/tokens.h"

#include <gtest/gtest.h>

namespace vek::common {
namespace {

TEST(Tokens, CountAndGet)
{
    // An empty text has no tokens, any other text has one more token than separators, so "|" holds
    // two empty ones.
    EXPECT_EQ(CountTokens("1|2|3|4", '|'), 4);
    EXPECT_EQ(CountTokens("", '|'), 0);
    EXPECT_EQ(CountTokens("abc", '|'), 1);
    EXPECT_EQ(CountTokens("|", '|'), 2);
    // Indexes start at 0; an index past the last token or between two adjacent separators gives an
    // empty text.
    EXPECT_EQ(GetToken("1|2|3|4", '|', 2), "3");
    EXPECT_EQ(GetToken("1|2|3|4", '|', 0), "1");
    EXPECT_EQ(GetToken("1|2|3|4", '|', 3), "4");
    EXPECT_EQ(GetToken("1|2|3|4", '|', 4), "");
    EXPECT_EQ(GetToken("a||c", '|', 1), "");
    EXPECT_EQ(GetToken("a||c", '|', 2), "c");
    EXPECT_EQ(GetToken("", '|', 0), "");
}

TEST(Tokens, AppendWithSeparatorSkipsBlankItems)
{
    std::string list;
    // Items are trimmed and blank ones skipped; the separator goes only between kept items, so the
    // commas inside an item stay.
    AppendWithSeparator(list, " NAME1,101 ", ", ");
    AppendWithSeparator(list, "   ", ", ");
    AppendWithSeparator(list, "NAME2,700", ", ");
    EXPECT_EQ(list, "NAME1,101, NAME2,700");
}

} // namespace
} // namespace vek::common
