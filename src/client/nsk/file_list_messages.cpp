// Builders and readers of the file side's list messages.
#include "client/nsk/file_list_messages.h"

#include "platform/text/byte_order.h"

#include <algorithm>

namespace vek::nsk {

void BuildNamePageRequest(std::span<std::uint8_t> buffer, const Continuation& continuation,
                          std::string_view volume)
{
    // Asks for no more than kPageEntries names per page.
    platform::PutBe16(buffer, offsetof(TNamePageRequest, MaxEntries), kPageEntries);
    PutContinuation(buffer, offsetof(TNamePageRequest, Continuation), continuation);
    // An empty volume leaves the zeroed field untouched.
    if (!volume.empty())
        PutFixedText(buffer, offsetof(TNamePageRequest, Volume), 10, volume);
}

NamePage ReadNamePage(std::span<const std::uint8_t> reply)
{
    NamePage page;
    page.continuation = ContinuationAt(reply, offsetof(TNamePageReply, Continuation));
    // A nonzero first continuation byte means the host has more pages.
    page.more = page.continuation[0] != 0;
    const std::optional<std::size_t> count =
        PageCount(ReplyBe16(reply, offsetof(TNamePageReply, Count)), kPageEntries, reply.size(),
                  offsetof(TNamePageReply, Names), 10);
    // When PageCount gives no count, the page comes back marked cut, with its continuation but no
    // names.
    if (!count) {
        page.cut = true;
        return page;
    }
    page.names.reserve(*count);
    for (std::size_t i = 0; i < *count; ++i)
        page.names.push_back(FixedText(reply, offsetof(TNamePageReply, Names) + 10 * i, 10, true));
    return page;
}

void BuildFilePageRequest(std::span<std::uint8_t> buffer, const Continuation& continuation,
                          std::int16_t fileCodeFilter, std::string_view volume,
                          std::string_view subvolume)
{
    platform::PutBe16(buffer, offsetof(TFilePageRequest, MaxEntries), kPageEntries);
    PutContinuation(buffer, offsetof(TFilePageRequest, Continuation), continuation);
    // The cast keeps the signed filter's bit pattern, so -1 is sent as 0xFFFF.
    platform::PutBe16(buffer, offsetof(TFilePageRequest, FileCodeFilter),
                      static_cast<std::uint16_t>(fileCodeFilter));
    PutFixedText(buffer, offsetof(TFilePageRequest, Volume), 10, volume);
    PutFixedText(buffer, offsetof(TFilePageRequest, Subvolume), 10, subvolume);
}

FilePage ReadFilePage(std::span<const std::uint8_t> reply)
{
    FilePage page;
    page.continuation = ContinuationAt(reply, offsetof(TFilePageReply, Continuation));
    page.more = page.continuation[0] != 0;
    constexpr std::size_t kEntries = offsetof(TFilePageReply, Entries);
    const std::optional<std::size_t> count =
        PageCount(ReplyBe16(reply, offsetof(TFilePageReply, Count)), kPageEntries, reply.size(),
                  kEntries, sizeof(TFileEntry));
    if (!count) {
        page.cut = true;
        return page;
    }
    page.files.reserve(*count);
    for (std::size_t i = 0; i < *count; ++i) {
        // Each entry sits sizeof(TFileEntry) bytes after the previous one.
        const std::size_t at = kEntries + sizeof(TFileEntry) * i;
        FileEntry entry;
        entry.name = FixedText(reply, at + offsetof(TFileEntry, Name), 11, true);
        // The attribute record is the entry's first 33 bytes and is copied raw, still in the
        // host's big-endian order.
        std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(at), kFileAttributesSize,
                    entry.attributes.begin());
        page.files.push_back(std::move(entry));
    }
    return page;
}

void BuildFileAttributesRequest(std::span<std::uint8_t> buffer, std::string_view fullName)
{
    PutFixedText(buffer, offsetof(TFileAttributesRequest, FullName), 50, fullName);
}

std::optional<std::array<std::uint8_t, kFileAttributesSize>>
ReadFileAttributes(std::span<const std::uint8_t> reply)
{
    constexpr std::size_t at = offsetof(TFileAttributesReply, Attributes);
    // A reply too short to hold the whole 33-byte record gives nullopt rather than a partial
    // record.
    if (reply.size() < at + kFileAttributesSize)
        return std::nullopt;
    std::array<std::uint8_t, kFileAttributesSize> record{};
    std::copy_n(reply.begin() + static_cast<std::ptrdiff_t>(at), kFileAttributesSize,
                record.begin());
    return record;
}

} // namespace vek::nsk
