// ACL template entries; see acl_entry.h.
#include "client/vekconfig/acl_entry.h"

#include "common/text/text_utils.h"

#include <charconv>

namespace vek::vekconfig {
namespace {

// "*" or a decimal number 0 to 255.
bool IsIdPart(std::string_view part)
{
    // Numbers are cut to three characters before parsing; "007" passes, "256" fails the range, and
    // "12a" fails because parsing stops at the 'a'.
    if (part == "*")
        return true;
    if (part.empty() || part.size() > 3)
        return false;
    unsigned value = 0;
    // from_chars takes no sign or blank, so "+1" and " 1" are refused.
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() && value <= 255;
}

} // namespace

bool IsValidAclUserId(std::string_view userId)
{
    std::string_view text = userId;
    // A single prefix is taken off before the ID is split.
    if (text.substr(0, kRemotePrefix.size()) == kRemotePrefix)
        text.remove_prefix(kRemotePrefix.size());
    const auto comma = text.find(',');
    // Without a comma there is no member part, so an ID such as "255" alone is refused.
    if (comma == std::string_view::npos)
        return false;
    const std::string_view group = platform::TrimView(text.substr(0, comma));
    // Only up to nine characters after the comma are looked at, and blanks around the member are
    // trimmed.
    const std::string_view member = platform::TrimView(text.substr(comma + 1, 9));
    // The "newgroup" group skips the member check, so "NewGroup,anything" passes.
    if (common::SameText(group, "newgroup"))
        return true;
    return IsIdPart(group) && IsIdPart(member);
}

std::string JoinPermissions(const std::array<bool, 6>& ticked)
{
    std::string text;
    // Only the six letters are walked, so the array and kPermissionLetters must stay the same
    // length.
    for (std::size_t i = 0; i < kPermissionLetters.size(); ++i)
        if (ticked[i]) {
            if (!text.empty())
                text += ',';
            text += kPermissionLetters[i];
        }
    return text;
}

std::array<bool, 6> PermissionsOf(std::string_view text)
{
    std::array<bool, 6> ticked{};
    // Every character is compared with every letter; a repeated letter just ticks the same box
    // again, e.g. "r,w,R" gives R and W.
    for (const char c : text)
        for (std::size_t i = 0; i < kPermissionLetters.size(); ++i)
            if (platform::UpperAscii(c) == kPermissionLetters[i])
                ticked[i] = true;
    return ticked;
}

AclMergeResult MergeAclEntry(std::vector<TAclEntry>& entries, const TAclEntry& entry)
{
    // Only the first entry with the same user ID is changed, and it keeps its place in the list.
    for (TAclEntry& existing : entries)
        if (common::SameText(existing.userId, entry.userId)) {
            // The old grant is copied before it can be replaced, so the message can still name it.
            AclMergeResult result{AclMerge::PermissionsReplaced, existing.grant};
            if (!common::SameText(existing.grant, entry.grant)) {
                result.outcome = AclMerge::GrantReplaced;
                existing.grant = entry.grant;
            }
            existing.permission = entry.permission;
            return result;
        }
    entries.push_back(entry);
    // The default result is Appended with no old grant.
    return {};
}

std::string GrantReplacedText(const TAclEntry& entry, std::string_view oldGrant)
{
    return "The template holds one entry for each user ID, so the " + std::string(oldGrant) +
           " entry of " + entry.userId + " has been replaced by this " + entry.grant + " entry.";
}

} // namespace vek::vekconfig
