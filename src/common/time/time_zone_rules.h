// Local time of a zone described by a stored time-zone record, evaluated by the record's own
// rules: a fixed bias, or standard and daylight periods between two yearly or absolute dates.
#pragma once

#include "common/time/time_zone_record.h"

#include <cstdint>
#include <optional>

namespace vek::common {

// Instants are milliseconds counted from 30 December 1899, 00:00, the day 0 of the date-time
// value. Only the years 1 to 9999 can be converted; outside them, and for a record whose dates
// are not real dates, the conversions give nothing.
inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
inline constexpr std::int64_t kFirstConvertibleMs = -693'593 * kMillisecondsPerDay; // 0001-01-01
inline constexpr std::int64_t kEndConvertibleMs = 2'958'466 * kMillisecondsPerDay;  // 10000-01-01

// True when the record has both daylight and standard dates; otherwise only its Bias applies.
bool HasDaylightRules(const TTimeZoneInformation& tzi);

// Whether daylight time is in effect at the UTC instant. The rules of the instant's year (by local
// standard time) decide; an absolute date applies only in its own year, and in a year where one
// of the two changes does not happen the zone keeps standard time.
std::optional<bool> IsDaylightTime(const TTimeZoneInformation& tzi, std::int64_t utcMs);

std::optional<std::int64_t> UtcToLocalMs(const TTimeZoneInformation& tzi, std::int64_t utcMs);

// A local time that occurs twice (the hour after daylight time ends) is read as the earlier,
// daylight one; a local time that the change to daylight time skips is read with the standard
// bias, so it lands after the change.
std::optional<std::int64_t> LocalToUtcMs(const TTimeZoneInformation& tzi, std::int64_t localMs);

// Calendar fields of an instant, for the rules and for tests.
struct TCivilTime {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const TCivilTime&) const = default;
};
std::optional<TCivilTime> CivilFromMs(std::int64_t ms);
std::optional<std::int64_t> MsFromCivil(const TCivilTime& civil);
int DayOfWeekFromMs(std::int64_t ms); // 0 Sunday to 6 Saturday

} // namespace vek::common
