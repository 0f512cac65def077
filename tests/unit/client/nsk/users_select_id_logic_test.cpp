// The "Select ID" dialog's decisions without its window: the identifier it starts with, its node
// filter, the browse options of its run, what OK resolves and accepts, and its column order.
#include "client/nsk/users/select_id_logic.h"

#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vek::nsk {
namespace {

// SplitIdSpec trims the text and uppercases the node prefix but keeps the rest as typed. Text with
// no leading backslash has an empty node. NodeFilterOf also trims and uppercases, and "\*" gives
// an empty filter.
TEST(SelectIdLogic, StartingIdentifierAndNodeFilter)
{
    EXPECT_EQ(SplitIdSpec("  \\n1.SUPER.SUPER ").node, "\\N1");
    EXPECT_EQ(SplitIdSpec("  \\n1.SUPER.SUPER ").rest, "SUPER.SUPER");
    EXPECT_EQ(SplitIdSpec("john.smith-2").node, "");
    EXPECT_EQ(SplitIdSpec("john.smith-2").rest, "john.smith-2");
    EXPECT_EQ(SplitIdSpec("\\N1").rest, "");
    EXPECT_EQ(NodeFilterOf(" \\sys2 "), "\\SYS2");
    EXPECT_EQ(NodeFilterOf("\\*"), "");
}

// The scope sets the Show flags and NodeFilter from the options and node, then restores them when
// it ends. GroupFilter is never touched.
TEST(SelectIdLogic, TheRunsBrowseOptionsArePutBackAfterwards)
{
    TNskBrowseOptions browse;
    browse.NodeFilter = "\\OLD";
    browse.GroupFilter = 100;
    {
        TBrowseScope scope(browse, kIdNoAliases | kIdShowFileShares, "\\N1");
        EXPECT_FALSE(browse.ShowAliases);
        EXPECT_TRUE(browse.ShowUsers);
        EXPECT_TRUE(browse.ShowFileSharingGroups);
        EXPECT_EQ(browse.NodeFilter, "\\N1");
        EXPECT_EQ(browse.GroupFilter, 100) << "the group filter is the dialog's";
    }
    EXPECT_FALSE(browse.ShowFileSharingGroups);
    EXPECT_EQ(browse.NodeFilter, "\\OLD");
    // This scope lasts to the end of the test and checks kIdOnlyAliases alone.
    TBrowseScope aliasesOnly(browse, kIdOnlyAliases, "");
    EXPECT_TRUE(browse.ShowAliases);
    EXPECT_FALSE(browse.ShowUsers);
}

struct OkCase {
    const char* what;
    const char* text;
    std::uint8_t options;
    const char* specNode;
    const char* nodeFilter;
    TOkOutcome outcome;
    std::vector<std::string> resolved; // what OK asked to resolve, in order
    const char* name;                  // the choice when it closes
};

// The node comes from the typed system if there is one, else specNode, else the node filter, else
// the home node. In these cases, a bare name has its part before the first dot uppercased
// ("super.super" becomes "SUPER.super"), while text after a typed system is kept as typed. Under
// 0x11, ".*" is tried first and the plain name only after that fails. Under 0x12 only the ".*"
// form is tried.
TEST(SelectIdLogic, OkResolvesWithThePrefixAndRefusesWhatTheOptionsExclude)
{
    const OkCase cases[] = {
        {"a user typed with its system",
         "\\n1.SUPER.SUPER",
         0x10,
         "",
         "",
         TOkOutcome::Close,
         {"\\N1.SUPER.SUPER"},
         "SUPER.SUPER"},
        {"alias case kept after the system",
         " \\n1.john.Smith ",
         0x10,
         "",
         "",
         TOkOutcome::Close,
         {"\\N1.john.Smith"},
         "john"},
        {"bare name on the identifier's system",
         "super.super",
         0x10,
         "\\N1",
         "",
         TOkOutcome::Close,
         {"\\N1.SUPER.super"},
         "SUPER.SUPER"},
        {"bare name on the node filter",
         "SUPER.SUPER",
         0x10,
         "",
         "\\N2",
         TOkOutcome::Close,
         {"\\N2.SUPER.SUPER"},
         "SUPER.SUPER"},
        {"bare name on the home node",
         "SUPER.SUPER",
         0x10,
         "",
         "",
         TOkOutcome::Close,
         {"\\HOME.SUPER.SUPER"},
         "SUPER.SUPER"},
        {"unknown", "\\N1.NOBODY", 0x10, "", "", TOkOutcome::Beep, {"\\N1.NOBODY"}, ""},
        {"group first where one may be chosen",
         "\\N1.SUPER",
         0x11,
         "",
         "",
         TOkOutcome::Close,
         {"\\N1.SUPER.*"},
         "SUPER"},
        {"then the user",
         "\\N1.SUPER.SUPER",
         0x11,
         "",
         "",
         TOkOutcome::Close,
         {"\\N1.SUPER.SUPER.*", "\\N1.SUPER.SUPER"},
         "SUPER.SUPER"},
        {"only a group: a user beeps",
         "\\N1.SUPER.SUPER",
         0x12,
         "",
         "",
         TOkOutcome::Beep,
         {"\\N1.SUPER.SUPER.*"},
         ""},
        {"aliases refused",
         "\\N1.john.Smith",
         0x50,
         "",
         "",
         TOkOutcome::Beep,
         {"\\N1.john.Smith"},
         ""},
        {"users refused",
         "\\N1.SUPER.SUPER",
         0x90,
         "",
         "",
         TOkOutcome::Beep,
         {"\\N1.SUPER.SUPER"},
         ""},
        {"only aliases: an alias",
         "\\N1.john.Smith",
         0x90,
         "",
         "",
         TOkOutcome::Close,
         {"\\N1.john.Smith"},
         "john"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> asked;
        // Splits at the first dot into node and rest, and resolves just three rests. It ignores
        // the options, so every refusal comes from SelectIdOk itself.
        const TResolve resolve = [&](std::string_view id, std::uint8_t, TResolvedId& out) {
            asked.emplace_back(id);
            const std::string rest(id.substr(id.find('.') + 1));
            out.node = std::string(id.substr(0, id.find('.')));
            if (rest == "SUPER.SUPER" || rest == "SUPER.super") {
                out = {out.node, "SUPER.SUPER", 255, 255, false, true};
                return true;
            }
            if (rest == "SUPER.*") {
                out = {out.node, "SUPER", -1, 255, false, true};
                return true;
            }
            if (rest == "john.Smith") {
                out = {out.node, "john", 3, 100, true, true};
                return true;
            }
            return false;
        };
        TSelectedId selected;
        EXPECT_EQ(
            SelectIdOk(c.text, c.options, c.specNode, c.nodeFilter, "\\HOME", resolve, selected),
            c.outcome);
        EXPECT_EQ(asked, c.resolved);
        // A beep leaves selected.name empty.
        EXPECT_EQ(selected.name, c.name);
    }
}

// Column 1 compares numerically only when both texts are numbers, so 1000 sorts after 987. "1x"
// falls back to text order, and an empty text sorts before "001". Column 0 ignores case, while
// column 2 respects it, putting "b" after "B".
TEST(SelectIdLogic, ColumnOrder)
{
    const auto compare = [](int column, const char* a, const char* b) {
        return CompareListTexts(column, QString::fromLatin1(a), QString::fromLatin1(b));
    };
    EXPECT_LT(compare(0, "alpha", "BETA"), 0) << "captions without case";
    EXPECT_EQ(compare(0, "Super", "SUPER"), 0);
    EXPECT_LT(compare(1, "9", "10"), 0) << "numbers as numbers";
    EXPECT_GT(compare(1, "1000", "987"), 0);
    EXPECT_LT(compare(1, "1x", "987"), 0) << "not a number: as text";
    EXPECT_LT(compare(1, "", "001"), 0);
    EXPECT_GT(compare(2, "b", "B"), 0) << "other texts with case";
}

} // namespace
} // namespace vek::nsk
