// The four functions through which every feature sends a host request, waits for its reply and
// checks it. The request buffer is also the reply buffer, so it is sized as the larger of the
// two; sizes include the 22-byte header.
#pragma once

#include "client/session/road/host_header.h"
#include "client/session/road/host_requester.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

// Shows the cut reply's failure in the "Error" box, the busy state suspended meanwhile.
void ShowIncompleteReply(HostRequester& session);

// `wholeAt` in the functions below: the least a reply with status 0 holds, the end of the last
// fixed field its reader takes (at least the header). A shorter one fails as cut, with
// kIncompleteReplyText shown (whatever `showErrors` says: no caller expects a cut reply) or
// returned; readers of lists check their entries with ReplyHolds.

// What became of a request: its reply came whole (it echoes the code with status 0 and holds
// its least whole reply, `wholeAt`); it was refused (by the host or by the library); a reply to
// another request came; or it was cut on its way. A cut reply may come of a request the host
// carried out, so a caller that changes something on the host tells it from a refusal.
enum class ReplyOutcome { Whole, Refused, WrongReply, Cut };

// The one path of every request: sends the request to `node` (trimmed; empty means the home
// node), waits and reads the reply into `buffer` (at most `replySize` bytes). A cut reply's box
// is shown here; with `showErrors` so is a refusal's host or library text, in an "Error" box.
ReplyOutcome RequestHostReply(std::span<std::uint8_t> buffer, HostRequester& session,
                              std::uint16_t code, std::string_view node, bool showErrors,
                              std::size_t replySize, std::size_t requestSize,
                              std::size_t wholeAt = kHostHeaderSize);

// RequestHostReply's outcome as a success: true when the reply came whole.
bool SendHostRequestEx(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                       std::string_view node, bool showErrors, std::size_t replySize,
                       std::size_t requestSize, std::size_t wholeAt = kHostHeaderSize);

// SendHostRequestEx with errors shown: the standard call of every feature.
bool SendHostRequest(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                     std::string_view node, std::size_t replySize, std::size_t requestSize,
                     std::size_t wholeAt = kHostHeaderSize);

// Like SendHostRequestEx without any box: a failure's text goes to `errorText`, which is left
// alone on success and when the failure has no text.
bool SendHostRequestText(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                         std::string& errorText, std::string_view node, std::size_t replySize,
                         std::size_t requestSize, std::size_t wholeAt = kHostHeaderSize);
// SendHostRequestText with its outcome: a cut reply's text goes to `errorText` as well.
ReplyOutcome RequestHostReplyText(std::span<std::uint8_t> buffer, HostRequester& session,
                                  std::uint16_t code, std::string& errorText, std::string_view node,
                                  std::size_t replySize, std::size_t requestSize,
                                  std::size_t wholeAt = kHostHeaderSize);

// Reads and checks the reply of the request just completed, whose record is `status`. Bytes of
// the buffer past the reply, up to `replySize`, are zeroed, so no request byte is read as a
// reply field.
bool ReadHostReply(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                   bool showErrors, const TCommStatus& status, std::size_t replySize,
                   std::size_t wholeAt = kHostHeaderSize);

// What arrived of the reply just read: the library's count, cut to the `replySize` the buffer
// took.
std::size_t ReplyReceived(HostRequester& session, std::size_t replySize);

} // namespace vek::session
