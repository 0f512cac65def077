// Owner words of Guardian files: group number in the high byte, user number in the low byte,
// shown and typed as "group,user".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek::common {

// "%.3d,%.3d" of the group and user numbers of `owner` (group 3, user 17 give "003,017").
std::string FormatOwnerId(std::uint16_t owner);

// Reading a typed owner: Cancel for a text of the wrong shape or numbers outside 0..255 (the
// operation stops without a message), NotANumber for a part that is not a decimal number.
enum class OwnerIdParse {
    Ok,
    Cancel,
    NotANumber,
};
struct OwnerIdResult {
    OwnerIdParse outcome = OwnerIdParse::Cancel;
    std::uint16_t owner = 0; // group * 256 + user, when Ok
};

// Blanks trimmed; at most 7 characters; the first comma after one to three characters and not
// last; both parts decimal numbers of at most 255.
OwnerIdResult ParseOwnerId(std::string_view text);

} // namespace vek::common
