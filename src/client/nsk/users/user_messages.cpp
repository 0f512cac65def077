/*
 * Encodes the user-side host requests and decodes their replies: the identifier lookup and the
 * paged list messages. TUserListPaging carries the state from one page to the next: the four
 * continuation words the host returned, the resume key taken from the last named entry, whether a
 * page has already arrived, and the more and cut flags. A caller therefore alternates Request and
 * Accept while More() is true, and checks Cut() after each Accept. ParseListEntry decodes one
 * 48-byte entry per list kind, and IsValidGuardianName checks a group's number and name.
 */
#include "client/nsk/users/user_messages.h"

#include "client/nsk/nsk_codec.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace vek::nsk {

namespace {

// The continuation words of a first page; each later request sends the words the previous reply
// returned.
constexpr std::uint8_t kFirstWords[4] = {0xFF, 0xFF, 0x00, 0x00};

void PutName(std::span<std::uint8_t> out, std::size_t at, std::string_view name)
{
    // Copies at most 44 bytes and writes no terminator. The buffer is zeroed beforehand, so a
    // shorter name ends in NUL padding, and out must hold at + 44 bytes.
    const std::size_t n = std::min(name.size(), kIdNameSize);
    std::memcpy(out.data() + at, name.data(), n);
}

} // namespace

std::vector<std::uint8_t> LookupRequest(std::string_view name)
{
    // Sized to the 616-byte reply rather than the 68-byte request.
    std::vector<std::uint8_t> request(kLookupReplySize, 0);
    PutName(request, lookup::kName, name);
    return request;
}

TLookupReply ParseLookupReply(std::span<const std::uint8_t> reply)
{
    TLookupReply out;
    // A reply shorter than 70 bytes, which is the end of the kind field, gives the default: an
    // empty name, numbers 0 and kind 0.
    if (reply.size() < lookup::kReplyKind + 2)
        return out;
    out.name = session::FieldText(reply, lookup::kReplyName, kIdNameSize - 1);
    out.group = reply[lookup::kReplyGroup];
    out.user = reply[lookup::kReplyUser];
    out.kind = platform::GetBe16(reply, lookup::kReplyKind);
    return out;
}

TUserEntry ParseListEntry(TUserListKind kind, std::span<const std::uint8_t> entry)
{
    TUserEntry out;
    // `entry` must hold all 48 bytes, as the fixed indexes below assume; the name is read from the
    // 43 bytes at +4.
    out.name = session::FieldText(entry, 4, kIdNameSize - 1);
    switch (kind) {
    case TUserListKind::Aliases:
        out.group = entry[2];
        out.user = entry[3];
        out.alias = true;
        break;
    case TUserListKind::Groups:
        // A group entry carries a 16-bit number and no user, so user stays 0.
        out.group = platform::GetBe16(entry, 0);
        break;
    case TUserListKind::UserGroupMembers:
    case TUserListKind::FSGroupMembers:
        // In member entries, any non-zero first word marks an alias.
        out.alias = platform::GetBe16(entry, 0) != 0;
        out.group = entry[2];
        out.user = entry[3];
        break;
    }
    return out;
}

TUserListPaging::TUserListPaging(TUserListKind kind, std::uint32_t group, std::string_view caption)
    : kind_(kind), group_(group)
{
    std::copy(std::begin(kFirstWords), std::end(kFirstWords), words_.begin());
    // A caption of "ADMIN" gives the first key "ADMIN.*". A caption of 43 characters or more loses
    // whatever falls past 44 bytes, and the other kinds leave the key untouched.
    if (kind == TUserListKind::UserGroupMembers) {
        const std::string first = std::string(caption) + ".*";
        PutName(key_, 0, first);
    }
}

const TListLayout& TUserListPaging::Layout() const
{
    // 37 and 51 share every offset and differ only in their code.
    switch (kind_) {
    case TUserListKind::Aliases:
        return kAliasGroupLayout37;
    case TUserListKind::Groups:
        return kAliasGroupLayout51;
    default:
        return kMemberLayout;
    }
}

std::vector<std::uint8_t> TUserListPaging::Request() const
{
    const TListLayout& layout = Layout();
    // One buffer for the request and its reply.
    std::vector<std::uint8_t> request(layout.ReplySize(), 0);
    platform::PutBe16(request, 22, static_cast<std::uint16_t>(kListPageMax));
    std::copy(words_.begin(), words_.end(), request.begin() + 24);
    switch (kind_) {
    case TUserListKind::Aliases:
        break;
    case TUserListKind::Groups:
    case TUserListKind::UserGroupMembers:
        // +28 gets FFFF for the group list and for a user group's members; aliases and
        // file-sharing members leave it 0.
        platform::PutBe16(request, 28, 0xFFFF);
        break;
    case TUserListKind::FSGroupMembers:
        break;
    }
    // Comparing addresses works because Layout returns references to the named constants. Only 56
    // has the 32-bit group number at +30, with its key after it at +34.
    if (&layout == &kMemberLayout)
        platform::PutBe32(request, 30, group_);
    std::copy(key_.begin(), key_.end(), request.begin() + static_cast<long>(layout.requestKey));
    return request;
}

std::vector<TUserEntry> TUserListPaging::Accept(std::span<const std::uint8_t> reply)
{
    const TListLayout& layout = Layout();
    std::vector<TUserEntry> out;
    // A reply shorter than the entry start, 30 or 34 bytes, or a count that PageCount rejects,
    // gives no count.
    const std::optional<std::size_t> count =
        reply.size() < layout.replyEntries
            ? std::nullopt
            : PageCount(platform::GetBe16(reply, layout.replyCount), kListPageMax, reply.size(),
                        layout.replyEntries, kListEntrySize);
    // A cut page yields nothing and ends the paging.
    if (!count) {
        cut_ = true;
        more_ = false;
        return out;
    }
    // The key just sent, read as text of up to 44 bytes, so the host's repeat of it can be
    // recognised.
    const std::string sentKey = session::FieldText(key_, 0, kIdNameSize);
    std::array<std::uint8_t, 4> next{};
    std::copy_n(reply.begin() + static_cast<long>(layout.replyWords), 4, next.begin());
    const bool more = platform::GetBe16(reply, layout.replyMore) != 0;

    // Starts from the sent key, so a page without a named entry sends the same key again.
    std::array<std::uint8_t, kIdNameSize> lastKey = key_;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto bytes = reply.subspan(layout.replyEntries + i * kListEntrySize, kListEntrySize);
        TUserEntry entry = ParseListEntry(kind_, bytes);
        if (entry.name.empty())
            continue; // zero bytes past what the host wrote
        // The key is taken before the repeat check, so a page that holds only the repeated entry
        // still keeps that name as its key.
        lastKey.fill(0);
        std::copy_n(bytes.begin() + 4, kIdNameSize - 1, lastKey.begin());
        if (i == 0 && laterPage_ && entry.name == sentKey)
            continue; // the host repeats the entry the key names
        out.push_back(std::move(entry));
    }
    // A page that brings nothing new and the words it was sent would be asked for again and
    // again.
    const bool stuck = more && out.empty() && next == words_;
    words_ = next;
    key_ = lastKey;
    laterPage_ = true;
    more_ = more && !stuck;
    return out;
}

bool IsValidGuardianName(std::uint32_t number, std::string_view name)
{
    // (5, "SUPER") passes. (256, "SUPER"), (5, "1ABC"), (5, "ADMIN_1") and a nine-character name
    // all fail.
    if (number > 255 || name.empty() || name.size() > 8)
        return false;
    if (name[0] < 'A' || name[0] > 'Z')
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

} // namespace vek::nsk
