// The system list request and its reply; see system_list_reply.h.
#include "client/session/road/system_list_reply.h"

#include "client/session/road/host_request.h"
#include "platform/text/byte_order.h"

#include <algorithm>

namespace vek::session {

std::optional<std::vector<std::string>> SystemNamesOfReply(std::span<const std::uint8_t> arrived)
{
    // The two-byte count at +22 must have arrived, or there is no list to read.
    if (!ReplyHolds(arrived.size(), kSystemListCountAt, 2))
        return std::nullopt;
    const std::uint16_t count = platform::GetBe16(arrived, kSystemListCountAt);
    // Names are sought only after the count and within 24,001 bytes. For example, 100 bytes
    // arrived gives a room of 76.
    const auto room = arrived.subspan(
        kSystemListNamesAt, std::min(arrived.size() - kSystemListNamesAt, kSystemListNamesRoom));
    std::vector<std::string> names;
    // Bounded by the room, so a large count cannot reserve more entries than there are bytes.
    names.reserve(std::min<std::size_t>(count, room.size()));
    auto at = room.begin();
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto end = std::find(at, room.end(), std::uint8_t{0});
        // A counted name with no NUL inside the room means the list was cut, and the whole list is
        // dropped. A count of 0 yields an empty list.
        if (end == room.end())
            return std::nullopt;
        // Two adjacent NULs give an empty name, which is kept.
        names.emplace_back(at, end);
        at = end + 1;
    }
    return names;
}

std::optional<std::vector<std::string>> RequestSystemNames(const SystemListSend& send,
                                                           const std::function<void()>& showCut)
{
    std::vector<std::uint8_t> buffer(kSystemListReplySize, 0);
    const std::optional<std::size_t> arrived = send(buffer);
    if (!arrived)
        return std::nullopt;
    auto names =
        SystemNamesOfReply(std::span(buffer).first(std::min(*arrived, kSystemListReplySize)));
    // Only a cut list shows this box. A failed send has already shown its own.
    if (!names && showCut)
        showCut();
    return names;
}

std::optional<std::vector<std::string>> RequestSystemNames(HostRequester& session)
{
    return RequestSystemNames(
        [&session](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            // `wholeAt` of 24 makes a reply missing its count fail as cut inside
            // `SendHostRequest`, so only cut names reach `showCut`.
            if (!SendHostRequest(buffer, session, kMsgNetworkSystems, "", buffer.size(),
                                 kHostHeaderSize, kSystemListNamesAt))
                return std::nullopt;
            return ReplyReceived(session, buffer.size());
        },
        [&session] { ShowIncompleteReply(session); });
}

} // namespace vek::session
