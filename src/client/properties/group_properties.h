// A user group or file-sharing group as host message 55 returns it, and what the group property
// window shows and copies of it.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::properties {

inline constexpr std::uint16_t kMsgGroupProperties = 55;
inline constexpr std::size_t kGroupRequestSize = 56;
inline constexpr std::size_t kGroupReplySize = 600;
inline constexpr std::size_t kGroupNameFieldSize = 34; // request +22, reply +26
inline constexpr std::size_t kGroupNameAt = 22;        // request
inline constexpr std::size_t kGroupNumberAt = 22;      // reply: signed 32 bits
inline constexpr std::size_t kGroupReplyNameAt = 26;
inline constexpr std::size_t kGroupDescriptionAt = 86;
inline constexpr std::size_t kGroupDescriptionSize = 512;
inline constexpr std::size_t kGroupFlagsAt = 598;
inline constexpr std::uint16_t kGroupAutoDelete = 0x8000;
static_assert(kGroupReplyNameAt + kGroupNameFieldSize + 26 == kGroupDescriptionAt);
static_assert(kGroupDescriptionAt + kGroupDescriptionSize == kGroupFlagsAt);
static_assert(kGroupFlagsAt + 2 == kGroupReplySize);

inline constexpr int kGroupPropertyHelpContext = 151;

struct TGroupProperties {
    std::int32_t Number = 0;
    std::string Name;        // up to 34 characters: the field has no NUL of its own
    std::string Description; // up to 511 characters, lines ended by CR LF
    bool AutoDelete = false;
};

// The properties in `reply` (what arrived, header included).
TGroupProperties GroupPropertiesFromReply(std::span<const std::uint8_t> reply);
// Asks `system` for the group (errors shown); none when the request failed.
std::optional<TGroupProperties> ReadGroupProperties(nsk::NskEngine& engine, std::string_view system,
                                                    std::string_view groupName);

// What the window's fields show; the copy and print renderings read the same texts back.
struct TGroupPropertyView {
    std::string Caption;
    std::string Group;
    std::string Id;
    std::string Description;
    std::string AutoDelete;
};

std::string GroupCaption(std::string_view groupName);
// "%.3d" below 256, else "%.5d": file-sharing groups have the larger numbers.
std::string GroupIdText(std::int32_t number);
TGroupPropertyView GroupPropertyView(std::string_view groupName, const TGroupProperties& group);

// The lines of a memo's text: split at CR LF (or a lone LF); a line end at the very end starts
// no further line.
std::vector<std::string> MemoLines(std::string_view text);

// Copy and print: the description's lines stand each in a row of their own.
std::string GroupReportAsText(const TGroupPropertyView& view);
std::string GroupReportAsHtml(const TGroupPropertyView& view);

} // namespace vek::properties
