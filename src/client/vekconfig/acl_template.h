// The logic of the "ACL Template" page of vekConfig's session properties: whether ACLs are
// generated for new users, the default subvolume owner and the list of template entries with
// its New, Modify and Delete commands; and the handlers of the vekConfig-only fields of the
// Options and Broadcast pages.
#pragma once

#include "client/session/settings/ini.h"
#include "client/vekconfig/acl_editor.h"
#include "client/vekconfig/acl_entry.h"
#include "common/window/message_service.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek::vekconfig {

inline constexpr std::string_view kSelectUserIdToEdit = "Please select a User ID to edit.";

// How the entry editor closed: OK, Apply (the caller shows it again for the next entry) or
// Cancel.
enum class AclEditorResult { Ok, Apply, Cancel };
// Shows the editor modally over its logic and says how it closed.
using AclEditorRunner = std::function<AclEditorResult(TAclEditorLogic& editor)>;

// Whether a default subvolume owner may be stored: empty, "newgroup,newmember" (any case), or
// "group,user" numbers below 256, where a leading "newgroup" stands for a group number.
bool IsValidOwnerId(std::string_view owner);
// The box that refuses an owner, naming the page it is on.
std::string InvalidOwnerText(std::string_view pageName);

class TAclTemplateLogic {
public:
    std::vector<TAclEntry> entries; // lvAcl, in its order
    int selected = -1;              // the selected entry, -1 for none
    bool doNotGenerate = false;     // "Do not automatically generate ACLs..." (GenerateAcl off)
    std::string owner;              // "Default Subvolume Owner:"

    // Reads and writes the page's values through vekConfig's settings object on the session.
    void Load(const session::TIni& ini);
    // The owner check first: false (nothing written, a box said why) for an owner that is not
    // valid. The owner is stored lower-cased and trimmed, the list replaces the stored one.
    bool Save(session::TIni& ini, common::MessageService& messages);

    // "&New...": the editor, again after each Apply; each OK or Apply merges its entry.
    void cmdNewClick(const AclEditorRunner& run, common::MessageService& messages);
    // "&Modify...": the editor on the selected entry; a box without a selection.
    void cmdChgClick(const AclEditorRunner& run, common::MessageService& messages);
    // A double click: Modify, when an entry is selected.
    void lvAclDblClick(const AclEditorRunner& run, common::MessageService& messages);
    // "&Delete": removes the selected entry.
    void cmdDelClick();
    // The owner look-up.
    static void cboOwnerButtonClick(common::MessageService& messages);

private:
    void RunEditor(const AclEditorRunner& run, common::MessageService& messages,
                   const std::optional<TAclEntry>& from);
};

// The policy browse of the Broadcast values.
void cboedPolicyNmButtonClick(common::MessageService& messages);

// The "Holmgrave Executable:" field follows its box: enabled while ticked, emptied when cleared.
struct THolmgraveField {
    bool enabled = false;
    std::string text;
};
THolmgraveField chkHolmgraveClick(bool checked, std::string_view text);

// Whether the hidden "Encrypt Messages" box shows a stored `Encryption` ticked: a switch word
// such as "TRUE", or a non-zero number (what a new session starts with).
bool EncryptMessagesChecked(std::string_view stored);

} // namespace vek::vekconfig
