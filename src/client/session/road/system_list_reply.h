// The reply of the system lists (messages 12 and 6002): a count at +22, then that many names,
// each ended by a NUL, in at most 24,001 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::session {

inline constexpr std::size_t kSystemListCountAt = 22;
inline constexpr std::size_t kSystemListNamesAt = 24;
inline constexpr std::size_t kSystemListNamesRoom = 24001;

// The names of the `arrived` bytes of a system list reply, as the host wrote them; none when the
// reply ends before its count or before the last name it counts has its NUL: such a list was cut
// on its way, and a part of it is never passed off as the network's systems.
std::optional<std::vector<std::string>> SystemNamesOfReply(std::span<const std::uint8_t> arrived);

} // namespace vek::session
