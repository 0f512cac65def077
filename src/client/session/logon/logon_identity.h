// The one reader of the logon reply (TLogonReply): the logon system, the alias word, the group
// and user numbers, the logged-on name and the feature codes, as the wizard, the quality check
// and the start-up take them. The record copies the raw fields as the host sent them.
#pragma once

#include "client/session/logon/logon_messages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::session {

// The end of the last field read, the user's name.
inline constexpr std::size_t kLogonReplyFieldsEnd = kLogonReplyReadSize;

struct TLogonIdentity {
    std::array<std::uint8_t, 10> systemRaw{};
    std::array<std::uint8_t, 2> aliasWord{};
    std::uint8_t group = 0;
    std::uint8_t user = 0;
    std::array<std::uint8_t, 44> nameRaw{};
    std::vector<std::string> features;

    bool IsAlias() const { return aliasWord[0] != 0 || aliasWord[1] != 0; }
    std::string System() const; // up to its first NUL
    std::string Name() const;   // up to its first NUL
    // Whether the host lists the feature (compared without regard to case).
    bool HasFeature(std::string_view code) const;
};

// The fields of a logon reply; nothing when it is too short to hold them.
std::optional<TLogonIdentity> ParseLogonIdentity(std::span<const std::uint8_t> reply);

} // namespace vek::session
