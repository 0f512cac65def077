// The "ACL Template" page's logic; see acl_template.h.
#include "client/vekconfig/acl_template.h"

#include "client/session/settings/session_values.h"
#include "common/text/text_utils.h"

#include <algorithm>
#include <cctype>

namespace vek::vekconfig {
namespace {

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

} // namespace

bool IsValidOwnerId(std::string_view owner)
{
    const std::string text = LowerCase(common::Trim(owner));
    if (text.empty() || text == "newgroup,newmember")
        return true;
    std::string numeric = text;
    if (numeric.rfind("newgroup", 0) == 0)
        numeric.replace(0, 8, "0");
    return common::IsNumericUserId(numeric);
}

std::string InvalidOwnerText(std::string_view pageName)
{
    return "The OWNER ID specified on the \"" + std::string(pageName) +
           "\" tab, is invalid.  Please enter a valid OWNER ID.";
}

void TAclTemplateLogic::Load(const session::TIni& ini)
{
    doNotGenerate = !ini.GetGenerateAcl();
    owner = ini.GetSubVolOwner();
    entries.clear();
    for (const std::string& line : ini.GetDefaultACLs())
        if (auto entry = ParseAclLine(line))
            entries.push_back(std::move(*entry));
    selected = entries.empty() ? -1 : 0;
}

bool TAclTemplateLogic::Save(session::TIni& ini, common::MessageService& messages)
{
    owner = LowerCase(common::Trim(owner));
    if (!IsValidOwnerId(owner)) {
        messages.Show(common::CaptionOf(common::MessageIcon::Error),
                      InvalidOwnerText("ACL Template"), common::MessageIcon::Error,
                      common::MessageButtons::Ok);
        return false;
    }
    ini.SetGenerateAcl(!doNotGenerate);
    ini.SetSubVolOwner(owner);
    std::vector<std::string> lines;
    for (const TAclEntry& entry : entries)
        lines.push_back(AclLine(entry));
    ini.SetDefaultACLs(lines);
    return true;
}

void TAclTemplateLogic::RunEditor(const AclEditorRunner& run, common::MessageService& messages,
                                  const std::optional<TAclEntry>& from)
{
    TAclEditorLogic editor;
    if (from)
        editor.InitAclEntry(from->grant, from->permissions, from->userId);
    else
        editor.InitAclEntry("", "", "");
    for (;;) {
        const AclEditorResult result = run(editor);
        if (result == AclEditorResult::Cancel)
            return;
        const TAclEntry entry = editor.GetAclEntry();
        const AclMergeResult merge = MergeAclEntry(entries, entry);
        if (merge.outcome == AclMerge::GrantReplaced)
            messages.Show(common::CaptionOf(common::MessageIcon::Information),
                          GrantReplacedText(entry, merge.oldGrant),
                          common::MessageIcon::Information, common::MessageButtons::Ok);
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
    if (selected < 0 || selected >= static_cast<int>(entries.size())) {
        messages.Show(common::CaptionOf(common::MessageIcon::Error), kSelectUserIdToEdit,
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return;
    }
    RunEditor(run, messages, entries[static_cast<std::size_t>(selected)]);
}

void TAclTemplateLogic::lvAclDblClick(const AclEditorRunner& run, common::MessageService& messages)
{
    if (selected >= 0 && selected < static_cast<int>(entries.size()))
        cmdChgClick(run, messages);
}

void TAclTemplateLogic::cmdDelClick()
{
    if (selected < 0 || selected >= static_cast<int>(entries.size()))
        return;
    entries.erase(entries.begin() + selected);
    selected = std::min(selected, static_cast<int>(entries.size()) - 1);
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

bool EncryptMessagesChecked(std::string_view stored)
{
    if (common::StrToBool(stored))
        return true;
    const auto number = platform::ParseTextInteger(stored);
    return number && *number != 0;
}

} // namespace vek::vekconfig
