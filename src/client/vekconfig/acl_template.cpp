// The "ACL Template" page's logic; see acl_template.h.
#include "client/vekconfig/acl_template.h"

namespace vek::vekconfig {

void TAclTemplateLogic::RunEditor(const AclEditorRunner& run, common::MessageService& messages,
                                  const std::optional<TAclEntry>& from)
{
    // One editor logic serves the whole loop, so after Apply its controls keep their values as the
    // start of the next entry.
    TAclEditorLogic editor;
    if (from)
        editor.InitAclEntry(from->grant, from->permission, from->userId);
    else
        editor.InitAclEntry("", "", "");
    for (;;) {
        const AclEditorResult result = run(editor);
        // Cancel leaves without merging, but entries merged by earlier Applies in the same loop
        // stay in the list.
        if (result == AclEditorResult::Cancel)
            return;
        const TAclEntry entry = editor.GetAclEntry();
        // Each OK or Apply merges at once, before the loop decides whether to show the editor
        // again.
        const AclMergeResult merge = MergeAclEntry(entries, entry);
        if (merge.outcome == AclMerge::GrantReplaced)
            messages.Show(common::CaptionOf(common::MessageIcon::Information),
                          GrantReplacedText(entry, merge.oldGrant),
                          common::MessageIcon::Information, common::MessageButtons::Ok);
        // Only an appended entry moves the selection, e.g. to 3 when three entries were there; a
        // replaced entry keeps its place and the selection stays.
        if (merge.outcome == AclMerge::Appended)
            selected = static_cast<int>(entries.size()) - 1;
        if (result == AclEditorResult::Ok)
            return;
    }
}

void TAclTemplateLogic::cmdNewClick(const AclEditorRunner& run, common::MessageService& messages)
{
    RunEditor(run, messages, std::nullopt);
}

void TAclTemplateLogic::cmdChgClick(const AclEditorRunner& run, common::MessageService& messages)
{
    // The -1 of no selection and any index beyond the list both give the error box instead of an
    // editor.
    if (selected < 0 || selected >= static_cast<int>(entries.size())) {
        messages.Show(common::CaptionOf(common::MessageIcon::Error), kSelectUserIdToEdit,
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return;
    }
    RunEditor(run, messages, entries[static_cast<std::size_t>(selected)]);
}

void TAclTemplateLogic::lvAclDblClick(const AclEditorRunner& run, common::MessageService& messages)
{
    // A double click without a selected entry does nothing, where Modify would show the error box.
    if (selected >= 0 && selected < static_cast<int>(entries.size()))
        cmdChgClick(run, messages);
}

void TAclTemplateLogic::Run(session_properties::AclListCommand command, const AclEditorRunner& run,
                            common::MessageService& messages)
{
    switch (command) {
    case session_properties::AclListCommand::New:
        cmdNewClick(run, messages);
        break;
    case session_properties::AclListCommand::Modify:
        cmdChgClick(run, messages);
        break;
    case session_properties::AclListCommand::DoubleClick:
        lvAclDblClick(run, messages);
        break;
    }
}

void TAclTemplateLogic::cboOwnerButtonClick(common::MessageService& messages)
{
    ShowFeatureNotAvailable(messages, kUserLookUpNotAvailable);
}

void cboedPolicyNmButtonClick(common::MessageService& messages)
{
    ShowFeatureNotAvailable(messages, kNskExplorerNotAvailable);
}

THolmgraveField chkHolmgraveClick(bool checked, std::string_view text)
{
    return {checked, checked ? std::string(text) : std::string()};
}

} // namespace vek::vekconfig
