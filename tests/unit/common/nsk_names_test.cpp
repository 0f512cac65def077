// Guardian, system and alias name checks, object-type names and system-name extraction.
#include "common/nsk/nsk_names.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::common;

// One row of a parameterised table: the text, the name kind it is checked under, and the expected
// verdict.
struct NameCase {
    std::string text;
    tONameType kind;
    bool valid;
};

// gtest calls this overload to print a failing parameter; PrintToString quotes the text, so
// blanks, tabs and backslashes show, and the kind prints as its number.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " kind " << int(c.kind);
}

class FileName : public testing::TestWithParam<NameCase> {};
TEST_P(FileName, Check)
{
    EXPECT_EQ(IsValidFileName(GetParam().text, GetParam().kind), GetParam().valid);
}
// Each row runs as its own test instance. "FILE1" alone fails while "SUBV.FILE1" passes, so
// subvolume and file are required; "$DATAVOLUM" is 10 characters counting the $, past the limit of
// 8; "$DATA.$X.FILE" fails because only the volume part may start with $.
INSTANTIATE_TEST_SUITE_P(
    Table, FileName,
    testing::Values(
        NameCase{"\\PROD.$DATA.SUBV.FILE1", ONT_NetworkSpecific, true},
        NameCase{"\\PROD.$DATA.SUBV.FILE*", ONT_NetworkSpecific, false},
        NameCase{"$DATA.SUBV.FILE1", ONT_NetworkSpecific, true},
        NameCase{"FILE1", ONT_NetworkSpecific, false},
        NameCase{"SUBV.FILE1", ONT_NetworkSpecific, true},
        NameCase{"$DATAVOLUM.A.B", ONT_NetworkSpecific, false},
        NameCase{"\\*.$DATA.SUBV.*", ONT_AllNetwork, true},
        NameCase{"\\PROD.$DATA.SUBV.F", ONT_AllNetwork, false},
        // a system part followed directly by subvolume and file
        NameCase{"\\PROD.SUBV.FILE", ONT_Network, true},
        // part limits count the \ or $: 8 characters pass, 9 do not
        NameCase{"\\PROD123.$DATA123.SUBVOL12.FILE1234", ONT_Network, true},
        NameCase{"\\PROD1234.$DATA.SUBV.FILE", ONT_Network, false},
        NameCase{"$DATA1234.SUBV.FILE", ONT_Network, false},
        NameCase{"SUBVOL123.FILE", ONT_Network, false},
        NameCase{"SUBV.FILE12345", ONT_Network, false},
        // blanks around the name are skipped, inside it they end it
        NameCase{"  $DATA.SUBV.FILE  ", ONT_Local, true},
        NameCase{"$DATA.SUBV.FILE X", ONT_Local, false},
        NameCase{"$DATA .SUBV.FILE", ONT_Local, false},
        // parts start with a letter; digits follow
        NameCase{"$1DATA.SUBV.FILE", ONT_Local, false}, NameCase{"1SUBV.FILE", ONT_Local, false},
        NameCase{"SUBV.1FILE", ONT_Local, false}, NameCase{"SUBV1.FILE2", ONT_Local, true},
        NameCase{"\\1PROD.SUBV.FILE", ONT_Network, false},
        // a '?' may not follow the backslash, a '*' only as the whole system part
        NameCase{"\\?.SUBV.FILE", ONT_AnyNetwork, false},
        NameCase{"\\*X.SUBV.FILE", ONT_AnyNetwork, false},
        NameCase{"\\*.SUBV.FILE", ONT_AnyNetwork, true},
        NameCase{"\\*.SUBV.FILE", ONT_Network, false},
        // wildcards in every part, only where the kind allows them
        NameCase{"$D?TA.S*.F?LE", ONT_Local, true},
        NameCase{"$D?TA.S*.F?LE", ONT_SpecificLocal, false}, NameCase{"*.*", ONT_Local, true},
        NameCase{"$*.*.*", ONT_Local, true},
        // incomplete names and stray characters
        NameCase{"", ONT_Local, false}, NameCase{"   ", ONT_Local, false},
        NameCase{"$DATA.SUBV", ONT_Local, false}, NameCase{"$DATA.SUBV.", ONT_Local, false},
        NameCase{"SUBV..FILE", ONT_Local, false}, NameCase{"\\PROD", ONT_Network, false},
        NameCase{"SUBV.FI-LE", ONT_Local, false}, NameCase{"SUBV.FILE\t", ONT_Local, false},
        NameCase{"$DATA.$X.FILE", ONT_Local, false},
        NameCase{"\\PROD.$DATA.SUBV.FILE", ONT_Local, false}));

class SubvolName : public testing::TestWithParam<NameCase> {};
TEST_P(SubvolName, Check)
{
    EXPECT_EQ(IsValidSubvolName(GetParam().text, GetParam().kind), GetParam().valid);
}
// The subvolume must be the last part: "$DATA" alone or with a file after the subvolume fails.
// "SUBVOL12" (8 characters) passes and "SUBVOL123" fails. ONT_AllNetworkSpecific takes "\*" but
// not the named system "\SYS".
INSTANTIATE_TEST_SUITE_P(
    Table, SubvolName,
    testing::Values(NameCase{"SUBV", ONT_Local, true}, NameCase{"\\PROD.SUBV", ONT_Local, false},
                    NameCase{"1SUBV", ONT_Local, false},
                    NameCase{"\\PROD.$DATA.SUBV", ONT_NetworkSpecific, true},
                    NameCase{"\\PROD.SUBV", ONT_Network, true},
                    NameCase{"$DATA.SUBV  ", ONT_Local, true},
                    NameCase{"$DATA.SUBV.FILE", ONT_Local, false},
                    NameCase{"$DATA", ONT_Local, false}, NameCase{"$DATA.", ONT_Local, false},
                    NameCase{"SUBV*", ONT_Local, true}, NameCase{"SUBV*", ONT_SpecificLocal, false},
                    NameCase{"SUBVOL12", ONT_Local, true}, NameCase{"SUBVOL123", ONT_Local, false},
                    NameCase{"SUBV X", ONT_Local, false}, NameCase{"", ONT_Local, false},
                    NameCase{"\\*.$DATA.SUBV", ONT_AllNetworkSpecific, true},
                    NameCase{"\\SYS.$DATA.SUBV", ONT_AllNetworkSpecific, false}));

// Adds the keyword switch and the caller's length limit to a name row.
struct DollarCase {
    std::string text;
    tONameType kind;
    bool keywords;
    int limit;
    bool valid;
};

// The keyword flag and limit are printed as well, since several rows share the same text.
void PrintTo(const DollarCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " kind " << int(c.kind) << " kw " << c.keywords
        << " limit " << c.limit;
}

class DollarName : public testing::TestWithParam<DollarCase> {};
TEST_P(DollarName, Check)
{
    const auto& c = GetParam();
    EXPECT_EQ(IsValidDollarName(c.text, c.kind, c.keywords, c.limit), c.valid);
}
// "ZSPI" fails even with keywords allowed, so only the keyword forms may stand in for a $ name. A
// lone "*" fails while "$A*" passes for a wildcard kind, so the $ and a leading letter come first.
INSTANTIATE_TEST_SUITE_P(
    Table, DollarName,
    testing::Values(DollarCase{"$ZSPI", ONT_Local, false, 8, true},
                    DollarCase{"\\PROD.$ZSPI", ONT_Network, false, 8, true},
                    DollarCase{"\\PROD.$ZSPI", ONT_Local, false, 8, false},
                    DollarCase{" $Z1 ", ONT_Local, false, 8, true},
                    // the caller's limit counts the $, and holds after a system part too
                    DollarCase{"$ABCDE", ONT_Local, false, 6, true},
                    DollarCase{"$ABCDEF", ONT_Local, false, 6, false},
                    DollarCase{"\\PROD.$ABCDEF", ONT_Network, false, 6, false},
                    DollarCase{"$ABCDEFGHIJK", ONT_Local, false, 12, true},
                    // the system part keeps its own limit of 8
                    DollarCase{"\\PROD1234.$A", ONT_Network, false, 12, false},
                    DollarCase{"$1A", ONT_Local, false, 8, false},
                    DollarCase{"$A.B", ONT_Local, false, 8, false},
                    DollarCase{"$", ONT_Local, false, 8, false},
                    DollarCase{"$A*", ONT_Local, false, 8, true},
                    DollarCase{"$A*", ONT_SpecificLocal, false, 8, false},
                    DollarCase{"*", ONT_Local, false, 8, false},
                    DollarCase{"1", ONT_Local, false, 8, false},
                    // keywords: the whole rest of the text, in any case, and only when allowed
                    DollarCase{"NAMED", ONT_Local, true, 8, true},
                    DollarCase{"unnamed", ONT_Local, true, 8, true},
                    DollarCase{"  Named", ONT_Local, true, 8, true},
                    DollarCase{"NAMED ", ONT_Local, true, 8, false},
                    DollarCase{"NAMEDX", ONT_Local, true, 8, false},
                    DollarCase{"NAMED", ONT_Local, false, 8, false},
                    DollarCase{"\\PROD.NAMED", ONT_Network, true, 8, true},
                    DollarCase{"\\PROD.NAMED", ONT_Local, true, 8, false},
                    DollarCase{"ZSPI", ONT_Local, true, 8, false}));

TEST(DollarNameShortForms, CollectorAndDollar8AreTheLimit8FormWithoutKeywords)
{
    // Both checks share one two-argument signature, so each passes through the same assertions as
    // a plain function pointer: "$ZHOME12" is 8 characters counting the $, one more fails, "NAMED"
    // is refused, and a named system is accepted under ONT_AnyNetwork.
    for (const auto check : {IsValidCollectorName, IsValidDollarName8}) {
        EXPECT_TRUE(check("$ZHOME12", ONT_Local));
        EXPECT_FALSE(check("$ZHOME123", ONT_Local));
        EXPECT_FALSE(check("NAMED", ONT_Local));
        EXPECT_TRUE(check("\\SYS.$S", ONT_AnyNetwork));
    }
}

// The four permissions of each kind, seen through the file-name check.
TEST(NameKinds, PermissionsOfEveryKind)
{
    struct Probe {
        const char* name;
        std::array<bool, 8> validFor; // indexed by tONameType
    };
    // In these probes even kind indices allow wildcards, indices 2, 3, 6 and 7 accept a named
    // system, and indices 4 to 7 accept "\*".
    const std::array<Probe, 4> probes{{
        {"$DATA.SUBV.FILE", {true, true, true, true, true, true, true, true}},
        {"$DATA.SUBV.F*", {true, false, true, false, true, false, true, false}},
        {"\\PROD.$DATA.SUBV.FILE", {false, false, true, true, false, false, true, true}},
        {"\\*.$DATA.SUBV.FILE", {false, false, false, false, true, true, true, true}},
    }};
    for (const auto& p : probes) {
        // Every probe is checked against all eight kinds, so one wrong permission bit shows as a
        // single failure.
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(IsValidFileName(p.name, static_cast<tONameType>(k)), p.validFor[k])
                << p.name << " kind " << k;
        }
    }
    // Index 8 lies past the probed kinds and rejects even a plain local name.
    EXPECT_FALSE(IsValidFileName("$DATA.SUBV.FILE", static_cast<tONameType>(8)));
}

TEST(CharacterClasses, AsciiOnly)
{
    // Bytes above 127 count as neither letters nor digits, and the underscore is not a letter.
    EXPECT_TRUE(IsAlpha('a'));
    EXPECT_TRUE(IsAlpha('Z'));
    EXPECT_FALSE(IsAlpha('\xE9')); // a Latin-1 letter is not a name letter
    EXPECT_FALSE(IsAlpha('_'));
    EXPECT_TRUE(IsDigit('0'));
    EXPECT_FALSE(IsDigit('\xB2'));
    EXPECT_TRUE(IsAlnum('9'));
    EXPECT_FALSE(IsAlnum(' '));
}

TEST(ObjectTypes, NamesByIndex)
{
    // Index -1 names all types, and 0 through 13 each have a name.
    EXPECT_EQ(ObjectTypeToStr(-1), "ALL");
    EXPECT_EQ(ObjectTypeToStr(0), "UNKNOWN");
    EXPECT_EQ(ObjectTypeToStr(3), "DISKFILE");
    EXPECT_EQ(ObjectTypeToStr(9), "SECURITYADMIN");
    EXPECT_EQ(ObjectTypeToStr(13), "GROUP");
    // Indices outside -1..13 give an empty string rather than failing.
    EXPECT_EQ(ObjectTypeToStr(14), "");
    EXPECT_EQ(ObjectTypeToStr(-2), "");
    // Every name from -1 to 13 stays within 15 characters.
    for (int i = -1; i < 14; ++i) {
        EXPECT_LE(ObjectTypeToStr(i).size(), 15U) << i;
    }
}

// allowStar decides whether "\*" may serve as the system name.
struct SystemCase {
    std::string text;
    bool allowStar;
    bool valid;
};

void PrintTo(const SystemCase& c, std::ostream* os)
{
    *os << testing::PrintToString(c.text) << " star " << c.allowStar;
}

class SystemName : public testing::TestWithParam<SystemCase> {};
TEST_P(SystemName, Check)
{
    EXPECT_EQ(IsValidSystemName(GetParam().text, GetParam().allowStar), GetParam().valid);
}
// "\PROD1234" is a backslash plus 8 characters and fails, like system parts in file names.
// Trailing blanks are skipped after "\*", while "\*X" fails. Without the backslash, "PROD" fails.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemName,
    testing::Values(SystemCase{"\\PROD12345", false, false}, SystemCase{"\\*", true, true},
                    SystemCase{"\\*", false, false}, SystemCase{"\\PROD", false, true},
                    SystemCase{"\\PROD123", false, true}, SystemCase{"\\PROD1234", false, false},
                    SystemCase{"  \\PROD  ", false, true}, SystemCase{"\\PR OD", false, false},
                    SystemCase{"\\* ", true, true}, SystemCase{"\\*X", true, false},
                    SystemCase{"\\1PROD", false, false}, SystemCase{"PROD", false, false},
                    SystemCase{"\\PR-OD", false, false}, SystemCase{"\\PROD.", false, false},
                    // an empty text and a lone backslash pass: callers check for a name
                    SystemCase{"", false, true}, SystemCase{"\\", false, true},
                    SystemCase{"   ", false, true}));

TEST(ExtractSystem, SystemPartOfAName)
{
    // The result is uppercased, trimmed and cut at the first dot.
    EXPECT_EQ(ExtractSystemName("\\prod.$data.x"), "\\PROD");
    EXPECT_EQ(ExtractSystemName("  \\prod.$data.x  "), "\\PROD");
    EXPECT_EQ(ExtractSystemName("\\prod"), "\\PROD");
    // No system part, an overlong system or a "*" system all give an empty string.
    EXPECT_EQ(ExtractSystemName("$DATA.X"), "");
    EXPECT_EQ(ExtractSystemName("\\prod12345.$a.b.c"), "");
    EXPECT_EQ(ExtractSystemName("\\*.$a.b.c"), "");
    EXPECT_EQ(ExtractSystemName(""), "");
}

TEST(AliasName, Check)
{
    // The limit is 32 characters, counted after the blanks around the name are trimmed.
    EXPECT_TRUE(IsValidAliasName(std::string(32, 'a')));
    EXPECT_FALSE(IsValidAliasName(std::string(33, 'a')));
    EXPECT_TRUE(IsValidAliasName("john.smith-2"));
    // Letters, digits and . - _ * ? are accepted, while a space, @ or a byte above 127 is
    // rejected.
    EXPECT_TRUE(IsValidAliasName("a_b*c?"));
    EXPECT_FALSE(IsValidAliasName("john smith"));
    EXPECT_TRUE(IsValidAliasName("  john.smith  "));
    EXPECT_TRUE(IsValidAliasName(" " + std::string(32, 'a') + " "));
    // An empty or all-blank alias fails, unlike an empty system name.
    EXPECT_FALSE(IsValidAliasName(""));
    EXPECT_FALSE(IsValidAliasName("   "));
    EXPECT_FALSE(IsValidAliasName("john@host"));
    EXPECT_FALSE(IsValidAliasName("j\xF6rg"));
}

} // namespace
