// ACL template entries: the user IDs the editor accepts and stores, the editor's states, the
// stored lines, the merge of each OK and Apply into the list and the list's commands.
#include "client/session_properties/session_values_io.h"
#include "client/vekconfig/acl_editor.h"
#include "client/vekconfig/acl_template.h"
#include "support/recording_messages.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::vekconfig;
using vek::test::RecordingMessages;

// Each row opens a new entry, sets the location and the typed owner, then presses OK. An accepted
// row must show no box and store its user ID; a refused row must show only the invalid-ID box. A
// remote row stores the ID with the "\*." prefix: typed "255,255" is stored as "\*.255,255".
// Spaces around the ID are trimmed, so " 1,1 " stores "1,1", but the space in "1, 2" is kept.
// "256,1", "1,256", "-1,2", "abc,1", "1" and ",1" are refused, while names such as "newgroup,xyz"
// and "newgroup,newmember" pass.
TEST(VekConfigAcl, TypedUserIdsAreCheckedAndStoredWithTheirLocation)
{
    struct Case {
        bool remote;
        std::string typed;
        bool accepted;
        std::string stored;
    };
    const Case cases[] = {
        {false, "255,255", true, "255,255"},
        {true, "255,255", true, "\\*.255,255"},
        {true, "*,*", true, "\\*.*,*"},
        {false, "*,*", true, "*,*"},
        {false, "256,1", false, ""},
        {false, "abc,1", false, ""},
        {false, "1,256", false, ""},
        {false, "1", false, ""},
        {false, ",1", false, ""},
        {false, "newgroup,xyz", true, "newgroup,xyz"},
        {false, "NEWGROUP,255", true, "NEWGROUP,255"},
        {false, "newgroup,newmember", true, "newgroup,newmember"},
        {true, "newgroup,*", true, "\\*.newgroup,*"},
        {false, " 1,1 ", true, "1,1"},
        {false, "1, 2", true, "1, 2"},
        {false, "-1,2", false, ""},
    };
    for (const Case& c : cases) {
        TAclEditorLogic editor;
        // Empty arguments prepare an add, which fills in a default owner; the next lines overwrite
        // it with the row's values.
        editor.InitAclEntry("", "", "");
        editor.state.remote = c.remote;
        editor.state.owner = c.typed;
        // One ticked permission gets past the permission check, so only the user ID can decide
        // whether OK accepts.
        editor.state.permissions[0] = true;
        RecordingMessages messages;
        // The typed text is streamed into the failure message so that a failing row names itself.
        EXPECT_EQ(editor.OKBtnClick(messages), c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_EQ(editor.GetAclEntry().userId, c.stored) << c.typed;
        } else {
            EXPECT_EQ(messages.shown(),
                      (std::vector<std::string>{"Error: Please enter a valid user ID."}));
        }
    }
}

// With no permission ticked, OK refuses with the permission box alone, even though "abc" would
// also fail the ID check. The permission is therefore checked first, and the ID check never adds a
// second box.
TEST(VekConfigAcl, APermissionIsAskedForBeforeTheUserId)
{
    TAclEditorLogic editor;
    editor.InitAclEntry("", "", "");
    editor.state.owner = "abc";
    RecordingMessages messages;
    EXPECT_FALSE(editor.OKBtnClick(messages));
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Please select at least one permission."}));
    // The box is raised as an error, not as information.
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
}

// Empty arguments prepare an add: the add caption, the owner "newgroup,newmember", and the owner,
// grant and location controls all enabled. An existing entry prepares a modify: its "\*." prefix
// is split off into the remote flag, "Deny" sets deny, and those three controls are disabled.
TEST(VekConfigAcl, ANewEntryAndAChangedEntryPrepareTheEditor)
{
    TAclEditorLogic added;
    added.InitAclEntry("", "", "");
    EXPECT_EQ(added.state.caption, "Add Template ACL Entry");
    EXPECT_EQ(added.state.owner, "newgroup,newmember");
    EXPECT_TRUE(added.state.ownerEnabled && added.state.grantEnabled &&
                added.state.locationEnabled);

    TAclEditorLogic changed;
    changed.InitAclEntry("Deny", "r,x,P,o", "\\*.255,255");
    EXPECT_EQ(changed.state.caption, "Modify ACL Entry");
    EXPECT_EQ(changed.state.owner, "255,255");
    EXPECT_TRUE(changed.state.remote);
    EXPECT_TRUE(changed.state.deny);
    EXPECT_FALSE(changed.state.ownerEnabled || changed.state.grantEnabled ||
                 changed.state.locationEnabled);
    // The permission letters are matched regardless of case. "r,x,P,o" ticks positions 0, 3 and 5
    // (R, P and O), and the unknown "x" ticks nothing. Read back, the entry gives "R,P,O" in upper
    // case with the prefix restored.
    EXPECT_EQ(changed.state.permissions,
              (std::array<bool, 6>{true, false, false, true, false, true}));
    EXPECT_FALSE(changed.state.all);
    EXPECT_EQ(changed.GetAclEntry(), (TAclEntry{"\\*.255,255", "Deny", "R,P,O"}));

    // "RWEPCO" has no commas but still ticks all six permissions, which sets all and disables
    // every single permission box.
    TAclEditorLogic full;
    full.InitAclEntry("Grant", "RWEPCO", "1,1");
    EXPECT_TRUE(full.state.all);
    EXPECT_EQ(full.state.permissionEnabled, (std::array<bool, 6>{}));
}

// Ticking All sets all six permissions in R,W,E,P,C,O order, whatever was ticked before, and locks
// their boxes. Unticking it clears all six, including the W ticked by hand, and enables every box
// again.
TEST(VekConfigAcl, AllTicksAndLocksThenClearsAndFreesThePermissions)
{
    TAclEditorLogic editor;
    editor.InitAclEntry("", "", "");
    editor.state.permissions[1] = true;
    editor.SBAllClick(true);
    EXPECT_EQ(editor.GetAclEntry().permission, "R,W,E,P,C,O");
    EXPECT_EQ(editor.state.permissionEnabled, (std::array<bool, 6>{}));
    editor.SBAllClick(false);
    EXPECT_EQ(editor.GetAclEntry().permission, "");
    EXPECT_EQ(editor.state.permissionEnabled,
              (std::array<bool, 6>{true, true, true, true, true, true}));
}

// cboOwnerChange returns the text the owner box should show. A typed "\*." prefix is stripped from
// that text and switches the location to remote. A later edit without the prefix, here "255,25",
// leaves remote set.
TEST(VekConfigAcl, ATypedPrefixSelectsRemoteAndEditingNeverFlipsItBack)
{
    TAclEditorLogic editor;
    editor.InitAclEntry("", "", "");
    EXPECT_EQ(editor.cboOwnerChange("\\*.255,255"), "255,255");
    EXPECT_TRUE(editor.state.remote);
    EXPECT_EQ(editor.cboOwnerChange("255,25"), "255,25");
    EXPECT_TRUE(editor.state.remote);
    // Remote chosen first, then the ID typed: it stays remote.
    TAclEditorLogic typed;
    typed.InitAclEntry("", "", "");
    typed.state.remote = true;
    typed.cboOwnerChange("1");
    typed.cboOwnerChange("1,2");
    typed.state.permissions[0] = true;
    // With remote set, the stored ID carries the prefix even though it was never typed.
    EXPECT_EQ(typed.GetAclEntry().userId, "\\*.1,2");
}

// ParseAclLine splits a stored line into user ID, grant and permission list, and AclLine joins
// them again. Both keep the "\*." prefix as part of the user ID.
TEST(VekConfigAcl, StoredLinesReadAndWriteBack)
{
    using vek::session_properties::AclLine;
    using vek::session_properties::ParseAclLine;
    EXPECT_EQ(ParseAclLine("newgroup,newmember=Grant-R,W,E,P"),
              (TAclEntry{"newgroup,newmember", "Grant", "R,W,E,P"}));
    EXPECT_EQ(ParseAclLine("\\*.255,255=Deny-P"), (TAclEntry{"\\*.255,255", "Deny", "P"}));
    EXPECT_EQ(AclLine({"\\*.255,255", "Deny", "P"}), "\\*.255,255=Deny-P");
}

// The editor as the page runs it: each call plays one close of the editor.
struct ScriptedEditor {
    // One scripted close of the editor: the button that closed it and the values entered before it
    // closed.
    struct Step {
        AclEditorResult result;
        std::string userId;
        bool deny;
        std::string permissions;
    };
    explicit ScriptedEditor(std::vector<Step> script = {}) : steps(std::move(script)) {}
    std::vector<Step> steps;
    // steps.at throws when the editor is shown more times than scripted, so a loop that runs too
    // often fails the test instead of reading past the end.
    std::size_t next = 0;
    // A copy of the editor state as each showing began, taken before the step changes anything.
    std::vector<TAclEditorState> seen;

    AclEditorRunner Runner()
    {
        return [this](TAclEditorLogic& editor) {
            seen.push_back(editor.state);
            const Step& step = steps.at(next++);
            // Cancel changes nothing. Otherwise the owner and the grant are set only when their
            // controls are enabled, as a user could set them. The permissions are always replaced.
            if (step.result != AclEditorResult::Cancel) {
                if (editor.state.ownerEnabled)
                    editor.cboOwnerChange(step.userId);
                if (editor.state.grantEnabled)
                    editor.state.deny = step.deny;
                editor.state.permissions = PermissionsOf(step.permissions);
            }
            return step.result;
        };
    }
};

// Each case starts from the same two entries and runs New once. It then checks the merged list,
// the number of boxes, and that every scripted step was used. A typed ID that matches an existing
// one without regard to case ("newgroup,255" against "NEWGROUP,255") replaces that entry in place
// and keeps its stored spelling. A changed grant on such a match adds one box. Apply appends the
// entry and shows the editor again until Cancel.
TEST(VekConfigAcl, EachOkOrApplyMergesOneEntryPerUserId)
{
    struct Case {
        const char* what;
        std::vector<ScriptedEditor::Step> steps;
        std::vector<TAclEntry> after;
        std::size_t boxes;
    };
    const std::vector<TAclEntry> before{{"NEWGROUP,255", "Grant", "R"}, {"1,1", "Deny", "P"}};
    const Case cases[] = {
        {"same ID and grant: permissions replaced in place",
         {{AclEditorResult::Ok, "newgroup,255", false, "RW"}},
         {{"NEWGROUP,255", "Grant", "R,W"}, {"1,1", "Deny", "P"}},
         0},
        {"same ID, other grant: one entry, replaced, and said so",
         {{AclEditorResult::Ok, "newgroup,255", true, "P"}},
         {{"NEWGROUP,255", "Deny", "P"}, {"1,1", "Deny", "P"}},
         1},
        {"new ID: appended",
         {{AclEditorResult::Ok, "\\*.255,255", false, "E"}},
         {{"NEWGROUP,255", "Grant", "R"}, {"1,1", "Deny", "P"}, {"\\*.255,255", "Grant", "E"}},
         0},
        {"Apply adds and shows the editor again",
         {{AclEditorResult::Apply, "2,2", false, "R"},
          {AclEditorResult::Apply, "3,3", false, "W"},
          {AclEditorResult::Cancel, "", false, ""}},
         {{"NEWGROUP,255", "Grant", "R"},
          {"1,1", "Deny", "P"},
          {"2,2", "Grant", "R"},
          {"3,3", "Grant", "W"}},
         0},
        {"Cancel adds nothing", {{AclEditorResult::Cancel, "", false, ""}}, before, 0},
    };
    for (const Case& c : cases) {
        TAclTemplateLogic page;
        page.entries = before;
        ScriptedEditor editor(c.steps);
        RecordingMessages messages;
        page.cmdNewClick(editor.Runner(), messages);
        EXPECT_EQ(page.entries, c.after) << c.what;
        EXPECT_EQ(messages.boxes.size(), c.boxes) << c.what;
        // Equal to the number of steps means the editor was shown exactly as often as scripted, no
        // fewer.
        EXPECT_EQ(editor.next, c.steps.size()) << c.what;
    }
}

// Without a selection, Modify shows one box and a double-click does nothing, so the box count
// stays at one. With row 1 selected, the editor opens as a modify and shows the owner without its
// prefix. Because the owner control is disabled, the scripted "9,9" is never typed, so only the
// permissions change and the list keeps its three entries.
TEST(VekConfigAcl, ModifyKeepsTheIdAndGrantAndChangesOnlyThePermissions)
{
    TAclTemplateLogic page;
    page.entries = {{"1,1", "Grant", "R"}, {"\\*.2,2", "Deny", "P"}, {"3,3", "Grant", "W"}};
    RecordingMessages messages;
    ScriptedEditor none;
    page.cmdChgClick(none.Runner(), messages);
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Please select a User ID to edit."}));
    page.lvAclDblClick(none.Runner(), messages); // nothing without a selection
    EXPECT_EQ(messages.boxes.size(), 1u);

    page.selected = 1;
    ScriptedEditor editor({{AclEditorResult::Ok, "9,9", false, "RWEPCO"}});
    page.lvAclDblClick(editor.Runner(), messages);
    ASSERT_EQ(editor.seen.size(), 1u);
    EXPECT_EQ(editor.seen[0].caption, "Modify ACL Entry");
    EXPECT_EQ(editor.seen[0].owner, "2,2");
    EXPECT_EQ(page.entries[1], (TAclEntry{"\\*.2,2", "Deny", "R,W,E,P,C,O"}));
    EXPECT_EQ(page.entries.size(), 3u);
}

// Run sends each list command to the handler of the same name. The entry "2,2" added by New
// becomes the selection (index 1), so Modify and the double-click both edit it. Their empty
// scripted IDs are never applied, because the owner control is disabled, and the last permissions,
// "P", are the ones kept.
TEST(VekConfigAcl, TheDialogsListCommandsRunTheirHandlers)
{
    using vek::session_properties::AclListCommand;
    TAclTemplateLogic page;
    page.entries = {{"1,1", "Grant", "R"}};
    RecordingMessages messages;
    ScriptedEditor none;
    page.Run(AclListCommand::DoubleClick, none.Runner(), messages);
    page.Run(AclListCommand::Modify, none.Runner(), messages);
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Please select a User ID to edit."}));
    ScriptedEditor editor({{AclEditorResult::Ok, "2,2", false, "W"},
                           {AclEditorResult::Ok, "", false, "E"},
                           {AclEditorResult::Ok, "", false, "P"}});
    page.Run(AclListCommand::New, editor.Runner(), messages);
    EXPECT_EQ(page.selected, 1);
    page.Run(AclListCommand::Modify, editor.Runner(), messages);
    page.Run(AclListCommand::DoubleClick, editor.Runner(), messages);
    EXPECT_EQ(page.entries, (std::vector<TAclEntry>{{"1,1", "Grant", "R"}, {"2,2", "Grant", "P"}}));
    EXPECT_EQ(editor.next, 3u);
}

// Both user look-up buttons and the NSK explorer button only show an information box.
// chkHolmgraveClick keeps the path and enables the field when checked, and clears and disables it
// when unchecked. EncryptMessagesChecked takes "TRUE" in either case, the numbers 1, 2 and -1, and
// "yes" as checked. It takes "FALSE", "0", empty and "x" as unchecked.
TEST(VekConfigAcl, LookUpsAndTheHolmgraveFieldAndEncryption)
{
    RecordingMessages messages;
    TAclTemplateLogic::cboOwnerButtonClick(messages);
    cboedPolicyNmButtonClick(messages);
    TAclEditorLogic::SpeedButton2Click(messages);
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{
                  "Feature Not Available: Sorry, the user look up feature is not available.",
                  "Feature Not Available: Sorry, the NSK explorer feature is not available.",
                  "Feature Not Available: Sorry, the user look up feature is not available."}));
    for (const auto& box : messages.boxes)
        EXPECT_EQ(box.icon, vek::common::MessageIcon::Information);

    EXPECT_EQ(chkHolmgraveClick(true, "/opt/h").text, "/opt/h");
    EXPECT_TRUE(chkHolmgraveClick(true, "/opt/h").enabled);
    EXPECT_EQ(chkHolmgraveClick(false, "/opt/h").text, "");
    EXPECT_FALSE(chkHolmgraveClick(false, "/opt/h").enabled);

    using vek::session_properties::EncryptMessagesChecked;
    for (const char* on : {"TRUE", "true", "1", "2", "-1", "yes"})
        EXPECT_TRUE(EncryptMessagesChecked(on)) << on;
    for (const char* off : {"FALSE", "0", "", "x"})
        EXPECT_FALSE(EncryptMessagesChecked(off)) << off;
}

} // namespace
