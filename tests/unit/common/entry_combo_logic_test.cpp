// The entry combo box without a window: the kind table, the menus, the checks with their exact
// messages, the browse road and its events.
#include "common/nsk/entry_combo_logic.h"
#include "support/recording_messages.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vek::common;
using vek::test::RecordingMessages;

// A combo box as the logic sees it.
struct FakeCombo final : VekComboHost {
    // The tests also assign text directly to stage input, so changes counts only the writes the
    // logic makes through SetText.
    std::string text;
    std::vector<std::string> items;
    bool editable = true;
    // Returned by SystemText; the browse test expects it to arrive unchanged as the system of each
    // browse request.
    std::string system;
    int changes = 0;
    // Counts PopupMenuAtControl calls; a kind such as cctYorN that has no browser opens its menu
    // this way when browsed.
    int popups = 0;

    std::string Text() const override { return text; }
    void SetText(const std::string& t) override
    {
        text = t;
        ++changes;
    }
    std::vector<std::string> Items() const override { return items; }
    void SetItems(const std::vector<std::string>& i) override { items = i; }
    bool Editable() const override { return editable; }
    std::string SystemText() const override { return system; }
    void PopupMenuAtControl() override { ++popups; }
};

// Each test gets a fresh combo, message recorder and logic, so kinds, limits, options and events
// set in one test never reach another.
class ComboLogic : public testing::Test {
protected:
    FakeCombo combo;
    RecordingMessages messages;
    // Declared after combo and messages because members are built in declaration order, and the
    // logic is constructed from references to both.
    VekComboLogic logic{combo, messages};

    // The message the text gets as kind `type`; empty when it is valid.
    std::string Check(TVEKComboType type, const std::string& text)
    {
        // The kind is set first because CheckText judges the text by the current kind;
        // value_or("") turns a valid result (nullopt) into an empty string so table rows can
        // compare plain strings.
        logic.SetcType(type);
        return logic.CheckText(text).value_or("");
    }
    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& line : logic.Menu())
            captions.push_back(line.caption);
        return captions;
    }
};

// Kind names in enum order, so index t holds the name of kind value t; the 56 entries match
// kComboTypeCount.
constexpr std::array<std::string_view, 56> kKindNames{
    "cctNoEntry",       "cctNone",         "cctEnum",         "cctNode",         "cctVolume",
    "cctSubVolume",     "cctFile",         "cctOutFile",      "cctProcess",      "cctSubProcess",
    "cctDevice",        "cctSubDevice",    "cctObjectType",   "cctObject_Type",  "cctObjectScope",
    "cctAlias",         "cctGroupId",      "cctMemberId",     "cctUserId",       "cctNewUserId",
    "cctGroupName",     "cctMemberName",   "cctUserName",     "cctNewUserName",  "cctUserGroup",
    "cctAudit",         "cctFreezeorThaw", "cctG90Security",  "cctPermissions",  "cctUserOrAlias",
    "cctSet",           "cctOnOff",        "cctUserOrObject", "cctYorN",         "cctNorY",
    "cctTorF",          "cctGrantOrDeny",  "cctInteger",      "cctString",       "cctDate",
    "cctDays",          "cctDateAndDays",  "cctPool",         "cctUserAndAlias", "cctUserAndId",
    "cctSecurityGroup", "cctTerminal",     "cctSwap",         "cctPoolAndFile",  "cctBrackmoorU",
    "cctCpu",           "cctPri",          "cctRO",           "cctPolicy",       "cctScript",
    "cctOSSFile",
};

TEST(ComboKinds, EveryKindInOrderWithItsPromptCheckAndButton)
{
    const auto kinds = ComboKinds();
    ASSERT_EQ(kinds.size(), kKindNames.size());
    ASSERT_EQ(kComboTypeCount, 56U);
    // The button pictures by kind, in ranges of the kind order.
    const auto pictureOf = [](int t) -> std::string_view {
        // Both ends are included.
        const auto in = [t](int from, int to) { return t >= from && t <= to; };
        if (t == cctNode)
            return "IDB_16_BROWSE_NSKSYSTEM";
        if (in(cctVolume, cctOutFile) || t == cctPool || t == cctSwap || t == cctPoolAndFile ||
            in(cctPolicy, cctOSSFile))
            return "IDB_16_BROWSE_NSKFILE";
        // Process through ObjectScope is values 8 to 14, seven kinds.
        if (in(cctProcess, cctObjectScope) || t == cctTerminal)
            return "IDB_16_BROWSE";
        if (t == cctAlias)
            return "IDB_16_BROWSE_ALIAS";
        if (t == cctGroupId || t == cctGroupName || t == cctUserGroup || t == cctSecurityGroup)
            return "IDB_16_BROWSE_GROUP";
        // in(cctMemberId, cctNewUserId) takes MemberId, UserId and NewUserId; the names range
        // takes the matching three name kinds.
        if (in(cctMemberId, cctNewUserId) || in(cctMemberName, cctNewUserName) ||
            t == cctUserAndAlias || t == cctUserAndId)
            return "IDB_16_BROWSE_USER";
        // Every other kind, such as cctYorN or cctInteger, expects no picture.
        return "";
    };
    for (int t = 0; t < 56; ++t) {
        const ComboKind& kind = kinds[static_cast<std::size_t>(t)];
        SCOPED_TRACE(std::string(kind.name));
        EXPECT_EQ(kind.name, kKindNames[static_cast<std::size_t>(t)]);
        // The addresses must match, so the test requires ComboKinds to give the same table entries
        // that ComboKindOf returns, not copies.
        EXPECT_EQ(&ComboKindOf(static_cast<TVEKComboType>(t)), &kind);
        EXPECT_EQ(kind.prompt.empty(), t == cctNone);
        const bool checked = kind.check != ComboCheck::Always;
        // Only cctNone and cctOSSFile accept any text; every other kind has a check and therefore
        // a message.
        EXPECT_EQ(checked, t != cctNone && t != cctOSSFile);
        EXPECT_EQ(kind.message.empty(), !checked);
        // A message ending in ", " is one that gets the name kind's text appended, e.g. "Expecting
        // a User Id, " + "Must be local".
        EXPECT_EQ(kind.withKindText, kind.message.ends_with(", "));
        // Only the two new-user kinds carry a second message, shown when the host reports that the
        // id or name already exists.
        EXPECT_EQ(kind.existsMessage.empty(), t != cctNewUserId && t != cctNewUserName);
        if (kind.check == ComboCheck::NskName) {
            EXPECT_NE(static_cast<int>(kind.names[0]), 0);
        }
        // Host-browsed kinds use browse types 0 to 7; type 5 also needs the what text, which the
        // browse request carries, e.g. "System Name" for cctNode.
        if (kind.browse == ComboBrowse::Host) {
            EXPECT_TRUE(kind.browseType >= 0 && kind.browseType <= 7);
            if (kind.browseType == 5) {
                EXPECT_FALSE(kind.what.empty());
            }
        }
        EXPECT_EQ(kind.picture, pictureOf(t));
    }
    // Value 56 is past the table, and ComboKindOf falls back to the cctNone entry.
    EXPECT_EQ(ComboKindOf(static_cast<TVEKComboType>(56)).name, "cctNone");
}

TEST_F(ComboLogic, UserTypeAndKindTextFollowTheNameKind)
{
    std::vector<int> userTypes;
    // Returning 1 refuses every id, so each of the eight checks below fails and yields the message
    // with that name kind's text.
    logic.events.OnValidID = [&](const std::string&, int type) {
        userTypes.push_back(type);
        return 1;
    };
    logic.SetcType(cctUserId);
    for (int k = 0; k < 8; ++k) {
        logic.SetcOnameType(static_cast<tONameType>(k));
        const auto message = logic.CheckText("1,1");
        ASSERT_TRUE(message);
        EXPECT_EQ(*message,
                  "Expecting a User Id, " + std::string(ComboKindText(static_cast<tONameType>(k))));
    }
    // The type handed to the host is mapped from the name kind, not passed through: name kind 0
    // gives 5, 1 gives 6, 3 gives 0 and 7 gives 7.
    EXPECT_EQ(userTypes, (std::vector<int>{5, 6, 2, 0, 2, 1, 0, 7}));
    EXPECT_EQ(ComboKindText(ONT_AllNetwork), "May have \\*");
    EXPECT_EQ(ComboKindText(ONT_SpecificLocal), "Must be local, (?, and * not allowed)");
}

TEST_F(ComboLogic, MenusOfTheKinds)
{
    using V = std::vector<std::string>;
    logic.SetcType(cctYorN);
    // A kind with fixed values and an editable combo gets prompt, separator, the values, separator
    // and Clear.
    EXPECT_EQ(Captions(), (V{"Enter Y/N (default = Y):", "-", "Y", "N", "-", "Clear"}));
    // editable stays false for the rest of this test, so none of the later menus end with a
    // separator and Clear.
    combo.editable = false;
    logic.SetcType(cctRO);
    // Without that tail, cctRO's menu ends with its last value, "*".
    EXPECT_EQ(Captions(), (V{"Enter Y/N (default = N):", "-", "N", "Y", "*"}));
    EXPECT_EQ(logic.Menu().back().role, ComboMenuRole::Inert);
    logic.SetcType(cctObjectScope);
    // Prompt and separator, then the 15 scope values from ALL to GROUP.
    ASSERT_EQ(Captions().size(), 17U);
    EXPECT_EQ(Captions()[2], "ALL");
    EXPECT_EQ(Captions()[3], "UNKNOWN");
    EXPECT_EQ(Captions()[16], "GROUP");
    logic.SetcType(cctUserAndAlias);
    EXPECT_EQ(Captions(), (V{"Enter a User Name (ie Super.Super) or an Alias:  Double Click to "
                             "browse.",
                             "-", "Browse User...", "Browse Alias..."}));
    logic.SetcType(cctGrantOrDeny);
    // The first value is the blank one; its caption is empty.
    EXPECT_EQ(Captions(), (V{"Enter \"    \" or DENY):", "-", "", "DENY"}));
    logic.SetcType(cctNone);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(ComboLogic, EnumKeepsItsItemsAndEveryOtherKindEmptiesThem)
{
    combo.items = {"ALPHA", "BETA"};
    logic.SetcType(cctEnum);
    EXPECT_EQ(combo.items, (std::vector<std::string>{"ALPHA", "BETA"}));
    EXPECT_EQ(Captions(),
              (std::vector<std::string>{"Enter a value:", "ALPHA", "BETA", "-", "Clear"}));
    // The comparison ignores case.
    EXPECT_TRUE(logic.MenuCheck("beta"));
    EXPECT_FALSE(logic.MenuCheck("GAMMA"));

    // Kinds with fixed values write them into the combo's items, replacing what was there.
    logic.SetcType(cctAudit); // its values become the items
    EXPECT_EQ(combo.items, (std::vector<std::string>{"ALL", "LOCAL", "REMOTE", "NONE"}));
    logic.SetcType(cctBrackmoorU);
    EXPECT_EQ(combo.items.front(), "Undefined");
    logic.SetcType(cctVolume);
    // A kind without values, such as cctVolume, leaves the items empty.
    EXPECT_TRUE(combo.items.empty());
}

TEST_F(ComboLogic, LimitsShowInThePromptsOfTheKindsThatUseThem)
{
    logic.SetcType(cctInteger);
    logic.SetcLLimit(1);
    logic.SetcULimit(10);
    // The limits set after the kind still reach the prompt, and they stay when the kind changes to
    // cctString on the next line.
    EXPECT_EQ(Captions().front(), "Enter a Number (1 to 10):");
    logic.SetcType(cctString);
    EXPECT_EQ(Captions().front(), "Enter Text (1 to 10 long):");
    // cctCpu sets its own limits, replacing 1 and 10; the prompt shows 0 to 15 while cLLimit reads
    // -1.
    logic.SetcType(cctCpu);
    EXPECT_EQ(logic.cLLimit(), -1);
    EXPECT_EQ(logic.cULimit(), 15);
    EXPECT_EQ(Captions().front(), "Enter a CPU number (0 to 15):");
    logic.SetcType(cctPri);
    EXPECT_EQ(logic.cULimit(), 255);
    // The second member is the date validator; it can be null here because only the prompt is
    // read.
    logic.SetDateFormat({"dd.MM.yyyy", nullptr});
    logic.SetcType(cctDateAndDays);
    EXPECT_EQ(Captions().front(), "Enter a date ( format = dd.MM.yyyy or NONE or number of days):");
}

TEST_F(ComboLogic, MenuCheckCountsOnlyValues)
{
    // MenuCheck matches a whole value line, ignoring case: "y" matches Y, but "YES", the Clear
    // line, the prompt and the separator do not count.
    logic.SetcType(cctYorN);
    EXPECT_TRUE(logic.MenuCheck("y"));
    EXPECT_FALSE(logic.MenuCheck("YES"));
    EXPECT_FALSE(logic.MenuCheck("Clear"));
    EXPECT_FALSE(logic.MenuCheck("clear"));
    EXPECT_FALSE(logic.MenuCheck("Enter Y/N "));
    EXPECT_FALSE(logic.MenuCheck("-"));
    logic.SetcType(cctUserAndAlias);
    EXPECT_FALSE(logic.MenuCheck("Browse User..."));
    logic.SetcType(cctRO);
    EXPECT_TRUE(logic.MenuCheck("*"));
    // Matching is exact, so "*" is no wildcard and "**" fails.
    EXPECT_FALSE(logic.MenuCheck("**"));
}

TEST_F(ComboLogic, ClickingAMenuLine)
{
    combo.items = {"Fast (default)", "Slow"};
    logic.SetcType(cctEnum);
    logic.ClickMenuLine(1);
    EXPECT_EQ(combo.text, "Fast ");
    EXPECT_EQ(combo.changes, 1);
    EXPECT_TRUE(logic.MenuCheck(combo.text));
    EXPECT_TRUE(logic.MenuCheck("FAST (any note)")) << "both cut before their last \"(\"";
    // "Fast" lacks the trailing blank that the cut leaves on "Fast ", so it does not match.
    EXPECT_FALSE(logic.MenuCheck("Fast"));
    // Neither the prompt line nor an index past the menu writes anything, as changes still being 1
    // shows.
    logic.ClickMenuLine(0); // the prompt
    logic.ClickMenuLine(99);
    EXPECT_EQ(combo.changes, 1);
    // The last line is Clear because this test never made the combo read-only; it empties the text
    // through SetText.
    logic.ClickMenuLine(logic.Menu().size() - 1); // Clear
    EXPECT_EQ(combo.text, "");
    EXPECT_EQ(combo.changes, 2);
}

struct CheckCase {
    TVEKComboType type;
    std::string text;
    std::string message; // empty: valid
};

TEST_F(ComboLogic, ChecksAndTheirMessages)
{
    // The validator accepts only this one string, so any date passes or fails by what it returns.
    logic.SetDateFormat({"dd.MM.yyyy", [](const std::string& t) { return t == "01.02.2026"; }});
    // A few rows show rules the messages don't: "none" passes as a date in any case; permission
    // text is trimmed and takes up to six of R,W,E,P,C,O in any case; a CPU number may carry one
    // plus sign but no blank, no second sign and nothing too large to hold; a node needs a
    // backslash and a name; a terminal takes a bare $ name or one with a # qualifier.
    const std::vector<CheckCase> cases{
        {cctYorN, "y", ""},
        {cctYorN, "YES", "Expecting Y or N"},
        {cctYorN, "Clear", "Expecting Y or N"},
        {cctNorY, "n", ""},
        {cctFreezeorThaw, "FREEZE", "Expecting FREEZE or THAW"},
        {cctSet, "csv", ""},
        {cctSet, "Triple", "Expecting Heading/NoHeading,Single/Double/CSV"},
        {cctGrantOrDeny, "deny", ""},
        {cctGrantOrDeny, "GRANT", "Expecting \"    \"  or DENY"},
        {cctNoEntry, "X", "You must not enter a value for this field"},
        {cctRO, "*", ""},
        {cctSecurityGroup, "system-operator", ""},
        {cctObjectScope, "ALL", ""},
        {cctObjectScope, "vol", "Expecting an Object Type Name"},
        {cctObjectType, "volume", ""},
        {cctObjectType, "vol", "Expecting an Object Type Name"},
        {cctObjectType, "DISCFILE", "Expecting an Object Type Name"},
        {cctPermissions, "rwe", ""},
        {cctPermissions, " RWEPCO ", ""},
        {cctPermissions, "RWEPCOX",
         "Expecting a Permission String - enter up to 6 of \"R,W,E,P,C,O\""},
        {cctPermissions, "RWX", "Expecting a Permission String - enter up to 6 of \"R,W,E,P,C,O\""},
        {cctG90Security, "NONO", ""},
        {cctG90Security, "-UC7", ""},
        {cctG90Security, "NON", "Expecting a G90 Security String - enter 4 of \"-,U,C,N,O,G,A\""},
        {cctG90Security, "NOXO", "Expecting a G90 Security String - enter 4 of \"-,U,C,N,O,G,A\""},
        {cctPri, "0", "Expecting a non-zero number from -1 to 255"},
        {cctPri, "1", ""},
        {cctPri, "-1", ""},
        {cctPri, "256", "Expecting a non-zero number from -1 to 255"},
        {cctCpu, "-1", ""},
        {cctCpu, "15", ""},
        {cctCpu, "+7", ""},
        {cctCpu, "16", "Expecting a non-zero number from -1 to 15"},
        {cctCpu, "-2", "Expecting a non-zero number from -1 to 15"},
        {cctCpu, " 7", "Expecting a non-zero number from -1 to 15"},
        {cctCpu, "+-7", "Expecting a non-zero number from -1 to 15"},
        {cctCpu, "99999999999999999999", "Expecting a non-zero number from -1 to 15"},
        {cctDate, "none", ""},
        {cctDate, "01.02.2026", ""},
        {cctDate, "32.02.2026", "Expecting a valid date"},
        {cctNode, "\\PROD", ""},
        {cctNode, "\\*", ""},
        {cctNode, "\\", "Expecting a System Name"},
        {cctNode, "PROD", "Expecting a System Name"},
        {cctVolume, "$DATA", ""},
        {cctVolume, "$DATA*", "Expecting a Volume Name, May be remote, \\*, (? and * not allowed)"},
        {cctSubVolume, "\\PROD.$DATA.SUB", ""},
        {cctFile, "$D1.FUN.RUN", ""},
        {cctScript, "$D1.FUN", "Expecting a File Name, May be remote, \\*, (? and * not allowed)"},
        {cctOutFile, "$S.#FUN", ""},
        {cctOutFile, "$S.# FUN", "Expecting an Output File Name"},
        {cctProcess, "$SPOOLX",
         "Expecting a Process Name, May be remote, \\*, (? and * not allowed)"},
        {cctSubProcess, "$SPLS.#LP", ""},
        {cctSubProcess, "$SPLS.",
         "Expecting a SubProcess Name, May be remote, \\*, (? and * not allowed)"},
        {cctDevice, "$SYSTEM", ""},
        {cctSubDevice, "$SYSTEM.#ZSPI", ""},
        {cctTerminal, "$TERM0.#A", ""},
        {cctTerminal, "$TERM0", ""},
        {cctTerminal, "TERM0", "Expecting a Terminal Name"},
        {cctSwap, "$D1", ""},
        {cctSwap, "$D1.FUN", "Expecting a Swap Name, May be remote, \\*, (? and * not allowed)"},
        {cctPoolAndFile, "$SYSTEM.SAFE", ""},
        {cctPool, "$SYSTEM.SAFE", ""},
        {cctPolicy, "$D1.FUN.X",
         "Expecting a SubVolume Name, May be remote, \\*, (? and * not allowed)"},
        {cctAlias, "john.smith-2", ""},
        {cctAlias, "john smith", "Expecting an Alias Name"},
        {cctUserGroup, "ABC", ""},
        {cctGroupId, "255", ""},
        {cctGroupId, "65536", "Expecting a Group Id"},
        {cctMemberId, "x", "Expecting a Member Id"},
        {cctGroupName, "SUPER", ""},
        {cctMemberName, "A B", "Expecting a Member Name"},
        {cctOSSFile, "/root/mydir/*", ""},
        {cctNone, "anything at all", ""},
    };
    for (const auto& c : cases) {
        // The trace names the kind and the text, so a failing row can be found in the table.
        SCOPED_TRACE(std::string(ComboKindOf(c.type).name) + " " + c.text);
        EXPECT_EQ(Check(c.type, c.text), c.message);
    }
}

TEST_F(ComboLogic, LimitsOfNumbersTextsAndDays)
{
    logic.SetcType(cctInteger);
    logic.SetcLLimit(1);
    logic.SetcULimit(10);
    // Both limits are inclusive; 0 is below 1 and "5x" is not a whole number, and both get the
    // same message.
    EXPECT_EQ(logic.CheckText("10"), std::nullopt);
    EXPECT_EQ(logic.CheckText("0"), "Expecting a non-zero number from 1 to 10");
    EXPECT_EQ(logic.CheckText("5x"), "Expecting a non-zero number from 1 to 10");
    logic.SetcType(cctString);
    logic.SetcLLimit(2);
    logic.SetcULimit(3);
    EXPECT_EQ(logic.CheckText("ab"), std::nullopt);
    // These six bytes count as three characters, so the 2-to-3 limit measures characters, not
    // bytes.
    EXPECT_EQ(logic.CheckText("\xC3\xA4\xC3\xB6\xC3\xBC"), std::nullopt) << "three characters";
    EXPECT_EQ(logic.CheckText("a"), "Expecting Text - From 2 to 3 long");
    EXPECT_EQ(logic.CheckText("abcd"), "Expecting Text - From 2 to 3 long");
    logic.SetcType(cctDateAndDays);
    logic.SetcLLimit(0);
    logic.SetcULimit(30);
    // Limits 0 to 30 bound the day count, while "NONE" passes as a date.
    EXPECT_EQ(logic.CheckText("30"), std::nullopt);
    EXPECT_EQ(logic.CheckText("NONE"), std::nullopt);
    EXPECT_EQ(logic.CheckText("31"), "Expecting a valid date or number of days");
    // cctDays keeps the limits 0 to 30 but has its own message.
    logic.SetcType(cctDays);
    EXPECT_EQ(logic.CheckText("31"), "Expecting a valid number of days");
}

TEST_F(ComboLogic, ValidateShowsTheMessageWithTheTextFound)
{
    logic.SetcType(cctVolume);
    combo.text = "";
    // An empty text passes while ccoMustEnter is not set.
    EXPECT_TRUE(logic.Validate(false)) << "an empty text is valid";
    logic.SetcOptions(ccoMustEnter);
    // Passing true checks silently: the result is false but no box is shown.
    EXPECT_FALSE(logic.Validate(true));
    EXPECT_TRUE(messages.boxes.empty()) << "silent";
    EXPECT_FALSE(logic.Validate(false));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    // The box text is the message, ".  Found " and the text as entered, here empty.
    EXPECT_EQ(messages.boxes[0].text,
              "Expecting a Volume Name, May be remote, \\*, (? and * not allowed).  Found ");
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);

    logic.SetcType(cctNoEntry); // its one value is the empty one
    // ccoMustEnter is still set, yet the empty text passes for cctNoEntry.
    EXPECT_TRUE(logic.Validate(false));
    logic.SetcOnameType(ONT_Local);
    logic.SetcType(cctVolume);
    combo.text = "\\SYS.$DATA";
    EXPECT_FALSE(logic.Validate(false));
    // With ONT_Local the message ends in "Must be local", and the system prefix is what makes the
    // name fail.
    EXPECT_EQ(messages.boxes.back().text,
              "Expecting a Volume Name, Must be local.  Found \\SYS.$DATA");
}

TEST_F(ComboLogic, LeavingTheFieldKeepsTheFocusOnlyWithForceEdit)
{
    logic.SetcType(cctYorN);
    combo.text = "maybe";
    // Without ccoForceEdit an invalid text shows the box but lets the focus leave.
    EXPECT_FALSE(logic.KeepFocusOnLeave());
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].text, "Expecting Y or N.  Found maybe");
    logic.SetcOptions(ccoForceEdit);
    EXPECT_TRUE(logic.KeepFocusOnLeave());
    combo.text = "Y";
    EXPECT_FALSE(logic.KeepFocusOnLeave());
    // The second box came from "maybe" under ccoForceEdit; the valid "Y" added none.
    EXPECT_EQ(messages.boxes.size(), 2U);
}

TEST_F(ComboLogic, UserChecksAskTheHost)
{
    std::vector<int> userTypes;
    std::set<std::string> ids{"255,255"}, names{"SUPER.SUPER"};
    logic.events.OnValidID = [&](const std::string& id, int type) {
        userTypes.push_back(type);
        // 0 means accepted: any id with a comma passes.
        return id.find(',') != std::string::npos ? 0 : 1;
    };
    logic.events.OnValidNm = [&](const std::string& name, int type) {
        userTypes.push_back(type);
        return name.find('.') != std::string::npos ? 0 : 1;
    };
    // An empty name tells the new-user-id check that no user has this id; "255,255" is known and
    // gets a name.
    logic.events.OnFindNm = [&](const std::string& id, std::string& name) {
        name = ids.contains(id) ? "SUPER.SUPER" : "";
        return 0;
    };
    // 11 reports an unknown name; a known name gets its id and 0, which makes the new-user-name
    // check refuse it as existing.
    logic.events.OnFindID = [&](const std::string& name, std::string& id) {
        if (!names.contains(name))
            return 11;
        id = "255,255";
        return 0;
    };
    // Every check below runs under ONT_Local, so each refusal ends in "Must be local".
    logic.SetcOnameType(ONT_Local);
    const std::vector<CheckCase> cases{
        {cctUserId, "255,1", ""},
        {cctUserId, "255", "Expecting a User Id, Must be local"},
        {cctNewUserId, "255,250", ""},
        {cctNewUserId, "255,255", "Expecting a new User Id.  This one exists"},
        {cctNewUserId, "x", "Expecting a new User Id, Must be local"},
        {cctUserName, "SUPER.OPER", ""},
        {cctUserName, "SUPER", "Expecting a User Name, Must be local"},
        {cctNewUserName, "SUPER.NEW", ""},
        {cctNewUserName, "SUPER.SUPER",
         "Expecting a new User Name.  This one already exists in cache"},
        {cctUserAndAlias, "SUPER.OPER", ""},
        {cctUserAndAlias, "bob", ""},
        {cctUserAndAlias, "bob smith", "Expecting a User or Alias Name, Must be local"},
        {cctUserAndId, "1,1", ""},
        {cctUserAndId, "SUPER.OPER", ""},
        {cctUserAndId, "bob", "Expecting a User Name or Id, Must be local"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ComboKindOf(c.type).name) + " " + c.text);
        EXPECT_EQ(Check(c.type, c.text), c.message);
    }
    // Under ONT_Local every call to both handlers received type 5.
    EXPECT_EQ(std::set<int>(userTypes.begin(), userTypes.end()), std::set<int>{5});

    logic.events = {};
    // With no handlers, no user is confirmed, and a new name gets the plain refusal, not the
    // exists message.
    EXPECT_EQ(Check(cctUserId, "255,1"), "Expecting a User Id, Must be local")
        << "no handler confirms a user";
    EXPECT_EQ(Check(cctNewUserName, "SUPER.NEW"), "Expecting a new User Name, Must be local");
}

TEST_F(ComboLogic, BrowsingNeedsALogon)
{
    std::vector<std::string> calls;
    logic.events.OnPreDC = [&] { calls.push_back("pre"); };
    logic.events.OnPostDC = [&] { calls.push_back("post"); };
    logic.events.OnBrowse = [&](const TBrowseRequest&) -> std::optional<std::string> {
        calls.push_back("browse");
        return "\\PROD";
    };
    // cctNode has a browser and cctYorN browses its menu; both are refused the same way.
    for (const TVEKComboType type : {cctNode, cctYorN}) {
        logic.SetcType(type);
        calls.clear();
        messages.boxes.clear();
        logic.Browse();
        // Without an OnLoggedOn handler the logic counts as logged off: OnPreDC still runs, then
        // the box, and neither OnBrowse nor OnPostDC.
        EXPECT_EQ(calls, (std::vector<std::string>{"pre"})) << "no logon handler";
        ASSERT_EQ(messages.boxes.size(), 1U);
        EXPECT_EQ(messages.boxes[0].text, "Browsing only allowed while logged on.");
        EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Error);
    }
    // A handler answering false refuses the same way, adding the second box.
    logic.events.OnLoggedOn = [] { return false; };
    logic.Browse();
    EXPECT_EQ(messages.boxes.size(), 2U);

    logic.events.OnLoggedOn = [] { return true; };
    logic.SetcOptions(ccoNoBrowse);
    calls.clear();
    // ccoNoBrowse stops Browse before even OnPreDC.
    logic.Browse();
    EXPECT_TRUE(calls.empty()) << "no browsing at all";
    logic.SetcOptions(0);
    logic.Browse();
    // Logged on, cctYorN runs OnPreDC, pops up its menu and runs OnPostDC, without calling
    // OnBrowse.
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "post"}));
    EXPECT_EQ(combo.popups, 1) << "cctYorN browses its menu";
    EXPECT_EQ(messages.boxes.size(), 2U);

    logic.SetcType(cctUserAndAlias);
    logic.events.OnLoggedOn = nullptr;
    // The menu's browse lines check the logon too.
    logic.ClickMenuLine(3); // Browse Alias...
    EXPECT_EQ(messages.boxes.size(), 3U);
    EXPECT_EQ(messages.boxes.back().text, "Browsing only allowed while logged on.");
}

TEST_F(ComboLogic, BrowseRequestsAndWhatIsKeptOfTheResult)
{
    std::vector<TBrowseRequest> requests;
    std::optional<std::string> answer;
    logic.events.OnLoggedOn = [] { return true; };
    logic.events.OnBrowse = [&](const TBrowseRequest& r) {
        requests.push_back(r);
        return answer;
    };
    // The system text and the name kind pass unchanged into every request.
    combo.system = "\\PROD";
    logic.SetcOnameType(ONT_AnyNetwork);
    const struct {
        TVEKComboType type;
        std::string text;
        std::string chosen;
        int browseType;
        bool byName;
        int objectType;
        std::string what;
        std::string kept;
    } cases[] = {
        {cctNode, "", "\\PROD.$DATA", 5, false, 0, "System Name", "\\PROD"},
        {cctVolume, "", "$DATA", 5, false, 1, "Volume Name", "$DATA"},
        {cctSecurityGroup, "", "SYSTEM-OPERATOR", 5, false, 9, "Security Group Name",
         "SYSTEM-OPERATOR"},
        {cctPool, "", "$SYSTEM.SAFE", 3, false, 0, "", "$SYSTEM.SAFE"},
        {cctPolicy, "", "$D1.POL", 7, false, 2, "SubVolume Name", "$D1.POL"},
        {cctAlias, "", "bob", 6, false, 0, "", "bob"},
        {cctUserGroup, "", "ABC", 0, false, 0, "", "ABC"},
        {cctNewUserId, "", "255,250", 2, false, 0, "", "255,250"},
        {cctGroupId, "", "255,001", 1, false, 0, "", "255"},
        {cctMemberId, "", "255,001", 1, false, 0, "", "001"},
        {cctGroupName, "", "SUPER.OPER", 1, true, 0, "", "SUPER"},
        {cctMemberName, "", "SUPER.OPER", 1, true, 0, "", "OPER"},
        {cctMemberName, "", "OPER", 1, true, 0, "", "OPER"},
        {cctUserAndAlias, "", "SUPER.OPER", 1, true, 0, "", "SUPER.OPER"},
        {cctUserAndAlias, "bob", "bobby", 6, false, 0, "", "bobby"},
        {cctUserAndAlias, "super.bob", "SUPER.BOB", 1, true, 0, "", "SUPER.BOB"},
        {cctUserAndId, "255,1", "255,001", 1, false, 0, "", "255,001"},
        {cctUserAndId, "super", "SUPER.SUPER", 1, true, 0, "", "SUPER.SUPER"},
    };
    // The kept text is cut from the choice by kind: Node keeps the part before the first dot,
    // GroupId and GroupName the part before the comma or dot, MemberId and MemberName the part
    // after it or the whole when there is none. The current text picks the browse for the mixed
    // kinds: "bob" browses aliases (type 6) while empty or dotted text browses users by name, and
    // "255,1" browses by id.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ComboKindOf(c.type).name) + " " + c.text);
        logic.SetcType(c.type);
        combo.text = c.text;
        answer = c.chosen;
        requests.clear();
        logic.Browse();
        ASSERT_EQ(requests.size(), 1U);
        EXPECT_EQ(requests[0].browseType, c.browseType);
        EXPECT_EQ(requests[0].byName, c.byName);
        EXPECT_EQ(requests[0].objectType, c.objectType);
        EXPECT_EQ(requests[0].what, c.what);
        EXPECT_EQ(requests[0].onameType, ONT_AnyNetwork);
        EXPECT_EQ(requests[0].system, "\\PROD");
        EXPECT_EQ(combo.text, c.kept);
    }

    // Nothing chosen leaves the text alone; the menu's browse lines ask with their own types.
    logic.SetcType(cctUserAndId);
    combo.text = "keep";
    answer.reset();
    requests.clear();
    logic.Browse();
    // An empty answer leaves the text as it was.
    EXPECT_EQ(combo.text, "keep");
    logic.ClickMenuLine(2); // Browse User...
    logic.ClickMenuLine(3); // Browse User Id ...
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_TRUE(requests[1].byName);
    EXPECT_EQ(requests[2].browseType, 1);
    // Browse User... asks by name; Browse User Id ... asks with type 1 by id.
    EXPECT_FALSE(requests[2].byName);
    logic.SetcType(cctUserAndAlias);
    logic.ClickMenuLine(3); // Browse Alias...
    // Browse Alias... asks with type 6.
    EXPECT_EQ(requests.back().browseType, 6);
}

} // namespace
