// A running process as host message 6040 returns it: identity, priority, owner, states, times,
// its files and, for an OSS process, its process id and program path.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr std::uint16_t kMsgProcessInfo = 6040;
inline constexpr std::size_t kProcessRequestSize = 72;
inline constexpr std::size_t kProcessReplySize = 1304;
inline constexpr std::size_t kProcessNameAt = 22; // request: the full name, zero-padded
inline constexpr std::size_t kProcessNameSize = 50;

// Reply offsets; numbers are big-endian.
inline constexpr std::size_t kProcessCpuAt = 22;
inline constexpr std::size_t kProcessPinAt = 24;
inline constexpr std::size_t kProcessAccessIdAt = 26;
inline constexpr std::size_t kProcessPriorityAt = 28;
inline constexpr std::size_t kProcessOssFlagAt = 30;
inline constexpr std::size_t kProcessStateAt = 32;
inline constexpr std::size_t kProcessWaitAt = 34;
inline constexpr std::size_t kProcessOssPidAt = 58;
inline constexpr std::size_t kProcessCreatedAt = 62;
inline constexpr std::size_t kProcessTimeAt = 70;
inline constexpr std::size_t kProcessTextAt = 78; // not shown
inline constexpr std::size_t kProcessProgramAt = 128;
inline constexpr std::size_t kProcessMytermAt = 178;
inline constexpr std::size_t kProcessSwapAt = 228;
inline constexpr std::size_t kProcessFileSize = 50;
inline constexpr std::size_t kProcessOssPathAt = 278;
inline constexpr std::size_t kProcessOssPathSize = 1026;
static_assert(kProcessProgramAt == kProcessTextAt + kProcessFileSize);
static_assert(kProcessMytermAt == kProcessProgramAt + kProcessFileSize);
static_assert(kProcessSwapAt == kProcessMytermAt + kProcessFileSize);
static_assert(kProcessOssPathAt == kProcessSwapAt + kProcessFileSize);
static_assert(kProcessOssPathAt + kProcessOssPathSize == kProcessReplySize);

// The state word's low five bits.
inline constexpr std::uint16_t kProcessStateCodeMask = 0x001F;

// The reply with its numbers in this machine's order; each text ends at its field's last byte at
// the latest.
struct TProcessInfo {
    std::int16_t Cpu = 0;
    std::int16_t Pin = 0;
    std::uint16_t AccessId = 0; // group number high, user number low
    std::int16_t Priority = 0;
    std::uint16_t OssFlag = 0;
    std::uint16_t State = 0;
    std::uint8_t WaitState = 0;
    std::int32_t OssPid = 0;
    std::int64_t CreationTime = 0; // Julian microseconds
    std::int64_t ProcessTime = 0;  // microseconds
    std::string ProgramFile;
    std::string Myterm;
    std::string SwapFile;
    std::string OssProgram;
};

TProcessInfo ProcessInfoFromReply(std::span<const std::uint8_t> reply);

// Asks the system at the start of `fullName` (none: the home node) about the process; shows no
// box for a refusal, the caller says what it means. A reply cut on its way shows its own box and
// sets `cut`, so the caller does not read it as a refusal.
bool ReadProcessInfo(nsk::NskEngine& engine, std::string_view fullName, TProcessInfo& out,
                     bool* cut = nullptr);

} // namespace vek::properties
