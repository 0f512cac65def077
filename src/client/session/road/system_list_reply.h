// The system lists (messages 12 and 6002): a header-only request to the home node, and a reply
// of a count at +22, then that many names, each ended by a NUL, in at most 24,001 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::session {

class HostRequester;

inline constexpr std::uint16_t kMsgSystemList = 12; // the logon's list, of the home node
inline constexpr std::uint16_t kMsgNetworkSystems = 6002;
inline constexpr std::size_t kSystemListCountAt = 22;
inline constexpr std::size_t kSystemListNamesAt = 24;
inline constexpr std::size_t kSystemListNamesRoom = 24001;
inline constexpr std::size_t kSystemListReplySize = kSystemListNamesAt + kSystemListNamesRoom;
static_assert(kSystemListReplySize == 24025);

// The names of the `arrived` bytes of a system list reply, as the host wrote them; none when the
// reply ends before its count or before the last name it counts has its NUL: such a list was cut
// on its way, and a part of it is never passed off as the network's systems.
std::optional<std::vector<std::string>> SystemNamesOfReply(std::span<const std::uint8_t> arrived);

// How one caller's system list request travels: it sends the request for the list into
// `buffer` (the list's whole size) and gives how many bytes arrived of a reply that holds at
// least its count, or nothing when the request failed (its failure has been shown).
using SystemListSend = std::function<std::optional<std::size_t>(std::span<std::uint8_t> buffer)>;

// The one request of a system list: the names of the reply `send` brings; none when the request
// failed, or when the list was cut on its way, whose box `showCut` shows.
std::optional<std::vector<std::string>> RequestSystemNames(const SystemListSend& send,
                                                           const std::function<void()>& showCut);

// Message 6002 through the session's request functions, errors shown.
std::optional<std::vector<std::string>> RequestSystemNames(HostRequester& session);

} // namespace vek::session
