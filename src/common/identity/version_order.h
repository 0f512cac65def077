// Ordering of version keys ("2.9.0" < "2.10.0"), for finding the version whose sessions a new
// version takes over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

// A version key of exactly three dot-separated decimal parts; nothing for any other text.
std::optional<std::array<std::uint32_t, 3>> ParseVersionKey(std::string_view key);

// Among `keys`, the one with the highest version below `current`, compared part by part as
// numbers. Keys that are not three decimal parts take no part (they cannot be ordered), and so
// nothing is found when `current` is not one. A key equal to or above `current` is never chosen.
std::optional<std::string> PreviousVersionKey(const std::vector<std::string>& keys,
                                              std::string_view current);

} // namespace vek::common
