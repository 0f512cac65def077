// The ACL template entry editor's logic; see acl_editor.h.
#include "client/vekconfig/acl_editor.h"

#include "common/text/text_utils.h"

#include <algorithm>

namespace vek::vekconfig {

// Every look-up that is not available goes through this one box, so the caption, the icon and the
// single OK button stay the same for each of them.
void ShowFeatureNotAvailable(common::MessageService& messages, std::string_view text)
{
    messages.Show(kFeatureNotAvailableCaption, text, common::MessageIcon::Information,
                  common::MessageButtons::Ok);
}

void TAclEditorLogic::InitAclEntry(std::string_view grant, std::string_view permissions,
                                   std::string_view userId)
{
    // Permissions are freed first, so a new entry starts with every box usable; only an entry
    // whose six permissions are all ticked locks them again below.
    state.permissionEnabled.fill(true);
    state.caption = "Add Template ACL Entry";
    // An empty user ID means a new entry, which keeps the default user ID, location and grant.
    if (userId.empty())
        return;
    state.caption = "Modify ACL Entry";
    state.ownerEnabled = false;
    state.deny = grant == "Deny";
    state.grantEnabled = false;
    // The prefix is taken off the shown ID, so "\*.255,1" shows as "255,1" with Remote selected;
    // StoredUserId puts it back.
    state.remote = userId.substr(0, kRemotePrefix.size()) == kRemotePrefix;
    if (state.remote)
        userId.remove_prefix(kRemotePrefix.size());
    state.locationEnabled = false;
    state.owner = std::string(userId);
    state.permissions = PermissionsOf(permissions);
    state.all = std::all_of(state.permissions.begin(), state.permissions.end(),
                            [](bool ticked) { return ticked; });
    // When all six are ticked, ALL is ticked and the boxes are locked, as a click on ALL would do.
    if (state.all)
        SBAllClick(true);
}

void TAclEditorLogic::SBAllClick(bool checked)
{
    state.all = checked;
    state.permissions.fill(checked);
    state.permissionEnabled.fill(!checked);
}

std::string TAclEditorLogic::cboOwnerChange(std::string_view text)
{
    // Only one leading prefix is taken off; without one, `remote` keeps whatever it held.
    if (text.substr(0, kRemotePrefix.size()) == kRemotePrefix) {
        text.remove_prefix(kRemotePrefix.size());
        state.remote = true;
    }
    state.owner = std::string(text);
    return state.owner;
}

bool TAclEditorLogic::OKBtnClick(common::MessageService& messages) const
{
    const auto refuse = [&](std::string_view text) {
        messages.Show(common::CaptionOf(common::MessageIcon::Error), text,
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return false;
    };
    // The permissions are checked before the user ID, so an entry lacking both reports only the
    // missing permission.
    if (std::none_of(state.permissions.begin(), state.permissions.end(),
                     [](bool ticked) { return ticked; }))
        return refuse(kSelectPermission);
    if (!IsValidAclUserId(StoredUserId()))
        return refuse(kEnterValidUserId);
    return true;
}

void TAclEditorLogic::SpeedButton2Click(common::MessageService& messages)
{
    ShowFeatureNotAvailable(messages, kUserLookUpNotAvailable);
}

std::string TAclEditorLogic::StoredUserId() const
{
    std::string id = common::Trim(state.owner);
    // An ID that already starts with a backslash is kept as typed, so the prefix is not added
    // twice; " 255,1 " with Remote becomes "\*.255,1".
    if (state.remote && id.substr(0, 1) != "\\")
        return std::string(kRemotePrefix) + id;
    return id;
}

TAclEntry TAclEditorLogic::GetAclEntry() const
{
    // The permissions are stored as letters in their fixed order, e.g. R and E ticked give "R,E".
    return {StoredUserId(), state.deny ? "Deny" : "Grant", JoinPermissions(state.permissions)};
}

} // namespace vek::vekconfig
