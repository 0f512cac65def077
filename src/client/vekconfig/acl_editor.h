// The logic of the ACL template entry editor `TFormACL`: the state of its controls, what each
// handler does to it, the check of OK and Apply, and the entry it gives back.
#pragma once

#include "client/vekconfig/acl_entry.h"
#include "common/window/message_service.h"

#include <array>
#include <string>
#include <string_view>

namespace vek::vekconfig {

inline constexpr std::string_view kFeatureNotAvailableCaption = "Feature Not Available";
inline constexpr std::string_view kUserLookUpNotAvailable =
    "Sorry, the user look up feature is not available.";
inline constexpr std::string_view kNskExplorerNotAvailable =
    "Sorry, the NSK explorer feature is not available.";
inline constexpr std::string_view kSelectPermission = "Please select at least one permission.";
inline constexpr std::string_view kEnterValidUserId = "Please enter a valid user ID.";

// The user IDs the user-ID box offers.
inline constexpr std::array<std::string_view, 5> kOwnerChoices{"newgroup,newmember", "newgroup,255",
                                                               "newgroup,*", "*,*", "255,255"};

// "Feature Not Available" with the information icon.
void ShowFeatureNotAvailable(common::MessageService& messages, std::string_view text);

// The editor's controls, as the widget shows them.
struct TAclEditorState {
    std::string caption = "Add Template ACL entry";
    bool remote = false;                               // RBRemote, else RBLocal
    bool locationEnabled = true;                       // RBLocal, RBRemote
    std::string owner = std::string(kOwnerChoices[0]); // cboOwner
    bool ownerEnabled = true;                          // cboOwner and its look-up button
    bool deny = false;                                 // RBDeny, else RBGrant
    bool grantEnabled = true;                          // RBGrant, RBDeny
    std::array<bool, 6> permissions{};                 // CBR ... CBO
    std::array<bool, 6> permissionEnabled{true, true, true, true, true, true};
    bool all = false; // CBALL
};

class TAclEditorLogic {
public:
    TAclEditorState state;

    // Prepares a new entry (empty user ID) or the change of an entry, which keeps its user ID,
    // grant and location and lets only its permissions change.
    void InitAclEntry(std::string_view grant, std::string_view permissions,
                      std::string_view userId);
    // ALL ticked ticks and locks every permission; cleared, clears and frees them.
    void SBAllClick(bool checked);
    // The user-ID text changed. A typed "\*." prefix selects Remote and leaves the box; the
    // location is never switched back, so an ID typed after choosing Remote stays remote.
    // Returns the text the box should show.
    std::string cboOwnerChange(std::string_view text);
    // OK and Apply: false (the editor stays open, a box said why) without a permission or with
    // a user ID that is not valid.
    bool OKBtnClick(common::MessageService& messages) const;
    // The user look-up.
    static void SpeedButton2Click(common::MessageService& messages);
    // The entry the controls hold.
    TAclEntry GetAclEntry() const;
    // The user ID as stored: trimmed, with the prefix when Remote is selected.
    std::string StoredUserId() const;
};

} // namespace vek::vekconfig
