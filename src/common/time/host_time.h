// Host times: 64-bit Julian timestamps in microseconds (Greenwich time), shown as date-time
// values in Greenwich time or, for a session whose time base is "LCT", in its stored zone.
#pragma once

#include "common/time/time_zone_record.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek::common {

// A date-time value counts days from 30 December 1899, 00:00; the fraction is the time of day.
// Julian days begin at noon, and the date-time value's day 0 starts half a day before the noon
// that begins Julian day 2,415,019.
inline constexpr std::int64_t kMicrosecondsPerMillisecond = 1000;
inline constexpr std::int64_t kDayZeroJulianDay = 2'415'019;

// The timestamp as a date-time value: Greenwich time, converted to the zone of `tzi` when the
// time base is exactly "LCT". Microseconds are rounded to the nearest millisecond, halves away
// from zero. A timestamp whose date cannot be converted (outside the years 1 to 9999, or a
// record whose dates are not real dates) gives 0.
double JulianToDateTime(std::string_view timeBase, const TTimeZoneInformation& tzi,
                        std::int64_t julian);

// The inverse of the time-base step: a date-time value shown in that time base back to
// Greenwich time; 0 when it cannot be converted.
double DateTimeToGmt(std::string_view timeBase, const TTimeZoneInformation& tzi, double value);

// The current session's time base and zone record, as the settings object reports them (a
// session without a stored zone reports the PC's own zone).
struct TSessionTimeZone {
    std::string TimeBase;
    TTimeZoneInformation TZI;
};
using TSessionTimeZoneSource = std::function<TSessionTimeZone()>;

// The settings object installs its reader here; until then sessions show Greenwich time.
void SetSessionTimeZoneSource(TSessionTimeZoneSource source);

// 0 for a timestamp of 0, else JulianToDateTime with the current session's time base and zone.
double JulianToSessionTime(std::int64_t julian);

// DateTimeToGmt with the current session's time base and zone.
double SessionTimeToGmt(double value);

} // namespace vek::common
