// The time-zone record a session keeps as its `TZI` value: 172 bytes, little-endian, in the
// layout of the classic desktop time-zone information record.
//
//   +0   i32 Bias (minutes; UTC = local time + bias)
//   +4   StandardName, 32 UTF-16 code units
//   +68  StandardDate (8 x u16: year, month, day of week, day, hour, minute, second, ms)
//   +84  i32 StandardBias
//   +88  DaylightName, 32 UTF-16 code units
//   +152 DaylightDate
//   +168 i32 DaylightBias
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vek::common {

struct SystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
    friend bool operator==(const SystemTime&, const SystemTime&) = default;
};

struct TZI {
    std::int32_t Bias = 0;
    std::array<char16_t, 32> StandardName{};
    SystemTime StandardDate;
    std::int32_t StandardBias = 0;
    std::array<char16_t, 32> DaylightName{};
    SystemTime DaylightDate;
    std::int32_t DaylightBias = 0;
    friend bool operator==(const TZI&, const TZI&) = default;
};

inline constexpr std::size_t kTziSize = 172;
inline constexpr std::size_t kTziStandardNameOffset = 4;
inline constexpr std::size_t kTziStandardDateOffset = 68;
inline constexpr std::size_t kTziStandardBiasOffset = 84;
inline constexpr std::size_t kTziDaylightNameOffset = 88;
inline constexpr std::size_t kTziDaylightDateOffset = 152;
inline constexpr std::size_t kTziDaylightBiasOffset = 168;
static_assert(kTziDaylightBiasOffset + 4 == kTziSize);
static_assert(kTziStandardDateOffset == kTziStandardNameOffset + 32 * 2);
static_assert(kTziDaylightDateOffset == kTziDaylightNameOffset + 32 * 2);

std::array<std::uint8_t, kTziSize> EncodeTZI(const TZI& zone);

// The record in `bytes`, which must be exactly 172 bytes long; nothing otherwise.
std::optional<TZI> DecodeTZI(std::span<const std::uint8_t> bytes);

} // namespace vek::common
