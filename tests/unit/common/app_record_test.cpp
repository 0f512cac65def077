// The application record, the keys derived from it, the display version and version ordering.
#include "common/identity/app_record.h"
#include "common/identity/version_order.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::common;

// Checks the record's fixed-size text fields, the application and version keys derived from its
// strings, the display version built from four numbers, and the choice of an earlier version key.
// Writing a field must leave a terminating NUL inside it, and reading must stop at the field's end
// even when no NUL is there. Version keys are compared only when they have exactly three decimal
// parts, and each part is compared as a number, not as text.
TEST(AppRecord, FieldsKeepRoomForTheirNul)
{
    AppRecord r = EmptyAppRecord();
    SetField(r.ProductVersion, "123456789012345"); // 15: kept whole
    EXPECT_EQ(FieldText(r.ProductVersion), "123456789012345");
    // Twenty characters are cut to fifteen, so the sixteenth byte can hold the NUL.
    SetField(r.ProductVersion, "12345678901234567890"); // 20: cut to 15
    EXPECT_EQ(FieldText(r.ProductVersion), "123456789012345");
    EXPECT_EQ(r.ProductVersion[15], '\0');
    // A field without a NUL (as a foreign record might hold) is read only to its end.
    for (auto& c : r.InternalName)
        c = 'x';
    EXPECT_EQ(FieldText(r.InternalName), std::string(32, 'x'));
    // Filling InternalName must not spill into SessionName, which still starts with a NUL.
    EXPECT_EQ(r.SessionName[0], '\0');
}

TEST(AppRecord, ApplicationKeyDropsThePrefix)
{
    AppRecord r = EmptyAppRecord();
    EXPECT_EQ(ApplicationKey(r), "");
    SetField(r.InternalName, "vekKorvane");
    EXPECT_EQ(ApplicationKey(r), "Korvane");
    SetField(r.InternalName, "vekSessionConfig");
    EXPECT_EQ(ApplicationKey(r), "SessionConfig");
    // A name that is only the prefix leaves an empty key.
    SetField(r.InternalName, "vek");
    EXPECT_EQ(ApplicationKey(r), "");
}

TEST(VersionKey, UpToTheLastDot)
{
    EXPECT_EQ(VersionKey("2.3.0.9"), "2.3.0");
    // A key of two parts keeps just the first part, and a key without a dot gives an empty text.
    EXPECT_EQ(VersionKey("2.3"), "2");
    EXPECT_EQ(VersionKey("23"), "");
    EXPECT_EQ(VersionKey(""), "");
    EXPECT_EQ(VersionKey("2.10.0.1"), "2.10.0");
}

TEST(DisplayVersion, MinorAndReleaseRunTogether)
{
    EXPECT_EQ(MakeDisplayVersion(2, 3, 0, 9).version, "2.30");
    EXPECT_EQ(MakeDisplayVersion(2, 3, 0, 9).build, "9");
    // Minor 10 and release 1 run together as "101", so the text alone cannot tell 10.1 from 1.01.
    EXPECT_EQ(MakeDisplayVersion(2, 10, 1, 300).version, "2.101");
    // Only the low byte of each number counts: 0x0105 gives 5 and 0x0107 gives 7, so minor 5 and
    // release 2 make "1.52".
    EXPECT_EQ(MakeDisplayVersion(1, 0x0105, 2, 0x0107).version, "1.52"); // low bytes only
    EXPECT_EQ(MakeDisplayVersion(1, 0x0105, 2, 0x0107).build, "7");
}

struct CandidateCase {
    const char* label;
    std::vector<std::string> keys;
    const char* current;
    std::optional<std::string> expected;
};

class PreviousVersion : public testing::TestWithParam<CandidateCase> {};

// Keys that do not parse as three numbers are skipped. Among the rest, the numerically highest key
// strictly below the current one is chosen, and if there is none the result is nullopt.
TEST_P(PreviousVersion, HighestNumericallyBelowTheCurrent)
{
    const auto& c = GetParam();
    EXPECT_EQ(PreviousVersionKey(c.keys, c.current), c.expected);
}

// Each case's label names its test, so labels must be unique and use only letters, digits and
// underscores. Pairs such as "2.09.0" and "2.10.0" show that parts compare as numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousVersion,
    testing::Values(
        CandidateCase{"one_dot_names_dropped", {"2.2.0", "2.2.5", "3.0"}, "2.3.0", "2.2.5"},
        CandidateCase{"two_digit_minor", {"2.9.0", "2.8.3"}, "2.10.0", "2.9.0"},
        CandidateCase{"newer_never_offered", {"2.10.0"}, "2.9.0", std::nullopt},
        CandidateCase{"only_newer_and_equal", {"2.3.0", "3.0.0"}, "2.3.0", std::nullopt},
        CandidateCase{"none_earlier", {}, "2.3.0", std::nullopt},
        CandidateCase{"unordered_names_ignored", {"2.x.0", "beta.1.2", "2.1.0"}, "2.3.0", "2.1.0"},
        CandidateCase{"three_dots_ignored", {"2.2.0.1", "1.0.0"}, "2.3.0", "1.0.0"},
        CandidateCase{"current_not_a_version", {"2.2.0"}, "2.3", std::nullopt},
        CandidateCase{"leading_zeros_numeric", {"2.09.0", "2.10.0"}, "2.11.0", "2.10.0"},
        CandidateCase{"release_part", {"2.3.9", "2.3.10"}, "2.3.11", "2.3.10"}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST(ParseVersionKey, ExactlyThreeDecimalParts)
{
    EXPECT_EQ(ParseVersionKey("2.10.0"), (std::array<std::uint32_t, 3>{2, 10, 0}));
    // The part 1234567890 fits in 32 bits yet is rejected, as is a leading blank; any empty,
    // missing or extra part fails too.
    for (const char* bad : {"", "2", "2.3", "2.3.", ".2.3", "2..3", "2.3.0.1", "a.b.c", "2.3.-1",
                            "2.3.1234567890", " 2.3.0"})
        EXPECT_FALSE(ParseVersionKey(bad)) << bad;
}

} // namespace
