// The password-quality window's logic over a scripted host: the systems and the one selected
// first, what each system's reply shows, the row layout with and without the "GE" feature, the
// Update question and what it stores, and the copy and print renderings.
#include "client/quality/pwd_quality.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vek::quality;
using vek::common::MessageAnswer;
using vek::common::MessageButtons;
using vek::common::MessageIcon;

// Checking is on, with a mix of flags and minimums; the dictionary name holds '<', '>' and '&' so
// the HTML escaping can be checked, and maxSameConsec and minMustChange stay zero so they show as
// "None".
TPwdQualityView Rules()
{
    TPwdQualityView v;
    v.qualityOn = true;
    v.minChars = 8;
    v.minAlpha = 2;
    v.minNumeric = 2;
    v.minSpecial = 1;
    v.maxSame = 3;
    v.notDictionary = true;
    v.notMatchUser = true;
    v.noSequence = true;
    v.dictionary = "<DICT> & Co";
    v.upLowCase = true;
    v.minUpper = 1;
    v.minLower = 1;
    return v;
}

// The fixture runs TPwdQuality over a scripted host: `replies` maps a node name to its reply,
// `asked` records each node asked in order, and `stored` records each mask written, unless
// `storeFails` makes the write throw.
class PwdQuality : public ::testing::Test {
protected:
    PwdQuality()
    {
        logic = std::make_unique<TPwdQuality>(PwdQualityEnvironment{
            messages,
            [this](std::string_view node) -> std::optional<TPwdQualityView> {
                // The node is recorded before the lookup, so a node without a reply still counts
                // as asked; a missing entry returns nullopt, which is how a test makes a system's
                // request fail.
                asked.emplace_back(node);
                const auto found = replies.find(std::string(node));
                if (found == replies.end())
                    return std::nullopt;
                return found->second;
            },
            [this](std::string_view mask) {
                if (storeFails)
                    throw std::runtime_error("Failed to create key Sessions\\Demo");
                stored.emplace_back(mask);
            }});
    }

    // Opens on `nodes` with \SYS2 as the home node and returns the system selected first.
    std::optional<std::size_t> Open(std::vector<std::string> nodes, bool ge = true,
                                    std::string_view home = " \\sys2 ")
    {
        // Prepare takes the GE flag, a function that yields the system names, and the home node.
        // Only when it selects a system is tvSystemsChange run, and that call sends the first
        // request. The default home " \sys2 " has spaces and lower case, yet the first test gets
        // \SYS2 selected, so the match is trimmed and ignores case.
        const auto selected = logic->Prepare(
            ge, [nodes] { return nodes; }, home);
        if (selected)
            logic->tvSystemsChange(*selected);
        return selected;
    }

    // Each box's text is collected in enum order, 0 to kQualityBoxCount - 1, so one comparison
    // covers the whole window.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < kQualityBoxCount; ++i)
            out.push_back(logic->Text(static_cast<QualityBox>(i)));
        return out;
    }

    // The Update tests rely on `messages` recording each box shown in `boxes` and taking its
    // replies from `answers` in turn.
    vek::test::RecordingMessages messages;
    std::map<std::string, TPwdQualityView> replies;
    std::vector<std::string> asked;
    std::vector<std::string> stored;
    bool storeFails = false;
    std::unique_ptr<TPwdQuality> logic;
};

TEST_F(PwdQuality, TheTreeIsOrderedByNameAndOpensOnTheHomeNodeElseTheFirst)
{
    replies["\\SYS2"] = Rules();
    // The names are sorted, so \SYS2 lands at index 1, between \HOME and \SYS3; only the selected
    // system is asked.
    EXPECT_EQ(Open({"\\SYS3", "\\SYS2", "\\HOME"}), 1u);
    ASSERT_EQ(logic->SystemCount(), 3u);
    EXPECT_EQ(logic->SystemText(0), "\\HOME");
    EXPECT_EQ(logic->SystemText(1), "\\SYS2");
    EXPECT_EQ(logic->SystemText(2), "\\SYS3");
    EXPECT_EQ(asked, (std::vector<std::string>{"\\SYS2"}));

    // A home node the tree lacks: the first system.
    asked.clear();
    // The home node \ELSE is missing, so index 0 is chosen, which after sorting is \HOME rather
    // than the first name given.
    EXPECT_EQ(Open({"\\SYS3", "\\HOME"}, true, "\\ELSE"), 0u);
    EXPECT_EQ(asked, (std::vector<std::string>{"\\HOME"}));

    // No systems, or a cache that fails: nothing is selected and nothing is sent.
    asked.clear();
    EXPECT_EQ(Open({}), std::nullopt);
    // A name function that throws is treated like an empty list: no selection, an empty tree and
    // no message box.
    EXPECT_EQ(logic->Prepare(
                  true, []() -> std::vector<std::string> { throw std::runtime_error("locked"); },
                  "\\SYS2"),
              std::nullopt);
    EXPECT_EQ(logic->SystemCount(), 0u);
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(PwdQuality, ASystemWithCheckingOnShowsEveryRuleAndTheSampleMask)
{
    replies["\\SYS2"] = Rules();
    Open({"\\SYS2"});
    // With checking on, the label names the node and Update is enabled. The boxes show each "not"
    // flag the other way round, so notMatchUser true shows "No" for "can match user name", and the
    // two zero minimums show "None".
    EXPECT_EQ(logic->LabelText(), "Password Quality for \\SYS2 is:");
    EXPECT_EQ(logic->QualityText(), "On");
    EXPECT_TRUE(logic->UpdateEnabled());
    // Box by box in the window's order: the general page, then the numerical page.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"No", "Yes", "No", "Yes", "No", "Yes", "Yes",
                                                 "Yes", "<DICT> & Co", "8", "2", "2", "1", "3",
                                                 "None", "1", "1", "None", "VNSCNvNc"}));
}

TEST_F(PwdQuality, CheckingOffShowsOnlyTheDictionaryAndAFailureLeavesTheBoxesCleared)
{
    TPwdQualityView off = Rules();
    off.qualityOn = false;
    replies["\\HOME"] = off;
    replies["\\SYS2"] = Rules();
    Open({"\\HOME", "\\SYS2", "\\SYS3"});

    // \HOME has checking off, so the quality reads "Off", Update is disabled and every box except
    // the dictionary is empty.
    logic->tvSystemsChange(0);
    EXPECT_EQ(logic->QualityText(), "Off");
    EXPECT_FALSE(logic->UpdateEnabled());
    // A vector of empty strings in which only the dictionary slot is set.
    std::vector<std::string> onlyDictionary(kQualityBoxCount);
    onlyDictionary[static_cast<std::size_t>(QualityBox::Dictionary)] = "<DICT> & Co";
    EXPECT_EQ(Shown(), onlyDictionary);

    // \SYS3 fails after \SYS2 showed its rules: nothing of \SYS2 stays.
    logic->tvSystemsChange(1);
    // \SYS2 fills the boxes first, so the checks that follow prove the failed \SYS3 request clears
    // them rather than leaving them.
    ASSERT_TRUE(logic->UpdateEnabled());
    logic->tvSystemsChange(2);
    EXPECT_EQ(logic->LabelText(), "Password Quality for \\SYS3 is:");
    EXPECT_EQ(logic->QualityText(), "Off");
    EXPECT_FALSE(logic->UpdateEnabled());
    EXPECT_EQ(Shown(), std::vector<std::string>(kQualityBoxCount));
    // \SYS2 is asked twice, once from Open and once on reselection, so each selection asks again
    // even for a node asked before.
    EXPECT_EQ(asked, (std::vector<std::string>{"\\SYS2", "\\HOME", "\\SYS2", "\\SYS3"}));
}

TEST_F(PwdQuality, WithoutGeTheCurrentPasswordRowIsHiddenAndTheRowsBelowMoveUp)
{
    using B = QualityBox;
    // Both layouts share these first rows; with GE, NotCurrent sits between NoRepeat and
    // PasswordUpLowCase, and without GE it is dropped and the rows after it move up.
    const std::vector<B> head{B::PwdNotMatchUser, B::PwdSubNotMatchUser, B::PwdNotDictionary,
                              B::PwdSubNotDictionary, B::NoSequence};
    std::vector<B> withGe = head;
    withGe.insert(withGe.end(), {B::NoRepeat, B::NotCurrent, B::PasswordUpLowCase, B::Dictionary});
    std::vector<B> withoutGe = head;
    withoutGe.insert(withoutGe.end(), {B::NoRepeat, B::PasswordUpLowCase, B::Dictionary});

    replies["\\SYS2"] = Rules();
    Open({"\\SYS2"}, true);
    EXPECT_EQ(logic->GeneralRows(), withGe);
    EXPECT_TRUE(logic->RowVisible(B::NotCurrent));
    // The same object is prepared again with GE off, and the expected rows show the earlier layout
    // is not kept.
    Open({"\\SYS2"}, false);
    EXPECT_EQ(logic->GeneralRows(), withoutGe);
    EXPECT_FALSE(logic->RowVisible(B::NotCurrent));
    // Neither rendering mentions the hidden row.
    EXPECT_EQ(logic->QualityAsText().find("current password"), std::string::npos);
    EXPECT_EQ(logic->QualityAsHtml().find("current password"), std::string::npos);
}

TEST_F(PwdQuality, UpdateAsksAndStoresTheTrimmedMaskOnlyOnYes)
{
    replies["\\SYS2"] = Rules();
    Open({"\\SYS2"});
    // The answers are used in order: No for the first click, Yes for the second.
    messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
    // No returns false and stores nothing; Yes stores the shown mask and returns true.
    EXPECT_FALSE(logic->btnUpdateMaskClick());
    EXPECT_TRUE(stored.empty());
    EXPECT_TRUE(logic->btnUpdateMaskClick());
    EXPECT_EQ(stored, (std::vector<std::string>{"VNSCNvNc"}));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].caption, "Confirm");
    EXPECT_EQ(messages.boxes[0].text, "Update session configuration mask with this sample mask?");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::YesNo);

    // Minimums over eight leave the mask empty, and the empty mask is stored as it is.
    TPwdQualityView wide = Rules();
    wide.minNumeric = 5;
    wide.minAlpha = 4;
    replies["\\SYS2"] = wide;
    // Reselecting index 0 asks the host again, so the wider reply replaces the mask shown before.
    logic->tvSystemsChange(0);
    EXPECT_EQ(logic->Text(QualityBox::Mask), "");
    messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(logic->btnUpdateMaskClick());
    EXPECT_EQ(stored.back(), "");

    // A write that fails says why, and nothing counts as stored.
    storeFails = true;
    messages.boxes.clear();
    messages.answers = {MessageAnswer::Yes};
    EXPECT_FALSE(logic->btnUpdateMaskClick());
    EXPECT_EQ(messages.shown().back(), "Error: Failed to create key Sessions\\Demo");
}

TEST_F(PwdQuality, UpdateDoesNothingWhileItsButtonIsDisabled)
{
    // There is no reply for \SYS2, so Update stays disabled, and a click asks no question and
    // stores nothing.
    Open({"\\SYS2"}); // 7010 fails
    EXPECT_FALSE(logic->btnUpdateMaskClick());
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_TRUE(stored.empty());
}

TEST_F(PwdQuality, TheTextRenderingInItsOwnOrder)
{
    replies["\\SYS2"] = Rules();
    Open({"\\SYS2"});
    // Every line ends in CRLF. Tabs set the indent, an empty "\t\t" line separates the general
    // rows from the numerical ones, and zero minimums show "None".
    EXPECT_EQ(logic->QualityAsText(), "Password Quality Settings\r\n"
                                      "\r\n"
                                      "\tPassword Quality for \\SYS2 is: On\r\n"
                                      "\r\n"
                                      "\t\tPassword can match user name: No\r\n"
                                      "\t\tPassword sub-strings can exist in user name: Yes\r\n"
                                      "\t\tPassword can exist in dictionary: No\r\n"
                                      "\t\tPassword sub-strings can exist in dictionary: Yes\r\n"
                                      "\t\tPassword can equal current password: Yes\r\n"
                                      "\t\tPassword can contain repetitive sequences: Yes\r\n"
                                      "\t\tPassword can contain sequential sequences: No\r\n"
                                      "\t\tSample Password Mask: VNSCNvNc\r\n"
                                      "\t\t\r\n"
                                      "\t\tDictionary: <DICT> & Co\r\n"
                                      "\t\tMinimum number of characters: 8\r\n"
                                      "\t\tMinimum number of alphabetic characters: 2\r\n"
                                      "\t\tMinimum number of numeric characters: 2\r\n"
                                      "\t\tMinimum number of special characters: 1\r\n"
                                      "\t\tMaximum number of same characters: 3\r\n"
                                      "\t\tMaximum number of same consecutive characters: None\r\n"
                                      "\t\tMinimum UPPER case: 1\r\n"
                                      "\t\tMinimum lower case: 1\r\n"
                                      "\t\tMinimum characters that must change: None\r\n");
}

TEST_F(PwdQuality, TheHtmlRenderingEscapesHostTexts)
{
    TPwdQualityView off = Rules();
    off.qualityOn = false;
    // The node name holds '<', '>' and '&', so the label text must be escaped as well as the
    // dictionary name.
    replies["\\S<1>&"] = off;
    Open({"\\S<1>&"});
    // Builds one table row; every line of the HTML ends in CRLF.
    const auto row = [](const std::string& caption, const std::string& value) {
        return "    <tr>\r\n      <td>" + caption + "</td>\r\n      <td>" + value +
               "</td>\r\n    </tr>\r\n";
    };
    std::string expected = "<h3>Password Quality Settings</h3>\r\n"
                           "<blockquote>\r\n"
                           "  <p>Password Quality for \\S&lt;1&gt;&amp; is: Off<br>\r\n"
                           "  </p>\r\n"
                           "  <table border=\"0\">\r\n";
    // With checking off, every general value is empty, the sample mask included.
    for (const char* caption :
         {"Password can match user name:", "Password sub-strings can exist in user name:",
          "Password can exist in dictionary:", "Password sub-strings can exist in dictionary:",
          "Password can equal current password:", "Password can contain repetitive sequences:",
          "Password can contain sequential sequences:", "Sample Password Mask:"})
        expected += row(caption, "");
    // The second table opens with a spacer row of &nbsp; cells before the dictionary row.
    expected += "  </table>\r\n"
                "  <table border=\"0\">\r\n" +
                row("&nbsp;", "&nbsp;") + row("Dictionary:", "&lt;DICT&gt; &amp; Co");
    for (const char* caption :
         {"Minimum number of characters:", "Minimum number of alphabetic characters:",
          "Minimum number of numeric characters:", "Minimum number of special characters:",
          "Maximum number of same characters:", "Maximum number of same consecutive characters:",
          "Minimum UPPER case:", "Minimum lower case:", "Minimum characters that must change:"})
        expected += row(caption, "");
    expected += "  </table>\r\n"
                "</blockquote>\r\n";
    // The whole document is compared, so order, indentation and escaping must all match exactly.
    EXPECT_EQ(logic->QualityAsHtml(), expected);
}

} // namespace
