// What vekConfig adds to the "ACL Template" page of the session properties dialog: the New and
// Modify commands of the template list, which run the entry editor and merge what it gives into
// the list, and the look-ups that are not available; and the handlers of the vekConfig-only
// fields of the Options and Broadcast pages.
#pragma once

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

class TAclTemplateLogic {
public:
    std::vector<TAclEntry> entries; // lvAcl, in its order
    int selected = -1;              // the selected entry, -1 for none

    // "&New...": the editor, again after each Apply; each OK or Apply merges its entry.
    void cmdNewClick(const AclEditorRunner& run, common::MessageService& messages);
    // "&Modify...": the editor on the selected entry; a box without a selection.
    void cmdChgClick(const AclEditorRunner& run, common::MessageService& messages);
    // A double click: Modify, when an entry is selected.
    void lvAclDblClick(const AclEditorRunner& run, common::MessageService& messages);
    // The command of the dialog's list.
    void Run(session_properties::AclListCommand command, const AclEditorRunner& run,
             common::MessageService& messages);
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

} // namespace vek::vekconfig
