// Parsing of user names and numbers, with system prefixes and '*' parts.
#include "common/nsk/nsk_names.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using vek::common::ParseUserName;
using vek::common::TParsedUserName;

struct ParseCase {
    std::string text;
    std::optional<TParsedUserName> result;
};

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
    const auto got = ParseUserName(GetParam().text);
    ASSERT_EQ(got.has_value(), GetParam().result.has_value());
    if (got) {
        EXPECT_EQ(got->system, GetParam().result->system);
        EXPECT_EQ(got->group, GetParam().result->group);
        EXPECT_EQ(got->user, GetParam().result->user);
        EXPECT_EQ(got->numeric, GetParam().result->numeric);
    }
}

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
