// Fuzzes the readers of the user side's host replies: the first byte picks the reader (a page of
// a system's aliases, of its groups, of a user group's or of a file-sharing group's members, or
// the lookup of one identifier), the rest is what arrived. Nothing may be read past the bytes; a
// page gives at most 250 entries and no more than arrived, each named with 1 to 43 characters;
// the next request keeps its size whatever the page said; a lookup reads nothing from a reply too
// short to hold its fields.
#include "client/nsk/users/user_messages.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace vek::nsk;

bool IsName(const std::string& name, bool mayBeEmpty)
{
    return (mayBeEmpty || !name.empty()) && name.size() <= kIdNameSize - 1 &&
           name.find('\0') == std::string::npos;
}

void Lookup(const std::vector<std::uint8_t>& reply)
{
    const TLookupReply found = ParseLookupReply(reply);
    if (!IsName(found.name, true))
        std::abort();
    if (reply.size() < lookup::kReplyKind + 2 && (!found.name.empty() || found.kind != 0))
        std::abort();
}

void Pages(TUserListKind kind, const std::vector<std::uint8_t>& reply)
{
    TUserListPaging paging(kind, 1000, "SUPER");
    const TListLayout& layout = paging.Layout();
    const std::size_t arrived = reply.size() > layout.replyEntries
                                    ? (reply.size() - layout.replyEntries) / kListEntrySize
                                    : 0;
    // The same bytes as the first page and as later ones, whose first entry may be the repeat.
    for (int page = 0; page < 3 && paging.More(); ++page) {
        if (paging.Request().size() != layout.ReplySize())
            std::abort();
        const std::vector<TUserEntry> entries = paging.Accept(reply);
        if (entries.size() > kListPageMax || entries.size() > arrived)
            std::abort();
        for (const TUserEntry& entry : entries) {
            if (!IsName(entry.name, false))
                std::abort();
            if (kind == TUserListKind::Aliases && !entry.alias)
                std::abort();
            if (kind != TUserListKind::Groups && (entry.group > 255 || entry.user > 255))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Exactly the reply's bytes on the heap, so a read past them is caught.
    const std::vector<std::uint8_t> reply(data + 1, data + size);
    constexpr TUserListKind kLists[] = {TUserListKind::Aliases, TUserListKind::Groups,
                                        TUserListKind::UserGroupMembers,
                                        TUserListKind::FSGroupMembers};
    const std::size_t pick = data[0] % (std::size(kLists) + 1);
    if (pick < std::size(kLists))
        Pages(kLists[pick], reply);
    else
        Lookup(reply);
    return 0;
}
