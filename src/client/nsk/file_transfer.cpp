// Content transfer of Guardian files in pages of one host message.
#include "client/nsk/file_transfer.h"

#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_codec.h"
#include "client/nsk/transfer_messages.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <QIODevice>
#include <algorithm>
#include <optional>
#include <vector>

namespace vek::nsk {

namespace {

// A read keeps up to 50 characters, the whole NskName array, with no byte left for a NUL. A write
// keeps at most 49, the length its target is cut to.
constexpr std::size_t kReadNameLength = 50;
constexpr std::size_t kWriteNameLength = 49;

// Zero-fills the array first, so a shorter name that replaces a longer one leaves no tail of the
// old one. A name longer than `length` is cut: a 60-character name kept with 50 keeps its first
// 50.
void KeepName(TVekNskFileDetail& detail, std::string_view name, std::size_t length)
{
    detail.NskName.fill(0);
    std::copy_n(name.begin(), std::min(name.size(), length), detail.NskName.begin());
}

// The name up to its first NUL, or all 50 bytes when the array holds none.
std::string NameOf(const TVekNskFileDetail& detail)
{
    const auto end = std::find(detail.NskName.begin(), detail.NskName.end(), '\0');
    return std::string(detail.NskName.begin(), end);
}

// An all-zero stamp stands for no known stamp, so the next write asks for no check.
bool StampKnown(const TVekNskFileDetail& detail)
{
    return std::any_of(detail.HostStamp.begin(), detail.HostStamp.end(),
                       [](std::uint8_t b) { return b != 0; });
}

// Whether the next write may ask the host to check the stamp: it belongs to this very file.
bool CheckStamp(const TVekNskFileDetail& detail, std::string_view target)
{
    // Both names are trimmed and upper-cased before they are compared, so " abc" matches "ABC". An
    // empty kept name never matches, so a detail that never had a name asks for no check even when
    // it has a stamp.
    const std::string kept = platform::UpperCase(platform::TrimView(NameOf(detail)));
    return StampKnown(detail) && !kept.empty() &&
           kept == platform::UpperCase(platform::TrimView(target));
}

// Writes a two-byte field as its first byte followed by zero. A value of 1 goes out as 01 00, not
// as the 00 01 that PutBe16 writes.
void PutRaw(std::span<std::uint8_t> buffer, std::size_t at, std::uint8_t first)
{
    buffer[at] = first;
    buffer[at + 1] = 0;
}

} // namespace

std::string ConflictQuestion(std::string_view name)
{
    return "File (" + std::string(name) +
           ") was modified by a different process.  Replace file contents regardless?";
}

std::string OversizeText(std::string_view name, std::uint64_t limit)
{
    return "The host sent more of " + std::string(name) + " than the " + std::to_string(limit) +
           " bytes it may take. The transfer was stopped and nothing of it kept.";
}

// An absent record or a negative end-of-file gives kMaxDownload. An end-of-file of 1000 gives 1000
// plus one page of data, capped at kMaxDownload.
std::uint64_t DownloadLimit(std::span<const std::uint8_t> attributes)
{
    const FileAttributesView record(attributes);
    if (!record.Present() || record.Eof() < 0)
        return kMaxDownload;
    return std::min<std::uint64_t>(static_cast<std::uint64_t>(record.Eof()) + kReadPageData,
                                   kMaxDownload);
}

bool DownloadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                     QIODevice& out, bool& textForm, std::uint16_t code, std::uint64_t limit,
                     TransferProgress* progress)
{
    // Held for the whole read and released by its destructor on every way out, including the
    // catch.
    const common::BusyPeriod busy(engine.Busy());
    KeepName(detail, name, kReadNameLength);
    // The caller's request is captured before the first reply overwrites `textForm`, so every page
    // asks for the same form.
    const bool wantText = textForm;
    // One buffer serves both ways: it is sized for the reply, and each request is written into its
    // start before it is sent.
    std::vector<std::uint8_t> buffer(sizeof(TReadFileReply), 0);
    Continuation sent{};
    bool first = true;
    bool ok = false;
    std::array<std::uint8_t, 8> stamp{};
    std::uint64_t total = 0;
    // The pages the limit allows: the bar's end, never passed.
    const auto pages = static_cast<std::size_t>(std::max<std::uint64_t>(
        (std::min(limit, kMaxDownload) + kReadPageData - 1) / kReadPageData, 1));
    // Starts at 1 because the first page is never shown. `pages` is the limit divided by
    // kReadPageData, rounded up, and at least 1: a limit of two and a half pages gives 3.
    std::size_t page = 1;
    try {
        for (;;) {
            // Clears the previous reply, so any request bytes not written below go out as zero.
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            platform::PutBe16(buffer, offsetof(TReadFileRequest, TextForm), wantText ? 1 : 0);
            PutContinuation(buffer, offsetof(TReadFileRequest, Continuation), sent);
            std::copy(detail.NskName.begin(), detail.NskName.end(),
                      buffer.begin() + offsetof(TReadFileRequest, Name));
            const NskReply reply =
                engine.Send(buffer, code, "", true, buffer.size(), sizeof(TReadFileRequest));
            if (!reply.ok)
                break;
            // Only the bytes that arrived are read from here on; ReplyBe16 gives 0 for a field
            // past them.
            const auto arrived = std::span<const std::uint8_t>(buffer).first(reply.received);
            if (first) {
                // The form is taken from the first reply only; later pages cannot change it.
                textForm = ReplyBe16(arrived, offsetof(TReadFileReply, TextForm)) == 1;
                first = false;
            }
            const Continuation next =
                ContinuationAt(arrived, offsetof(TReadFileReply, Continuation));
            // A page cut on its way fails the read: its part would pass for the whole file.
            const std::optional<std::size_t> whole =
                PageCount(ReplyBe16(arrived, offsetof(TReadFileReply, Count)), kReadPageData,
                          arrived.size(), offsetof(TReadFileReply, Data), 1);
            if (!whole) {
                ShowCutPage(engine.Messages());
                break;
            }
            const std::size_t count = *whole;
            const auto* data =
                reinterpret_cast<const char*>(buffer.data() + offsetof(TReadFileReply, Data));
            // Compared as `limit - total`, which cannot wrap because `total` never passes `limit`.
            // With a limit of 1000, a total of 900 and a count of 200: 200 > 100, so the read
            // stops and none of this page is written.
            if (count > limit - total) {
                engine.Messages().Show(kOversizeCaption, OversizeText(name, limit),
                                       common::MessageIcon::Error, common::MessageButtons::Ok);
                break;
            }
            total += count;
            // A page with a count of zero writes nothing. A short write fails the read.
            if (count > 0 &&
                out.write(data, static_cast<qint64>(count)) != static_cast<qint64>(count)) {
                break;
            }
            // A More of zero marks the last page, and the stamp kept is the one this last page
            // carries.
            if (ReplyBe16(arrived, offsetof(TReadFileReply, More)) == 0) {
                std::copy_n(buffer.begin() + offsetof(TReadFileReply, HostStamp), stamp.size(),
                            stamp.begin());
                ok = true;
                break;
            }
            // Stops a host that keeps answering with empty pages and the continuation it was sent.
            if (!PageBroughtSomething(count, sent, next))
                break;
            // More follows: from here on the read shows how far it is and may be stopped.
            ++page;
            // `page` is capped at `pages`, so the bar never passes its end.
            if (progress != nullptr && !progress->Step(std::min(page, pages), pages))
                break; // cancelled: nothing of it is kept
            // The next request echoes the continuation this reply brought.
            sent = next;
        }
    } catch (...) {
        ok = false;
    }
    // After a failure the stamp is zeroed, so the next write of this file asks for no check.
    detail.HostStamp = ok ? stamp : std::array<std::uint8_t, 8>{};
    return ok;
}

bool UploadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                   QIODevice& in, std::uint16_t code)
{
    const common::BusyPeriod busy(engine.Busy());
    // The name is cut to 49 characters; the same cut name is sent and, on success, kept.
    const std::string_view target = name.substr(0, std::min(name.size(), kWriteNameLength));
    std::vector<std::uint8_t> buffer(kWriteFileRequestSize, 0);
    Continuation continuation{};
    bool asked = false;
    bool ok = false;
    std::array<std::uint8_t, 8> stamp{};
    try {
        // A stream that cannot seek to its start fails before any message is sent.
        if (!in.seek(0))
            return false;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            auto* data = reinterpret_cast<char*>(buffer.data() + offsetof(TWriteFileRequest, Data));
            const qint64 read = in.read(data, kWriteChunkData);
            if (read < 0)
                break;
            auto length = static_cast<std::size_t>(read);
            // A short read marks the end of the stream. A stream of exactly one full chunk sends
            // that chunk with more to follow, then an empty last chunk.
            const bool last = length < kWriteChunkData;
            if (!last) {
                // A full chunk ends after its last line end, so no line is split between two.
                for (std::size_t i = kWriteChunkData; i >= 2; --i) {
                    if (data[i - 2] == '\r' && data[i - 1] == '\n') {
                        length = i;
                        break;
                    }
                }
                // Seeks back over the bytes after the last line end, so they begin the next chunk.
                // If the last CR LF ends at 900 of a 1000-byte chunk, the stream moves back 100.
                if (length < kWriteChunkData) {
                    if (!in.seek(in.pos() - static_cast<qint64>(kWriteChunkData - length)))
                        break;
                    // The unsent tail is zeroed so it does not travel in this message.
                    std::fill(data + length, data + kWriteChunkData, '\0');
                }
            }
            PutRaw(buffer, offsetof(TWriteFileRequest, MoreFollows), last ? 0 : 1);
            PutContinuation(buffer, offsetof(TWriteFileRequest, Continuation), continuation);
            platform::PutBe16(buffer, offsetof(TWriteFileRequest, Count),
                              static_cast<std::uint16_t>(length));
            // A NoCheck of 0 with the stamp asks the host to compare stamps; 1 asks for no check.
            if (CheckStamp(detail, target)) {
                PutRaw(buffer, offsetof(TWriteFileRequest, NoCheck), 0);
                std::copy(detail.HostStamp.begin(), detail.HostStamp.end(),
                          buffer.begin() + offsetof(TWriteFileRequest, HostStamp));
            } else {
                PutRaw(buffer, offsetof(TWriteFileRequest, NoCheck), 1);
            }
            PutFixedText(buffer, offsetof(TWriteFileRequest, Name), 50, target);
            const NskReply reply = Request(engine, buffer, code, "", true, sizeof(TWriteFileReply),
                                           kWriteFileRequestSize, sizeof(TWriteFileReply));
            if (!reply.ok)
                break;
            const auto arrived = std::span<const std::uint8_t>(buffer).first(reply.received);
            // Only the first chunk is checked.
            detail.HostStamp.fill(0);
            // Each chunk echoes the continuation of the previous reply; a restart resets it to
            // zero.
            continuation = ContinuationAt(arrived, offsetof(TWriteFileReply, Continuation));
            // The Changed flag counts only when its byte arrived.
            const bool changed = arrived.size() > offsetof(TWriteFileReply, Changed) &&
                                 (arrived[offsetof(TWriteFileReply, Changed)] & 1) != 0;
            // `asked` makes sure the user is asked at most once per upload.
            if (changed && !asked) {
                asked = true;
                const common::MessageAnswer answer = engine.Messages().Show(
                    kConflictCaption, ConflictQuestion(target), common::MessageIcon::Warning,
                    common::MessageButtons::YesNoDefaultNo);
                if (answer != common::MessageAnswer::Yes)
                    break;
                // After a Yes, the whole stream is sent again from its start with a fresh
                // continuation, so the file's contents are fully replaced.
                if (!in.seek(0))
                    break;
                continuation = {};
                continue;
            }
            if (last) {
                // The stamp is taken only when the whole reply arrived. Otherwise it stays zero,
                // and the next write asks for no check.
                if (arrived.size() >= sizeof(TWriteFileReply))
                    std::copy_n(arrived.begin() + offsetof(TWriteFileReply, HostStamp),
                                stamp.size(), stamp.begin());
                ok = true;
                break;
            }
        }
    } catch (...) {
        ok = false;
    }
    // On failure the kept name is left as it was; the stamp may already have been zeroed after the
    // first reply.
    if (ok) {
        KeepName(detail, target, kWriteNameLength);
        detail.HostStamp = stamp;
    }
    return ok;
}

} // namespace vek::nsk
