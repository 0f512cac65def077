// The generic request functions and the session's reply-header check.
#include "client/session/road/host_request.h"

#include "client/session/road/host_header.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vek::session {

namespace {

// The outcome of reading a reply: whether it succeeded, whether the echo matched, the failure's
// text.
struct ReplyCheck {
    bool ok = false;
    // Starts true, so a failure found before the echo is compared (a library status, a failed
    // read, a short header) never counts as a reply to another request.
    bool echoMatched = true;
    bool cut = false; // the reply ended before what its reader takes
    std::string text;
};

// Sorts the reply into one of four results. A nonzero library status keeps its record text. A
// failed read gives no text. Fewer than header bytes taken is cut. Another echoed code is a wrong
// reply. Status 0 is whole only when `wholeAt` bytes were taken. Any other status carries the
// host's text.
ReplyCheck CheckReply(std::span<std::uint8_t> buffer, TVekServ& serv, std::uint16_t code,
                      const TCommStatus& status, std::size_t replySize, std::size_t wholeAt)
{
    ReplyCheck check;
    if (status.Ecode != 0) {
        check.text = StatusRecordText(status);
        return check;
    }
    // Clamped first, so the fill below never runs past the buffer.
    replySize = std::min(replySize, buffer.size());
    const std::uint16_t received = serv.BytesReceived();
    const std::size_t n = std::min<std::size_t>(received, replySize);
    const bool read = serv.ReadReply(buffer, 0, static_cast<std::uint16_t>(n));
    // Zeroes the buffer from the end of what was read up to `replySize`, or all of it when the
    // read failed, so leftover request bytes are never parsed as reply fields. For example, with a
    // 100-byte buffer, a `replySize` of 80 and 30 bytes taken, bytes 30 to 79 are zeroed and 80 to
    // 99 are left alone.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(read ? n : 0),
              buffer.begin() + static_cast<std::ptrdiff_t>(replySize), std::uint8_t{0});
    if (!read)
        return check;
    // Checked against `n`, the bytes taken, not the library's full count.
    if (!ReplyHolds(n, 0, kHostHeaderSize)) {
        check.cut = true;
        check.text = kIncompleteReplyText;
        return check;
    }
    if (MessageCodeOf(buffer.first(n)) != code) {
        check.echoMatched = false;
        return check;
    }
    const ReplyStatus reply = ParseReplyStatus(buffer.first(n));
    if (reply.status == kStatusOk) {
        // `wholeAt` is raised to at least the header size. For example, with `wholeAt` 24 and only
        // 23 bytes taken, the reply fails as cut.
        check.ok = ReplyHolds(n, 0, std::max(wholeAt, kHostHeaderSize));
        check.cut = !check.ok;
        if (check.cut)
            check.text = kIncompleteReplyText;
        return check;
    }
    // The text may lie past what the buffer took: read it from the library's copy.
    if (reply.textOffset < received) {
        // Reads from the text offset to the end of the whole reply. An offset at or past
        // `received` leaves the text empty, so no box follows.
        std::vector<std::uint8_t> text(received - reply.textOffset);
        if (serv.ReadReply(text, reply.textOffset, static_cast<std::uint16_t>(text.size())))
            check.text = ReplyText(text, 0);
    }
    return check;
}

// The text is trimmed and cut at its first NUL before it is shown. An empty result shows no box at
// all.
void ShowErrorText(HostRequester& session, std::string_view text)
{
    if (const std::string shown = CutAtNulTrimmed(platform::Trim(text)); !shown.empty())
        session.Messages().Show("Error", HostTextToUtf8(shown), common::MessageIcon::Error,
                                common::MessageButtons::Ok);
}

// Steps 1 to 3 of a request: the node, the header, the transaction.
bool Send(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
          std::string_view node, std::size_t requestSize, TCommStatus& status)
{
    // Refused before any header is written or anything is sent. No status record exists, so the
    // caller gets `Refused` with no box.
    if (requestSize < kHostHeaderSize || requestSize > buffer.size())
        return false;
    // A node of only blanks trims to empty and so also goes to the home node.
    std::string target = platform::Trim(node);
    if (target.empty())
        target = session.HomeNode();
    InitRequestHeader(buffer, kProductCode, target, 0, code);
    return session.Serv().Transact(buffer.first(requestSize), status);
}

ReplyOutcome ReadHostReplyOutcome(std::span<std::uint8_t> buffer, HostRequester& session,
                                  std::uint16_t code, bool showErrors, const TCommStatus& status,
                                  std::size_t replySize, std::size_t wholeAt)
{
    // The echo is tested before any box, so a wrong reply stays silent.
    const ReplyCheck check = CheckReply(buffer, session.Serv(), code, status, replySize, wholeAt);
    if (!check.echoMatched)
        return ReplyOutcome::WrongReply; // no box, whatever showErrors says
    // A cut reply is no refusal a caller may expect and keep quiet about: it is always shown.
    if (!check.ok && (showErrors || check.cut))
        ShowErrorText(session, check.text);
    if (check.ok)
        return ReplyOutcome::Whole;
    // Not whole and not cut is a refusal, covering host statuses, library errors and failed reads
    // alike.
    return check.cut ? ReplyOutcome::Cut : ReplyOutcome::Refused;
}

} // namespace

void ShowIncompleteReply(HostRequester& session)
{
    ShowErrorText(session, kIncompleteReplyText);
}

// Clamps the library's count to what the buffer took. For example, 30000 received with a
// `replySize` of 24025 gives 24025.
std::size_t ReplyReceived(HostRequester& session, std::size_t replySize)
{
    return std::min<std::size_t>(session.Serv().BytesReceived(), replySize);
}

bool ReadHostReply(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                   bool showErrors, const TCommStatus& status, std::size_t replySize,
                   std::size_t wholeAt)
{
    return ReadHostReplyOutcome(buffer, session, code, showErrors, status, replySize, wholeAt) ==
           ReplyOutcome::Whole;
}

ReplyOutcome RequestHostReply(std::span<std::uint8_t> buffer, HostRequester& session,
                              std::uint16_t code, std::string_view node, bool showErrors,
                              std::size_t replySize, std::size_t requestSize, std::size_t wholeAt)
{
    TCommStatus status{};
    // A send that failed never reaches the reply check, so no box is shown even with `showErrors`.
    if (!Send(buffer, session, code, node, requestSize, status))
        return ReplyOutcome::Refused;
    return ReadHostReplyOutcome(buffer, session, code, showErrors, status, replySize, wholeAt);
}

bool SendHostRequestEx(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                       std::string_view node, bool showErrors, std::size_t replySize,
                       std::size_t requestSize, std::size_t wholeAt)
{
    return RequestHostReply(buffer, session, code, node, showErrors, replySize, requestSize,
                            wholeAt) == ReplyOutcome::Whole;
}

bool SendHostRequest(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                     std::string_view node, std::size_t replySize, std::size_t requestSize,
                     std::size_t wholeAt)
{
    return SendHostRequestEx(buffer, session, code, node, true, replySize, requestSize, wholeAt);
}

ReplyOutcome RequestHostReplyText(std::span<std::uint8_t> buffer, HostRequester& session,
                                  std::uint16_t code, std::string& errorText, std::string_view node,
                                  std::size_t replySize, std::size_t requestSize,
                                  std::size_t wholeAt)
{
    TCommStatus status{};
    // The default covers both a failed send and a plain refusal.
    ReplyOutcome outcome = ReplyOutcome::Refused;
    std::string text;
    if (!Send(buffer, session, code, node, requestSize, status)) {
        text = "Could not communication with (write to) server process.";
    } else {
        const ReplyCheck check =
            CheckReply(buffer, session.Serv(), code, status, replySize, wholeAt);
        if (check.ok)
            outcome = ReplyOutcome::Whole;
        else if (check.cut)
            outcome = ReplyOutcome::Cut;
        else if (!check.echoMatched)
            outcome = ReplyOutcome::WrongReply;
        // Only an echo mismatch swaps in the fixed text. A cut reply never has a mismatched echo,
        // because the cut check returns first.
        text = check.echoMatched ? check.text : std::string(kWrongReplyText);
    }
    // `errorText` is overwritten only on failure, and only with a nonempty text after cutting at
    // NUL and trimming.
    if (outcome != ReplyOutcome::Whole) {
        if (const std::string cut = CutAtNulTrimmed(text); !cut.empty())
            errorText = cut;
    }
    return outcome;
}

bool SendHostRequestText(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                         std::string& errorText, std::string_view node, std::size_t replySize,
                         std::size_t requestSize, std::size_t wholeAt)
{
    return RequestHostReplyText(buffer, session, code, errorText, node, replySize, requestSize,
                                wholeAt) == ReplyOutcome::Whole;
}

} // namespace vek::session
