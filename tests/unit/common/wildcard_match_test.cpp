// The file filter's '*' / '?' match, its case rule and its backtrack limit.
#include "common/nsk/nsk_names.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vek::common::WildcardMatch;

struct MatchCase {
    std::string pattern;
    std::string text;
    bool ignoreCase;
    bool match;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.pattern) << " ~ " << testing::PrintToString(c.text)
        << (c.ignoreCase ? " (no case)" : "");
}

class Wildcard : public testing::TestWithParam<MatchCase> {};
TEST_P(Wildcard, Match)
{
    const auto& c = GetParam();
    EXPECT_EQ(WildcardMatch(c.pattern, c.text, c.ignoreCase), c.match);
}

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wildcard,
    testing::Values(
        MatchCase{"*.TXT", "readme.txt", true, true},
        MatchCase{"*.TXT", "readme.txt", false, false}, MatchCase{"A?C", "ABC", false, true},
        MatchCase{"A?C", "AC", false, false}, MatchCase{"ABC", "ABC", false, true},
        MatchCase{"ABC", "ABCD", false, false}, MatchCase{"ABCD", "ABC", false, false},
        MatchCase{"*", "X", false, true}, MatchCase{"*", "", false, false},
        MatchCase{"", "X", false, false}, MatchCase{"", "", false, false},
        MatchCase{"A*", "A", false, true}, MatchCase{"A**", "A", false, true},
        MatchCase{"A*", "ABC", false, true}, MatchCase{"*C", "ABC", false, true},
        MatchCase{"*B*", "ABC", false, true}, MatchCase{"*X*", "ABC", false, false},
        // backtracking: the first 'A' found is not the one that lets the rest match
        MatchCase{"*AB", "AAB", false, true}, MatchCase{"*A*B", "XAYAB", false, true},
        MatchCase{"*.*.TXT", "A.B.C.TXT", false, true},
        // '?' in a '*' run needs one character each: before the end and before more pattern
        MatchCase{"*?", "", false, false}, MatchCase{"*??", "A", false, false},
        MatchCase{"*??", "AB", false, true}, MatchCase{"*?.TXT", ".TXT", false, false},
        MatchCase{"*?.TXT", "A.TXT", false, true}, MatchCase{"*??X", "AX", false, false},
        MatchCase{"*??X", "ABX", false, true}, MatchCase{"?*?", "AB", false, true},
        MatchCase{"?*?", "A", false, false},
        // case is ignored for letters only
        MatchCase{"a1_", "A1_", true, true}, MatchCase{"\xE9", "\xC9", true, false},
        // 16 backtrack points are kept; a 17th is refused
        MatchCase{Repeat("*A", 16), std::string(16, 'A'), false, true},
        MatchCase{Repeat("*A", 17), std::string(17, 'A'), false, false}));

} // namespace
