// Parsing of user names and numbers, with system prefixes and '*' parts.
#include "common/nsk/nsk_names.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using vek::common::ParseUserName;
using vek::common::TParsedUserName;

// An input and the parse it must give, or none when it must fail.
struct ParseCase {
    std::string text;
    std::optional<TParsedUserName> result;
};

// Prints only the input text, so a failing row is named by its input in gtest output.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text);
}

ParseCase Ok(std::string text, std::string sys, std::string group, std::string user, bool numeric)
{
    return {std::move(text),
            TParsedUserName{std::move(sys), std::move(group), std::move(user), numeric}};
}

ParseCase Fails(std::string text)
{
    return {std::move(text), std::nullopt};
}

class UserName : public testing::TestWithParam<ParseCase> {};
TEST_P(UserName, Parse)
{
    // Each field is compared on its own, so a failure names the field that differs.
    const auto got = ParseUserName(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().result.has_value());
    if (got) {
        EXPECT_EQ(got->system, GetParam().result->system);
        EXPECT_EQ(got->group, GetParam().result->group);
        EXPECT_EQ(got->user, GetParam().result->user);
        EXPECT_EQ(got->numeric, GetParam().result->numeric);
    }
}

// Names come back uppercased and trimmed, numbers zero-padded ("8,1" gives 008 and 001, "1000"
// gives 01000, "00000001" gives 001); a group number above 255 passes only with a '*' user, a
// system name holds at most eight characters counting the backslash, a user name must start with a
// letter, and an embedded NUL is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, UserName,
    testing::Values(
        Ok("\\prod.super.user", "\\PROD", "SUPER", "USER", false),
        Ok("8,1", "", "008", "001", true), Ok("1000,*", "", "01000", "*", true), Fails("1000,5"),
        Ok("super.*", "", "SUPER", "*", false), Fails("super.1a"), Fails("super."),
        Ok("  super.user  ", "", "SUPER", "USER", false), Ok("super.a1", "", "SUPER", "A1", false),
        Ok("*.*", "", "*", "*", false), Ok("*,*", "", "*", "*", true),
        Ok("255,255", "", "255", "255", true), Fails("255,256"), Fails("1,"), Fails(",1"),
        Ok("\\sys.8,*", "\\SYS", "008", "*", true), Ok("\\sys.*.*", "\\SYS", "*", "*", false),
        // a system name alone: empty group and user, also at the full 8 characters
        Ok("\\SYS", "\\SYS", "", "", false), Ok("\\ABCDEFG", "\\ABCDEFG", "", "", false),
        Ok("\\ABCDEFG.G.U", "\\ABCDEFG", "G", "U", false), Fails("\\ABCDEFGH"), Fails("\\SYS."),
        Fails("SUPER"), Fails("*"), Fails("*.U"), Fails("8"), Fails(""),
        // 8 characters per name, 8 digits per number
        Ok("ABCDEFGH.ABCDEFGH", "", "ABCDEFGH", "ABCDEFGH", false), Fails("ABCDEFGHI.U"),
        Fails("G.ABCDEFGHI"), Ok("00000001,00000002", "", "001", "002", true), Fails("000000001,1"),
        Fails("1,000000001"), Ok("99999999,*", "", "99999999", "*", true), Fails("super.user.x"),
        Fails("super user"), Fails("super.us*"), Fails(std::string("super.us\0er", 11))));

} // namespace

namespace {

using vek::common::ParseUserSpec;
using vek::common::UserSpecKind;

// The logon-name forms: parts as parsed (node, group, user, numeric) and the kind the logon
// dialog judges by; a refusal has kind 2 and no parts.
struct SpecCase {
    std::string text;
    bool parses;
    std::string node, group, user;
    bool numeric;
    // The kind UserSpecKind must report: 0 for a group.user name, 10 with a node, 2 for numeric
    // forms and every refusal, as the table below shows.
    int kind;
};

void PrintTo(const SpecCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text);
}

SpecCase Spec(std::string text, std::string node, std::string group, std::string user, bool numeric,
              int kind)
{
    return {std::move(text), true, std::move(node), std::move(group), std::move(user),
            numeric,         kind};
}

SpecCase Refused(std::string text)
{
    return {std::move(text), false, "", "", "", false, 2};
}

// Runs once per row of the table below.
class LogonName : public testing::TestWithParam<SpecCase> {};
TEST_P(LogonName, ParseAndKind)
{
    const SpecCase& c = GetParam();
    // Outputs are preset to non-empty values, so a refusal that writes any of them is caught.
    std::string node = "n", group = "g", user = "u";
    bool numeric = false;
    // The argument order puts numeric before user.
    ASSERT_EQ(ParseUserSpec(c.text, node, group, numeric, user), c.parses);
    if (c.parses) {
        EXPECT_EQ(node, c.node);
        EXPECT_EQ(group, c.group);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(numeric, c.numeric);
    } else {
        EXPECT_EQ(node + group + user, "ngu"); // outputs untouched
    }
    // The kind is checked for every row, refused ones included.
    EXPECT_EQ(UserSpecKind(c.text), c.kind);
}

// Unlike ParseUserName, this form refuses a node alone and any number above 255 ("1000,*" too),
// pads numbers to three digits, and rejects a user part not starting with a letter ("*.1",
// "GROUP.1A"), while '*' stands for either part.
INSTANTIATE_TEST_SUITE_P(
    Table, LogonName,
    testing::Values(
        Spec("GROUP.USER", "", "GROUP", "USER", false, 0),
        Spec(" group.user ", "", "GROUP", "USER", false, 0),
        Spec("\\SYS.GROUP.USER", "\\SYS", "GROUP", "USER", false, 10),
        Spec("\\sysabcd.g.u", "\\SYSABCD", "G", "U", false, 10), Refused("\\SYSABCDE.G.U"),
        // a node alone names no user
        Refused("\\SYS"), Refused("\\"), Refused(" \\sys2 "), Refused("\\SYS."),
        // the wildcard forms, each one listed as accepted
        Spec("*.USER", "", "*", "USER", false, 0), Spec("GROUP.*", "", "GROUP", "*", false, 0),
        Spec("*.*", "", "*", "*", false, 0), Spec("*,*", "", "*", "*", true, 2),
        Spec("*,20", "", "*", "020", true, 2), Spec("20,*", "", "020", "*", true, 2),
        // numbers: at most 255, three digits
        Spec("10,20", "", "010", "020", true, 2), Spec("255,255", "", "255", "255", true, 2),
        Refused("256,1"), Refused("1,256"), Refused("1000,*"), Refused("1,"),
        // 8 characters a part, a user name starting with a letter
        Spec("ABCDEFGH.ABCDEFGH", "", "ABCDEFGH", "ABCDEFGH", false, 0), Refused("ABCDEFGHI.USER"),
        Refused("GROUP.ABCDEFGHI"), Refused("GROUP.1A"), Refused("*.1"), Refused("*,A"),
        Refused("GROUP."), Refused("GROUP"), Refused(""), Refused("GROUP.USER.X"),
        Refused("MY-ALIAS")));

} // namespace
