// The host messages of the user side: 34 looks one identifier up, and the paged lists 37 (the
// aliases of a system), 51 (its user groups) and 56 (the members of a user group or of a
// file-sharing group). Every number is big-endian; sizes include the 22-byte header.
//
// 34 request (68): +22 name, 44 bytes NUL-padded.
// 34 reply (616):  +22 name (44, the last byte forced to NUL), +66 group byte, +67 user byte,
//                  +68 kind: 0 not found, 1 user, 2 alias, 3 group, 4 other identifier.
//
// 37/51 request (74): +22 entries wanted (250), +24 and +26 the continuation words, +28 0 for
//                     37 and FFFF for 51, +30 resume key (44).
// 56 request (78):    +22 250, +24 and +26 the continuation words (raw bytes), +28 FFFF for a
//                     user group and 0 for a file-sharing group, +30 u32 group number, +34 key.
// 37/51 reply (12030): +22 count, +24 and +26 the next words, +28 more pages, +30 entries.
// 56 reply (12034):    +26 and +28 the next words (raw), +30 more pages, +32 count, +34 entries.
// Entries are 48 bytes, the name at +4 with its last byte forced to NUL:
//   37: +2 group byte, +3 user byte     51: +0 u16 group number     56: +0 u16 alias (not 0),
//   +2 group byte, +3 user byte.
#pragma once

#include "client/session/road/host_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::nsk {

inline constexpr std::uint16_t kMsgLookupId = 34;
inline constexpr std::uint16_t kMsgAliasList = 37;
inline constexpr std::uint16_t kMsgGroupList = 51;
inline constexpr std::uint16_t kMsgMemberList = 56;

inline constexpr std::size_t kIdNameSize = 44; // name fields of requests, replies and entries
inline constexpr std::size_t kLookupRequestSize = 68;
inline constexpr std::size_t kLookupReplySize = 616;
inline constexpr std::size_t kListEntrySize = 48;
inline constexpr std::size_t kListPageMax = 250;

namespace lookup {
inline constexpr std::size_t kName = 22;
inline constexpr std::size_t kReplyName = 22;
inline constexpr std::size_t kReplyGroup = 66;
inline constexpr std::size_t kReplyUser = 67;
inline constexpr std::size_t kReplyKind = 68;
static_assert(kName + kIdNameSize + 2 == kLookupRequestSize);
static_assert(kReplyGroup == kReplyName + kIdNameSize);
static_assert(kReplyKind + 2 <= kLookupReplySize);
} // namespace lookup

// The two layouts of a list page, by message.
struct TListLayout {
    std::uint16_t code;
    std::size_t requestSize;
    std::size_t requestKey;   // resume key of the request
    std::size_t replyWords;   // the two continuation words of the reply
    std::size_t replyMore;    // not zero while more pages follow
    std::size_t replyCount;   // entries in the page
    std::size_t replyEntries; // the first entry
    constexpr std::size_t ReplySize() const { return replyEntries + kListPageMax * kListEntrySize; }
};
inline constexpr TListLayout kAliasGroupLayout37 = {kMsgAliasList, 74, 30, 24, 28, 22, 30};
inline constexpr TListLayout kAliasGroupLayout51 = {kMsgGroupList, 74, 30, 24, 28, 22, 30};
inline constexpr TListLayout kMemberLayout = {kMsgMemberList, 78, 34, 26, 30, 32, 34};
static_assert(kAliasGroupLayout37.requestKey + kIdNameSize == kAliasGroupLayout37.requestSize);
static_assert(kMemberLayout.requestKey + kIdNameSize == kMemberLayout.requestSize);
static_assert(kAliasGroupLayout37.ReplySize() == 12030);
static_assert(kMemberLayout.ReplySize() == 12034);

// What message 34 says an identifier is.
enum class TNskIdKind : std::uint16_t {
    NotFound = 0,
    User = 1,
    Alias = 2,
    Group = 3,
    Other = 4, // the host knows the name as something else (a file-sharing group here)
};

struct TLookupReply {
    std::string name;
    std::uint8_t group = 0;
    std::uint8_t user = 0;
    std::uint16_t kind = 0; // TNskIdKind, as the host sent it
};

// The request of message 34 for `name` (its first 44 characters, NUL-padded).
std::vector<std::uint8_t> LookupRequest(std::string_view name);
// The fields of a 34 reply, bounded by what arrived.
TLookupReply ParseLookupReply(std::span<const std::uint8_t> reply);

// Which list a page belongs to.
enum class TUserListKind {
    Aliases,          // 37: the aliases of a system
    Groups,           // 51: the user groups of a system
    UserGroupMembers, // 56, word 28 FFFF: members of a user group
    FSGroupMembers,   // 56, word 28 0: members of a file-sharing group
};

// One entry of a list page.
struct TUserEntry {
    std::string name;
    std::uint16_t group = 0; // the alias's, member's or group's number
    std::uint16_t user = 0;  // 0 for a group
    bool alias = false;      // 37 always; 56 from the entry
    bool operator==(const TUserEntry&) const = default;
};

// The paging of one list: the first request and, after each page, the next one. The continuation
// words come back from the host and go out again unchanged; the resume key is the name of the
// previous page's last entry. A later page's first entry is dropped only when it is the entry
// the key names, so a host that does not repeat it loses nothing.
class TUserListPaging {
public:
    // `group` and `caption` are those of the group whose members are listed; a user group's
    // first key is its caption followed by ".*".
    TUserListPaging(TUserListKind kind, std::uint32_t group = 0, std::string_view caption = {});

    const TListLayout& Layout() const;
    // The request of the next page.
    std::vector<std::uint8_t> Request() const;
    // Takes a page that succeeded, `reply` being the bytes that arrived: its entries (at most
    // 250), the repeated one left out; the words and key for the next request. A page that says
    // "more" while it brings nothing new, with the words it was sent, ends the paging. So does a
    // page cut on its way (shorter than its head, or fewer entries than it counts): it yields
    // nothing and is a failed request (Cut()).
    std::vector<TUserEntry> Accept(std::span<const std::uint8_t> reply);
    bool More() const { return more_; }
    bool Cut() const { return cut_; }

private:
    TUserListKind kind_;
    std::uint32_t group_;
    std::array<std::uint8_t, 4> words_{};
    std::array<std::uint8_t, kIdNameSize> key_{};
    bool laterPage_ = false;
    bool more_ = true;
    bool cut_ = false;
};

// The 48-byte entry at `entry` of a page of `kind`.
TUserEntry ParseListEntry(TUserListKind kind, std::span<const std::uint8_t> entry);

// A group that an administrator can hold: number at most 255, name of 1 to 8 characters, an
// upper-case letter A to Z followed by upper-case letters or digits.
bool IsValidGuardianName(std::uint32_t number, std::string_view name);

} // namespace vek::nsk
