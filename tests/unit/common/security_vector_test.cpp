// Security vector letters, codes and combo texts.
#include "common/nsk/security_vector.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::common;

// The combo holds seven choices in the order A, G, O, N, C, U, -; checking each text's code and
// that code's letter by position shows code 3 is skipped, so O is 2 and N is 4.
TEST(SecurityChoices, ComboOrderAndCodesRoundTrip)
{
    // The stale entry must be gone afterwards, so FillSecurityChoices replaces the list's contents
    // rather than appending to them.
    std::vector<std::string> list{"stale"};
    FillSecurityChoices(list);
    const std::vector<std::string> expected{"A [Local Member]",       "G [Local Owner's Group]",
                                            "O [Local Owner's ID]",   "N [Any User]",
                                            "C [Owner's Community]",  "U [Owner's ID]",
                                            "- [Local Super ID Only]"};
    EXPECT_EQ(list, expected);
    const std::string letters = "AGONCU-";
    const std::uint8_t codes[] = {0, 1, 2, 4, 5, 6, 7};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(SecurityTextToCode(list[i]), codes[i]);
        EXPECT_EQ(SecurityCodeToChar(codes[i]), letters[i]);
    }
}

// Code 3, code 8 and anything above give a space; the * and # texts, a bare letter and an empty
// text all give kNoSecurityCode.
TEST(SecurityChoices, GapsAndSpecialsHaveNoCode)
{
    EXPECT_EQ(SecurityCodeToChar(3), ' ');
    EXPECT_EQ(SecurityCodeToChar(8), ' ');
    EXPECT_EQ(SecurityCodeToChar(255), ' ');
    EXPECT_EQ(SecurityTextToCode("* [SAFEGUARD protected]"), kNoSecurityCode);
    EXPECT_EQ(SecurityTextToCode("# [OSS protected]"), kNoSecurityCode);
    // The letter alone is not enough to get a code; only the full combo text "A [Local Member]"
    // gives 0.
    EXPECT_EQ(SecurityTextToCode("A"), kNoSecurityCode);
    EXPECT_EQ(SecurityTextToCode(""), kNoSecurityCode);
}

TEST(SecurityDisplay, UnknownLetterCountsAsOAndSpecialsFallBack)
{
    std::vector<std::string> list;
    FillSecurityChoices(list);
    EXPECT_EQ(SecurityDisplayText(list, 'N'), "N [Any User]");
    // An unknown letter shows the O choice; * and # show four of themselves while the list has no
    // entry for them.
    EXPECT_EQ(SecurityDisplayText(list, 'x'), "O [Local Owner's ID]");
    EXPECT_EQ(SecurityDisplayText(list, '*'), "****");
    EXPECT_EQ(SecurityDisplayText(list, '#'), "####");
    // Once the list holds the SAFEGUARD entry, * shows that entry, while # still has none and
    // keeps the four-character fallback.
    list.emplace_back("* [SAFEGUARD protected]");
    EXPECT_EQ(SecurityDisplayText(list, '*'), "* [SAFEGUARD protected]");
    EXPECT_EQ(SecurityDisplayText(list, '#'), "####");
}

// An unknown letter selects the O text as SecurityDisplayText does, but * and # get their own
// texts and are marked special.
TEST(SecuritySelection, SpecialsDisableTheCombo)
{
    EXPECT_EQ(SecuritySelectionFor('U').text, "U [Owner's ID]");
    EXPECT_FALSE(SecuritySelectionFor('U').special);
    EXPECT_EQ(SecuritySelectionFor('?').text, "O [Local Owner's ID]");
    EXPECT_EQ(SecuritySelectionFor('*').text, "* [SAFEGUARD protected]");
    EXPECT_TRUE(SecuritySelectionFor('*').special);
    EXPECT_EQ(SecuritySelectionFor('#').text, "# [OSS protected]");
    EXPECT_TRUE(SecuritySelectionFor('#').special);
}

TEST(BuildSecurityString, FourLettersAndNul)
{
    // The four letters stay in their argument order, and EXPECT_STREQ needs a NUL right after the
    // fourth.
    const auto v = BuildSecurityString('A', 'G', 'O', '-');
    EXPECT_STREQ(v.data(), "AGO-");
}

} // namespace
