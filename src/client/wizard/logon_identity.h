// What the wizard takes from the session's logon reply: the logon system, the alias word, the
// group and user numbers, the logged-on name and the feature codes. The record copies the raw
// fields as the host sent them.
//
//   +32 system name, 10 bytes   +42 alias word   +66 count of feature codes   +68 the codes,
//   two characters each, at most 10   +88 group number   +90 user number   +92 name, 44 bytes
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::wizard {

inline constexpr std::size_t kLogonReplyFieldsEnd = 136; // the name's end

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

} // namespace vek::wizard
