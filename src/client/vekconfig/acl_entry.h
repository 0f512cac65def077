// ACL template entries: the default access-control entries the suite's programs give new users
// and aliases. An entry is a user ID ("group,member", with "\*." in front for every node), a
// grant ("Grant" or "Deny") and the permissions granted or denied ("R,W,E").
#pragma once

#include "client/session_properties/session_profile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vek::vekconfig {

// The prefix of an entry that applies on every node.
inline constexpr std::string_view kRemotePrefix = "\\*.";

// The permission letters in their order: read, write, execute, purge, create, owner.
inline constexpr std::array<char, 6> kPermissionLetters{'R', 'W', 'E', 'P', 'C', 'O'};

// One entry of the list, as the session properties dialog shows and stores it.
using session_properties::TAclEntry;

// Whether a user ID is one a template may hold, with or without the remote prefix: a group and
// a member, each "*" or a number 0 to 255; or the group "newgroup" (any case) with any member.
// Blanks around either part are allowed.
bool IsValidAclUserId(std::string_view userId);

// The permission letters joined in their order ("R,W,E"); ticked[i] goes with
// kPermissionLetters[i].
std::string JoinPermissions(const std::array<bool, 6>& ticked);
// Which letters a permission text holds (either case; other characters are skipped).
std::array<bool, 6> PermissionsOf(std::string_view text);

// How an entry joined the list: added at its end, or put in place of the entry of the same user
// ID (letter case ignored), which keeps its place. The store keeps one entry per user ID, so a
// grant of the other kind replaces the one there (GrantReplaced).
enum class AclMerge { Appended, PermissionsReplaced, GrantReplaced };
struct AclMergeResult {
    AclMerge outcome = AclMerge::Appended;
    std::string oldGrant; // the grant the entry had before, when it was there
};
AclMergeResult MergeAclEntry(std::vector<TAclEntry>& entries, const TAclEntry& entry);

// What the editor says when a grant replaced the other grant of the same user ID.
std::string GrantReplacedText(const TAclEntry& entry, std::string_view oldGrant);

} // namespace vek::vekconfig
