// The catalog's host messages; see catalog_messages.h.
#include "client/catalog/catalog_messages.h"

#include "client/nsk/nsk_codec.h"
#include "client/session/road/system_list_reply.h"
#include "common/text/text_utils.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>

namespace vek::catalog {

namespace {

using PageRequest = TCatalogPageRequest;
using PageReply = TCatalogPageReply;

// One buffer is sent as the request and then filled with the reply, so it holds the larger of the
// two (15446 bytes).
constexpr std::size_t kPageBufferSize = std::max(sizeof(PageRequest), sizeof(PageReply));

// One paged read of 23 or 42. `nameContext` is sent at +280 of every request (42); without it
// the context of the previous reply goes there (23). `skipRepeat` says when line 0 of a later
// page repeats the line the page resumed from.
enum class Repeat { Always, WhenEqual };

CatalogPages ReadPages(nsk::NskEngine& engine, std::uint16_t code, std::string_view system,
                       const std::string* nameContext, Repeat repeat)
{
    CatalogPages pages;
    std::vector<std::uint8_t> buffer(kPageBufferSize, 0);
    // `resume` keeps the previous page's last 256-byte line slot, and `context` the previous
    // reply's context. Both stay zero for the first request.
    Line resume{};
    std::array<std::uint8_t, sizeof(PageRequest::context)> context{};
    for (std::size_t page = 0; page < kMaxPages; ++page) {
        // Rezeroing each round clears the previous reply. This leaves every unset request field
        // zero and gives PutText its terminating NUL.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        platform::PutBe16(buffer, offsetof(PageRequest, linesWanted), kCatalogPageLines);
        if (page > 0)
            std::copy(resume.begin(), resume.end(),
                      buffer.begin() + offsetof(PageRequest, resumeLine));
        if (nameContext)
            PutText(buffer, offsetof(PageRequest, context), sizeof(PageRequest::context),
                    *nameContext);
        else
            std::copy(context.begin(), context.end(),
                      buffer.begin() + offsetof(PageRequest, context));
        // A page comes at its full size, whatever its count.
        const nsk::NskReply reply =
            nsk::Request(engine, buffer, code, system, true, sizeof(PageReply), sizeof(PageRequest),
                         sizeof(PageReply));
        // A failed request ends the read but keeps the lines of earlier pages.
        if (!reply.ok)
            break;
        const std::optional<std::size_t> lines =
            PageLines(buffer, reply, offsetof(PageReply, lineCount), kCatalogPageLines,
                      offsetof(PageReply, lines));
        // A page whose announced lines did not all arrive is reported and ends the read.
        if (!lines) {
            nsk::ShowCutPage(engine.Messages());
            break;
        }
        const std::size_t count = *lines;
        pages.anyPage = true;
        // Forcing the field's last byte to 0 ends the text inside the field. The span stops at the
        // line slots, so LineText at 76 has room for at most 10 bytes.
        buffer[offsetof(PageReply, defaultId) + sizeof(PageReply::defaultId) - 1] = 0;
        pages.defaultId = LineText(std::span(buffer).subspan(0, offsetof(PageReply, lines)),
                                   offsetof(PageReply, defaultId));
        // A page of no lines still sets anyPage and defaultId before reading stops.
        if (count == 0)
            break;
        const auto lineAt = [&](std::size_t i) {
            return buffer.begin() +
                   static_cast<std::ptrdiff_t>(offsetof(PageReply, lines) + i * kLineSize);
        };
        std::size_t first = 0;
        if (page > 0 &&
            (repeat == Repeat::Always || std::equal(resume.begin(), resume.end(), lineAt(0))))
            first = 1;
        for (std::size_t i = first; i < count; ++i)
            pages.lines.push_back(LineText(buffer, offsetof(PageReply, lines) + i * kLineSize));
        std::copy(lineAt(count - 1), lineAt(count - 1) + kLineSize, resume.begin());
        std::copy_n(buffer.begin() + offsetof(PageReply, context), context.size(), context.begin());
        // A page of nothing new would come back the same for ever.
        if (platform::GetBe16(buffer, offsetof(PageReply, morePages)) == 0 || first >= count)
            break;
    }
    return pages;
}

} // namespace

std::optional<std::size_t> PageLines(std::span<const std::uint8_t> buffer,
                                     const nsk::NskReply& reply, std::size_t countAt,
                                     std::size_t limit, std::size_t linesAt)
{
    // The count is read only from bytes actually received, so a short reply cannot be read past
    // its end.
    const std::size_t announced =
        nsk::ReplyBe16(buffer.first(std::min(reply.received, buffer.size())), countAt);
    // Example: a count of 60 at offset 86 needs 86 + 60 × 256 = 15446 bytes received. A count
    // above `limit` is taken as `limit`.
    return nsk::PageCount(announced, limit, reply.received, linesAt, kLineSize);
}

bool IsZeroStamp(const HostStamp& stamp)
{
    return std::all_of(stamp.begin(), stamp.end(), [](std::uint8_t b) { return b == 0; });
}

void PutText(std::span<std::uint8_t> buffer, std::size_t at, std::size_t size,
             std::string_view text)
{
    if (size == 0 || at >= buffer.size())
        return;
    // Example: `size` 50 and a 60-character text copy 49 bytes. Byte 49 is left as the buffer had
    // it, zero in every caller here.
    const std::size_t n = std::min({text.size(), size - 1, buffer.size() - at});
    std::memcpy(buffer.data() + at, text.data(), n);
}

std::string LineText(std::span<const std::uint8_t> buffer, std::size_t at)
{
    if (at >= buffer.size())
        return {};
    // A slot with no NUL yields its first 255 bytes.
    const std::size_t room = std::min(buffer.size() - at, kMaxLineChars);
    const auto* begin = reinterpret_cast<const char*>(buffer.data() + at);
    return std::string(begin, strnlen(begin, room));
}

std::vector<std::string> ReadNetworkSystems(nsk::NskEngine& engine)
{
    auto names = nsk::RequestSystemNames(engine);
    // A failed request gives an empty list, so the tree shows no systems.
    return names ? std::move(*names) : std::vector<std::string>{};
}

std::string ReadCatalogFileName(nsk::NskEngine& engine, std::string_view system)
{
    std::vector<std::uint8_t> buffer(sizeof(TCatalogFileNameReply), 0);
    if (!nsk::Request(engine, buffer, kMsgCatalogFileName, system, true,
                      sizeof(TCatalogFileNameReply), session::kHostHeaderSize,
                      offsetof(TCatalogFileNameReply, notRead))
             .ok)
        return {};
    // Bytes 71 and 171 are set to 0 so that the name and the unread field each end within their
    // own bytes.
    buffer[offsetof(TCatalogFileNameReply, notRead) - 1] = 0;
    buffer[sizeof(TCatalogFileNameReply) - 1] = 0;
    return session::FieldText(buffer, offsetof(TCatalogFileNameReply, name),
                              sizeof(TCatalogFileNameReply::name));
}

std::string CatalogFileCaption(std::string_view fullName)
{
    // Names without a leading backslash are kept whole. "\SYS" with no point is also kept whole,
    // backslash included.
    if (!fullName.starts_with('\\'))
        return std::string(fullName);
    const std::size_t point = fullName.find('.');
    return std::string(point == std::string_view::npos ? fullName : fullName.substr(point + 1));
}

CatalogPages ReadCatalogPages(nsk::NskEngine& engine, std::string_view system)
{
    return ReadPages(engine, kMsgCatalogPage, system, nullptr, Repeat::Always);
}

CatalogPages ReadCatalogGlobalPages(nsk::NskEngine& engine, std::string_view system,
                                    std::string_view catalogName)
{
    // ReadPages takes a pointer to std::string, so the view is copied into a string that lives
    // until the read returns.
    const std::string name(catalogName);
    return ReadPages(engine, kMsgCatalogGlobals, system, &name, Repeat::WhenEqual);
}

} // namespace vek::catalog
