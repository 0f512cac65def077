// A user's or alias's user record as host message 53 returns it: the logon name, the user
// identifier, the default subvolume and security, and the OSS settings.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr std::uint16_t kMsgUserRecord = 53;
inline constexpr std::size_t kUserRecordRequestSize = 66;
inline constexpr std::size_t kUserRecordReplySize = 2154;
inline constexpr std::size_t kUserRecordNameAt = 22; // request: the name, NUL-padded
inline constexpr std::size_t kUserRecordNameSize = 44;

// The record starts at reply offset 32; the offsets below are into the record.
inline constexpr std::size_t kUserRecordAt = 32;
inline constexpr std::size_t kUserRecordSize = 2122;
inline constexpr std::size_t kLogonNameAt = 0;
inline constexpr std::size_t kLogonNameSize = 28;
inline constexpr std::size_t kUserIdAt = 28;
inline constexpr std::size_t kUserIdSize = 18;
inline constexpr std::size_t kDefaultSubvolAt = 64;
inline constexpr std::size_t kDefaultSubvolSize = 18;
inline constexpr std::size_t kDefaultSecurityAt = 82; // read, write, execute, purge: four u16
inline constexpr std::size_t kOssProgramAt = 574;
inline constexpr std::size_t kOssProgramSize = 258;
inline constexpr std::size_t kOssDirectoryAt = 832;
inline constexpr std::size_t kOssDirectorySize = 258;
static_assert(kUserIdAt == kLogonNameAt + kLogonNameSize);
static_assert(kDefaultSubvolAt == kUserIdAt + 2 * kUserIdSize);
static_assert(kDefaultSecurityAt == kDefaultSubvolAt + kDefaultSubvolSize);
static_assert(kOssDirectoryAt == kOssProgramAt + kOssProgramSize);
static_assert(kOssDirectoryAt + kOssDirectorySize + 1032 == kUserRecordSize);
static_assert(kUserRecordAt + kUserRecordSize == kUserRecordReplySize);

// The fields the window shows; each text ends at its first NUL, and at its field's last byte at
// the latest. The codes are in this machine's order.
struct TUserRecord {
    std::string LogonName;
    std::string UserId;
    std::string DefaultSubvol;
    std::array<std::uint16_t, 4> DefaultSecurity{}; // read, write, execute, purge (0..7)
    std::string OssProgram;
    std::string OssDirectory;
};

// The record in `reply` (what arrived, header included); fields beyond it are empty.
TUserRecord UserRecordFromReply(std::span<const std::uint8_t> reply);

// Asks `system` for the record of the user or alias `name`. On failure `out` keeps what it held
// (the caller's logon name, say); with `showErrors` the host's text is shown.
bool ReadUserRecord(nsk::NskEngine& engine, std::string_view system, std::string_view name,
                    TUserRecord& out, bool showErrors);

} // namespace vek::properties
