// The Guardian open/save dialog's decisions without a window: its modes and option bits, the
// name box's characters, the file-set completion, OK's decision table over a scripted host with
// its boxes and questions, the walk of a typed path, and the checks of a rename and a new
// subvolume.
#include "client/nsk/nsk_open_logic.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vek::nsk {
namespace {

using common::MessageAnswer;
using common::MessageButtons;
using common::MessageIcon;

// Each mode's five texts are compared against a table. Then the option bits each mode keeps are
// checked with worked values, and then the layout chosen for a set of option bits.
TEST(NskOpenModes, EachModeHasItsTextsAndKeepsTheOptionsItAllows)
{
    const struct {
        NskOpenMode mode;
        const char* caption;
        const char* lookIn;
        const char* fileType;
        const char* ok;
        const char* error;
    } modes[] = {
        {NskOpenMode::Open, "Open", "Look &in:", "Files of &type:", "&Open", "NSK File Open Error"},
        {NskOpenMode::Save, "Save", "Save &in:", "Save as &type:", "&Save", "NSK File Save Error"},
        {NskOpenMode::SaveAs, "Save As", "Save &in:", "Save as &type:", "&Save As",
         "NSK File Save As Error"},
    };
    for (const auto& m : modes) {
        const TNskOpenTexts texts = NskOpenTexts(m.mode);
        EXPECT_EQ(texts.caption, m.caption);
        EXPECT_EQ(texts.lookIn, m.lookIn);
        EXPECT_EQ(texts.fileType, m.fileType);
        EXPECT_EQ(texts.okButton, m.ok);
        EXPECT_EQ(texts.errorCaption, m.error);
    }
    // Open drops "ask before replacing"; the Save modes drop "Read-Only" and hide its box.
    EXPECT_EQ(AdjustNskOpenOptions(NskOpenMode::Open, 0x03), 0x01);
    // Save turns 0x03 into 0x06: bit 0x01 is cleared and 0x04 is set, while 0x02 stays.
    EXPECT_EQ(AdjustNskOpenOptions(NskOpenMode::Save, 0x03), 0x06);
    // SaveAs turns 0x19 (0x10, 0x08 and 0x01) into 0x1C, so 0x10 and 0x08 pass through untouched
    // and only 0x01 is swapped for 0x04.
    EXPECT_EQ(AdjustNskOpenOptions(NskOpenMode::SaveAs, 0x19), 0x1C);

    // Bit 0x04 hides the read-only box. 0x40 or 0x80 also hides the file type and relabels the
    // name box, and of those two only 0x40 disables the my-default control.
    const struct {
        std::uint8_t options;
        bool readOnly, fileType, myDefault;
        const char* label;
    } layouts[] = {
        {0x00, true, true, true, "File &name:"},
        {0x04, false, true, true, "File &name:"},
        {0x40, false, false, false, "&Volume"},
        {0xC0, false, false, false, "&Volume"}, // a volume wins over a subvolume
        {0x80, false, false, true, "&Subvolume"},
    };
    for (const auto& l : layouts) {
        const TNskOpenLayout layout = NskOpenLayout(l.options);
        SCOPED_TRACE(l.options);
        EXPECT_EQ(layout.readOnlyVisible, l.readOnly);
        EXPECT_EQ(layout.fileTypeVisible, l.fileType);
        EXPECT_EQ(layout.myDefaultEnabled, l.myDefault);
        EXPECT_EQ(layout.nameLabel, l.label);
    }
}

// Lower-case letters are upper-cased, and backslash, dot, dollar, digits, '*' and '?' pass, while
// '#', blank, '/', '-', '_' and the byte 0xE9 are dropped.
TEST(NskOpenNameBox, LettersAreUpperCasedAndOnlyNameCharactersPass)
{
    EXPECT_EQ(FilterNskNameText("\\n1.$data.sub.a*"), "\\N1.$DATA.SUB.A*");
    EXPECT_EQ(FilterNskNameText("log#file 2?/-_\xe9"), "LOGFILE2?");
    // The explicit length of 5 keeps the embedded NUL in both strings, which shows that tab and
    // NUL pass through the filter unchanged.
    EXPECT_EQ(FilterNskNameText(std::string("a\tb\0c", 5)), std::string("A\tB\0C", 5));
}

// Missing trailing parts are filled with wildcards up to the four parts system, volume, subvolume
// and file; a name that already has all four parts comes back unchanged.
TEST(NskOpenFileSets, APartialNameIsCompletedToAPattern)
{
    const std::map<std::string, std::string> cases = {
        {"", "\\*.$*.*.*"},
        {"\\N1", "\\N1.$*.*.*"},
        {"\\N1.$DATA", "\\N1.$DATA.*.*"},
        {"\\N1.$DATA.SUB", "\\N1.$DATA.SUB.*"},
        {"\\N1.$DATA.SUB.A*", "\\N1.$DATA.SUB.A*"},
    };
    for (const auto& [text, set] : cases)
        EXPECT_EQ(FileSetCandidate(text), set) << text;
    // A plain seven-letter name counts as bare, while a nine-character name, a wildcard, a dotted
    // name and empty text do not.
    EXPECT_TRUE(IsBareNskName("LOGFILE"));
    EXPECT_FALSE(IsBareNskName("LOGFILE12"));
    EXPECT_FALSE(IsBareNskName("A*"));
    EXPECT_FALSE(IsBareNskName("SUB.F"));
    EXPECT_FALSE(IsBareNskName(""));
}

// OK's decision for one mode, options, text and selected entry over a host that answers each
// existence question from `host` (by name; absent when not listed) and the questions from
// `answers`.
struct OkCase {
    // Labels the case in the SCOPED_TRACE output.
    const char* what;
    NskOpenMode mode;
    // Raw option bits; the loop passes them through AdjustNskOpenOptions for the mode before OK
    // sees them.
    std::uint8_t options;
    const char* text;
    // The kind and name of the selected tree entry, which a bare name typed in the box is joined
    // to.
    NskEntryKind entry;
    const char* entryName;
    // The names the host reports on; any name not listed is answered Absent.
    std::map<std::string, NskExistence> host;
    // Answers given to the question boxes, in the order the boxes are shown.
    std::vector<MessageAnswer> answers;
    NskOkAction action;
    // The name OK is expected to return, whether it accepts, stays open or navigates.
    const char* name;
    std::vector<std::string> asked; // "level name" of every question to the host
    std::vector<std::string> boxes; // "caption: text"
    // Expected buttons of the first boxes; a case that lists none leaves the buttons unchecked.
    std::vector<MessageButtons> buttons = {};
};

// Each row runs OK once with a fresh recorder and question log, so no answer or question leaks
// from one case into the next.
TEST(NskOpenOk, TheDecisionTableOfEveryModeAndOption)
{
    using enum NskExistence;
    using enum NskOkAction;
    using enum NskOpenMode;
    const std::string log = "\\N1.$DATA.SUB.LOGFILE";
    // In "asked", the level is the numeric NskLevel: 3 for a file, 1 for a volume and 2 for a
    // subvolume. Options are adjusted first, so "Open never asks to replace" passes 0x02, Open
    // clears it to 0, and Save's 0x02 becomes 0x06. A bare LOGFILE under the selected
    // \N1.$DATA.SUB becomes the full log name. A Failed answer shows no box even with bits 0x10
    // and 0x02 set, and a Navigate result asks the host nothing.
    const std::vector<OkCase> cases = {
        {"file sets need no host",
         Open,
         0x20,
         " \\N1.$DATA ",
         NskEntryKind::Other,
         "",
         {},
         {},
         Accept,
         "\\N1.$DATA.*.*",
         {},
         {}},
        {"a bare name in a subvolume as a file set",
         Open,
         0x20,
         "LOGFILE",
         NskEntryKind::Subvolume,
         "\\N1.$DATA.SUB",
         {},
         {},
         Accept,
         log.c_str(),
         {},
         {}},
        {"a bare name is checked in the open subvolume",
         Open,
         0,
         "LOGFILE",
         NskEntryKind::Subvolume,
         "\\N1.$DATA.SUB",
         {{log, Exists}},
         {},
         Accept,
         log.c_str(),
         {"3 " + log},
         {}},
        {"Save As asks before replacing; No stays",
         SaveAs,
         0x06,
         log.c_str(),
         NskEntryKind::Other,
         "",
         {{log, Exists}},
         {MessageAnswer::No},
         StayOpen,
         log.c_str(),
         {"3 " + log},
         {"NSK File Save As Error: File (" + log + ") already exists.  Do you want to replace it?"},
         {MessageButtons::YesNoDefaultNo}},
        {"Save asks before replacing; Yes closes",
         Save,
         0x02,
         log.c_str(),
         NskEntryKind::Other,
         "",
         {{log, Exists}},
         {MessageAnswer::Yes},
         Accept,
         log.c_str(),
         {"3 " + log},
         {"NSK File Save Error: File (" + log + ") already exists.  Do you want to replace it?"}},
        {"Open never asks to replace",
         Open,
         0x02,
         log.c_str(),
         NskEntryKind::Other,
         "",
         {{log, Exists}},
         {},
         Accept,
         log.c_str(),
         {"3 " + log},
         {}},
        {"Open of a missing file that must exist",
         Open,
         0x08,
         "\\N1.$DATA.SUB.NONE",
         NskEntryKind::Other,
         "",
         {{"\\N1.$DATA.SUB.NONE", Absent}},
         {},
         StayOpen,
         "\\N1.$DATA.SUB.NONE",
         {"3 \\N1.$DATA.SUB.NONE"},
         {"NSK File Open Error: File (\\N1.$DATA.SUB.NONE) not found.  Please verify the correct "
          "file name was given."},
         {MessageButtons::Ok}},
        {"a missing file: create? No stays",
         SaveAs,
         0x10,
         "\\N1.$DATA.SUB.NEW",
         NskEntryKind::Other,
         "",
         {},
         {MessageAnswer::No},
         StayOpen,
         "\\N1.$DATA.SUB.NEW",
         {"3 \\N1.$DATA.SUB.NEW"},
         {"NSK File Save As Error: File (\\N1.$DATA.SUB.NEW) does not exist.  Create the file?"},
         {MessageButtons::YesNoDefaultNo}},
        {"a missing file: create? Yes closes",
         Open,
         0x10,
         "\\N1.$DATA.SUB.NEW",
         NskEntryKind::Other,
         "",
         {},
         {MessageAnswer::Yes},
         Accept,
         "\\N1.$DATA.SUB.NEW",
         {"3 \\N1.$DATA.SUB.NEW"},
         {"NSK File Open Error: File (\\N1.$DATA.SUB.NEW) does not exist.  Create the file?"}},
        {"a missing file without a question",
         SaveAs,
         0x04,
         "\\N1.$DATA.SUB.NEW",
         NskEntryKind::Other,
         "",
         {},
         {},
         Accept,
         "\\N1.$DATA.SUB.NEW",
         {"3 \\N1.$DATA.SUB.NEW"},
         {}},
        {"a host error asks nothing and stays",
         SaveAs,
         0x16,
         log.c_str(),
         NskEntryKind::Other,
         "",
         {{log, Failed}},
         {},
         StayOpen,
         log.c_str(),
         {"3 " + log},
         {}},
        {"a host error under must-exist stays silently too",
         Open,
         0x08,
         log.c_str(),
         NskEntryKind::Other,
         "",
         {{log, Failed}},
         {},
         StayOpen,
         log.c_str(),
         {"3 " + log},
         {}},
        {"a path on another system is a place to go",
         Open,
         0,
         "\\SYS2.$WORK",
         NskEntryKind::Other,
         "",
         {},
         {},
         Navigate,
         "\\SYS2.$WORK",
         {},
         {}},
        {"a wildcard without file sets is a place to go",
         Open,
         0,
         "\\N1.$DATA.SUB.A*",
         NskEntryKind::Subvolume,
         "\\N1.$DATA.SUB",
         {},
         {},
         Navigate,
         "\\N1.$DATA.SUB.A*",
         {},
         {}},
        {"a volume exists",
         Open,
         0x40,
         "\\N1.$DATA",
         NskEntryKind::System,
         "\\N1",
         {{"\\N1.$DATA", Exists}},
         {},
         Accept,
         "\\N1.$DATA",
         {"1 \\N1.$DATA"},
         {}},
        {"a volume that does not",
         Open,
         0x40,
         "\\N1.$NONE",
         NskEntryKind::System,
         "\\N1",
         {},
         {},
         StayOpen,
         "\\N1.$NONE",
         {"1 \\N1.$NONE"},
         {}},
        {"a subvolume exists",
         Open,
         0x80,
         "\\N1.$DATA.SUB",
         NskEntryKind::Volume,
         "\\N1.$DATA",
         {{"\\N1.$DATA.SUB", Exists}},
         {},
         Accept,
         "\\N1.$DATA.SUB",
         {"2 \\N1.$DATA.SUB"},
         {}},
        {"a subvolume choice with a subvolume open goes on to the file checks",
         Open,
         0x80,
         "\\N1.$DATA.SUB",
         NskEntryKind::Subvolume,
         "\\N1.$DATA.SUB",
         {},
         {},
         Navigate,
         "\\N1.$DATA.SUB",
         {},
         {}},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.what);
        vek::test::RecordingMessages messages;
        // The recorder hands these answers out, in order, to the boxes OK shows.
        messages.answers.assign(c.answers.begin(), c.answers.end());
        std::vector<std::string> asked;
        // Records every existence question as "level name" with the level cast to its number, and
        // answers from the case's host map, Absent for any name not in it.
        const TNskExists exists = [&](std::string_view name, NskLevel level) {
            asked.push_back(std::to_string(static_cast<int>(level)) + " " + std::string(name));
            const auto it = c.host.find(std::string(name));
            return it == c.host.end() ? NskExistence::Absent : it->second;
        };
        // OK receives the options adjusted for the mode, as the dialog would pass them.
        const TNskOkResult result = NskOpenOk(
            {c.mode, AdjustNskOpenOptions(c.mode, c.options), c.text, c.entry, c.entryName}, exists,
            messages);
        EXPECT_EQ(result.action, c.action);
        EXPECT_EQ(result.name, c.name);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(messages.shown(), c.boxes);
        // The loop is bounded by both lists, so it checks only the button sets a case lists and
        // only for boxes that were actually shown.
        for (std::size_t i = 0; i < c.buttons.size() && i < messages.boxes.size(); ++i)
            EXPECT_EQ(messages.boxes[i].buttons, c.buttons[i]);
    }
}

// A navigator over a small tree of captions that records what NavigateTo asks of it.
class RecordingNavigator final : public TNskNavigator {
public:
    // Keyed by the dotted path from the root: "" is the root itself, and "\N1.$DATA" is the volume
    // under system \N1.
    std::map<std::string, std::vector<std::string>> tree; // path -> captions below it
    // Captions that replace a path's entry in tree when RefreshCurrent runs at that path.
    std::map<std::string, std::vector<std::string>> afterRefresh;
    // The dotted path of the item currently open, "" at the root.
    std::string at;
    std::vector<std::string> calls;

    // Resets the walk to the root and records the pattern, which is empty when the typed path has
    // none.
    void SelectRoot(const std::string& pattern) override
    {
        at = "";
        calls.push_back("root " + pattern);
    }
    // Succeeds only when the caption is listed below the current path. On a miss the position
    // stays put, so a retry after a refresh opens from the same place.
    bool OpenItem(const std::string& caption, const std::string& pattern) override
    {
        const auto& below = tree[at];
        if (std::find(below.begin(), below.end(), caption) == below.end()) {
            calls.push_back("missing " + caption);
            return false;
        }
        // The first caption joins with no dot, so the root's child \N1 becomes the path "\N1" and
        // not ".\N1".
        at += (at.empty() ? "" : ".") + caption;
        // The pattern is logged after the caption only when it is non-empty, as in "open SUB A*".
        calls.push_back("open " + caption + (pattern.empty() ? "" : " " + pattern));
        return true;
    }
    void RefreshCurrent() override
    {
        calls.push_back("refresh");
        // A path without an afterRefresh entry keeps its captions, so a refresh there changes
        // nothing.
        if (afterRefresh.count(at))
            tree[at] = afterRefresh[at];
    }
    void AddSubvolume(const std::string& name) override
    {
        calls.push_back("add " + name);
        // Moves into the new subvolume without adding it to tree.
        at += "." + name;
    }
};

// Each case starts from a fresh navigator over the same tree, so a refresh in one case leaves the
// next untouched.
TEST(NskNavigate, ATypedPathIsWalkedPartByPart)
{
    // Builds the path check that the walk calls first: it sets createSubvolume to create and
    // returns ok.
    const auto checkWith = [](bool ok, bool create) {
        return [=](std::string_view, bool& createSubvolume) {
            createSubvolume = create;
            return ok;
        };
    };
    // "\N1.$DATA.SUB.LOGFILE" opens three levels and leaves the file part unopened. A wildcard
    // part rides on the open of its parent, as in "open SUB A*" or "open \N1 $D*", and a wildcard
    // at the system level goes to the root. A missing part with create set is added without a
    // refresh. Without create, the level is refreshed once and retried; a second miss ends the
    // walk, with SUB never tried, yet the walk still returns true. A failed check makes no call at
    // all.
    const struct {
        const char* path;
        bool ok, create;
        std::vector<std::string> calls;
    } cases[] = {
        {"", true, false, {"root "}},
        {"\\N*", true, false, {"root \\N*"}},
        {"\\N1.$DATA.SUB.LOGFILE", true, false, {"root ", "open \\N1", "open $DATA", "open SUB"}},
        {"\\N1.$DATA.SUB.A*", true, false, {"root ", "open \\N1", "open $DATA", "open SUB A*"}},
        {"\\N1.$D*", true, false, {"root ", "open \\N1 $D*"}},
        {"\\N1.$DATA.NEWSUB",
         true,
         true,
         {"root ", "open \\N1", "open $DATA", "missing NEWSUB", "add NEWSUB"}},
        {"\\N1.$DATA.LATE",
         true,
         false,
         {"root ", "open \\N1", "open $DATA", "missing LATE", "refresh", "open LATE"}},
        {"\\N1.$GONE.SUB",
         true,
         false,
         {"root ", "open \\N1", "missing $GONE", "refresh", "missing $GONE"}},
        {"\\NOWHERE.$X", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RecordingNavigator nav;
        nav.tree = {{"", {"\\N1", "\\N2"}}, {"\\N1", {"$DATA"}}, {"\\N1.$DATA", {"SUB"}}};
        nav.afterRefresh = {{"\\N1.$DATA", {"SUB", "LATE"}}};
        EXPECT_EQ(NavigateNskPath(c.path, checkWith(c.ok, c.create), nav), c.ok);
        EXPECT_EQ(nav.calls, c.calls);
    }
}

// A renamed caption is trimmed and upper-cased. A leading digit, a wildcard, blanks only and the
// eleven-letter name are all refused with nullopt.
TEST(NskOpenNames, ARenamedFileAndANewSubvolumeAreCheckedAsNames)
{
    EXPECT_EQ(RenamedNskCaption("\\N1.$DATA.SUB", " newlog "), "NEWLOG");
    EXPECT_EQ(RenamedNskCaption("\\N1.$DATA.SUB", "9LOG"), std::nullopt);
    EXPECT_EQ(RenamedNskCaption("\\N1.$DATA.SUB", "A*"), std::nullopt);
    EXPECT_EQ(RenamedNskCaption("\\N1.$DATA.SUB", "  "), std::nullopt);
    EXPECT_EQ(RenamedNskCaption("\\N1.$DATA.SUB", "TOOLONGNAME"), std::nullopt);
    // The error text quotes the refused name as it was typed.
    EXPECT_EQ(RenameErrorText("9LOG"), "'9LOG' is not a valid NSK file name.");

    // A new subvolume name is trimmed and upper-cased the same way. A dot, a leading digit, empty
    // text and the nine-letter "SUBVOLUME" are refused.
    EXPECT_EQ(NewSubvolumeName("\\N1.$DATA", " newsub "), "NEWSUB");
    EXPECT_EQ(NewSubvolumeName("\\N1.$DATA", "A.B"), std::nullopt);
    EXPECT_EQ(NewSubvolumeName("\\N1.$DATA", "1SUB"), std::nullopt);
    EXPECT_EQ(NewSubvolumeName("\\N1.$DATA", ""), std::nullopt);
    EXPECT_EQ(NewSubvolumeName("\\N1.$DATA", "SUBVOLUME"), std::nullopt);
}

} // namespace
} // namespace vek::nsk
