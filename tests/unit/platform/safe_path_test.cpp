// Names from outside text must stay one plain entry of their folder.
#include "platform/files/safe_path.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using vek::platform::IsSafeChildName;
using vek::platform::SafeChildNameOf;
using vek::platform::SafeChildPath;

// One candidate name and whether it must be accepted as a single plain entry of its folder.
struct SafeNameCase {
    std::string name;
    bool safe;
};

// Googletest prints the parameter with this in failure messages. PrintToString quotes and escapes
// the name, so NUL and control characters stay visible.
void PrintTo(const SafeNameCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.name);
}

class SafeChildName : public testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeChildName, AcceptsOnlyOnePlainEntry)
{
    const auto& c = GetParam();
    EXPECT_EQ(IsSafeChildName(c.name), c.safe) << "name: " << c.name;
    // SafeChildPath must agree with IsSafeChildName: it gives a path exactly when the name is
    // safe.
    EXPECT_EQ(SafeChildPath("/base", c.name).has_value(), c.safe);
    // Made usable, an unsafe name keeps its length (each bad character one '_') or falls back.
    const std::string usable = SafeChildNameOf(c.name, "fallback");
    EXPECT_TRUE(IsSafeChildName(usable)) << "name: " << c.name;
    if (c.safe) {
        EXPECT_EQ(usable, c.name);
    } else if (usable != "fallback") {
        EXPECT_EQ(usable.size(), c.name.size()) << "name: " << c.name;
    }
}

// "..." and ".hidden" pass, because only "." and ".." are refused among dotted names. The string
// built with an explicit length of 3 keeps its embedded NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeChildName,
    testing::Values(SafeNameCase{"Default", true}, SafeNameCase{"My Session 2", true},
                    SafeNameCase{"\\SYSTEM", false}, SafeNameCase{"host.example.com", true},
                    SafeNameCase{"...", true}, SafeNameCase{".hidden", true},
                    SafeNameCase{"caf\xc3\xa9", true}, SafeNameCase{"", false},
                    SafeNameCase{".", false}, SafeNameCase{"..", false}, SafeNameCase{"a/b", false},
                    SafeNameCase{"/etc", false}, SafeNameCase{"a\\b", false},
                    SafeNameCase{std::string("a\0b", 3), false}, SafeNameCase{"tab\there", false},
                    SafeNameCase{"line\n", false}, SafeNameCase{"del\x7f", false},
                    SafeNameCase{"\x1b[31m", false}));

TEST(SafeChildNameOf, ReplacesWhatCannotStandInOneEntry)
{
    EXPECT_EQ(SafeChildNameOf("a/b\\c", "x"), "a_b_c");
    // Each of the newline and the escape byte becomes one '_', so six bytes stay six.
    EXPECT_EQ(SafeChildNameOf("line\n\x1b", "x"), "line__");
    // ".." and "" have nothing to replace, so the fallback is returned whole.
    EXPECT_EQ(SafeChildNameOf("..", "x"), "x");
    EXPECT_EQ(SafeChildNameOf("", "x"), "x");
}

TEST(SafeChildPathJoin, StaysInsideTheFolder)
{
    // The joined path has the base as its parent and the name as its only last part.
    const auto p = SafeChildPath("/var/lib/orvalent", "Default");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->parent_path(), "/var/lib/orvalent");
    EXPECT_EQ(p->filename(), "Default");
}

} // namespace
