// The 172-byte time-zone record stored with a session: a bias, and the standard and daylight
// rules of the zone in the layout of the Windows zone information record, little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vek::common {

// A date and time of day; in a zone rule either an absolute date (wYear set) or a yearly rule
// (wYear 0: the wDay-th wDayOfWeek of wMonth, 5 meaning the last).
struct TSystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;     // 1 to 12; 0 in a rule means the zone has no daylight time
    std::uint16_t wDayOfWeek = 0; // 0 Sunday to 6 Saturday
    std::uint16_t wDay = 0;       // day of month, or the week 1 to 5 of a yearly rule
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;
    bool operator==(const TSystemTime&) const = default;
};
static_assert(sizeof(TSystemTime) == 16);

// Biases are minutes to add to local time to get UTC (a zone east of Greenwich is negative).
struct TTimeZoneInformation {
    std::int32_t Bias = 0;
    std::array<char16_t, 32> StandardName{}; // UTF-16, NUL-terminated
    TSystemTime StandardDate;                // when standard time starts, in local daylight time
    std::int32_t StandardBias = 0;
    std::array<char16_t, 32> DaylightName{};
    TSystemTime DaylightDate; // when daylight time starts, in local standard time
    std::int32_t DaylightBias = 0;
    bool operator==(const TTimeZoneInformation&) const = default;
};

// The stored form has exactly the in-memory layout of this struct on a little-endian machine.
inline constexpr std::size_t kTimeZoneRecordSize = 172;
static_assert(sizeof(TTimeZoneInformation) == kTimeZoneRecordSize);
static_assert(offsetof(TTimeZoneInformation, Bias) == 0);
static_assert(offsetof(TTimeZoneInformation, StandardName) == 4);
static_assert(offsetof(TTimeZoneInformation, StandardDate) == 68);
static_assert(offsetof(TTimeZoneInformation, StandardBias) == 84);
static_assert(offsetof(TTimeZoneInformation, DaylightName) == 88);
static_assert(offsetof(TTimeZoneInformation, DaylightDate) == 152);
static_assert(offsetof(TTimeZoneInformation, DaylightBias) == 168);

using TTimeZoneRecordBytes = std::array<std::uint8_t, kTimeZoneRecordSize>;

// The record in `bytes`, or nothing when they are not exactly one record long.
std::optional<TTimeZoneInformation> ParseTimeZoneInformation(std::span<const std::uint8_t> bytes);

TTimeZoneRecordBytes SerializeTimeZoneInformation(const TTimeZoneInformation& tzi);

} // namespace vek::common
