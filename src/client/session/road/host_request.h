// The four functions through which every feature sends a host request, waits for its reply and
// checks it. The request buffer is also the reply buffer, so it is sized as the larger of the
// two; sizes include the 22-byte header.
#pragma once

#include "client/session/road/host_requester.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

// Sends the request to `node` (trimmed; empty means the home node), waits and reads the reply
// into `buffer` (at most `replySize` bytes). True when the reply echoes `code` with status 0.
// With `showErrors` a failure shows the host's or the library's text in an "Error" box.
bool SendHostRequestEx(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                       std::string_view node, bool showErrors, std::size_t replySize,
                       std::size_t requestSize);

// SendHostRequestEx with errors shown: the standard call of every feature.
bool SendHostRequest(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                     std::string_view node, std::size_t replySize, std::size_t requestSize);

// Like SendHostRequestEx without any box: a failure's text goes to `errorText`, which is left
// alone on success and when the failure has no text.
bool SendHostRequestText(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                         std::string& errorText, std::string_view node, std::size_t replySize,
                         std::size_t requestSize);

// Reads and checks the reply of the request just completed, whose record is `status`. Bytes of
// the buffer past the reply, up to `replySize`, are zeroed, so no request byte is read as a
// reply field.
bool ReadHostReply(std::span<std::uint8_t> buffer, HostRequester& session, std::uint16_t code,
                   bool showErrors, const TCommStatus& status, std::size_t replySize);

} // namespace vek::session
