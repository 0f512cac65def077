// Zone records and instants shared by the host-time tests.
#pragma once

#include "common/time/time_zone_record.h"
#include "common/time/time_zone_rules.h"

#include <cstdint>

namespace vek::common::test {

// A yearly rule: the `week`-th (5 = last) `dow` of `month` at hh:mm.
inline TSystemTime Yearly(int month, int dow, int week, int hour, int minute = 0)
{
    return TSystemTime{0,
                       static_cast<std::uint16_t>(month),
                       static_cast<std::uint16_t>(dow),
                       static_cast<std::uint16_t>(week),
                       static_cast<std::uint16_t>(hour),
                       static_cast<std::uint16_t>(minute),
                       0,
                       0};
}

// A zone with an hour of summer time.
inline TTimeZoneInformation WithSummer(int bias, const TSystemTime& standard,
                                       const TSystemTime& daylight)
{
    TTimeZoneInformation z;
    z.Bias = bias;
    z.StandardDate = standard;
    z.DaylightDate = daylight;
    z.DaylightBias = -60;
    return z;
}

// Central Europe: UTC+1, summer from the last Sunday of March 02:00 to the last Sunday of
// October 03:00.
inline TTimeZoneInformation WesternEurope()
{
    return WithSummer(-60, Yearly(10, 0, 5, 3), Yearly(3, 0, 5, 2));
}

// Eastern Australia: UTC+10, summer from the first Sunday of October 02:00 to the first Sunday
// of April 03:00.
inline TTimeZoneInformation EasternAustralia()
{
    return WithSummer(-600, Yearly(4, 0, 1, 3), Yearly(10, 0, 1, 2));
}

// UTC+2 without daylight time; the standard bias is not used without rules.
inline TTimeZoneInformation PlusTwoNoRules()
{
    TTimeZoneInformation z;
    z.Bias = -120;
    z.StandardBias = -30;
    return z;
}

inline std::int64_t Ms(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return MsFromCivil({y, mo, d, h, mi, s, ms}).value();
}

// Microseconds from the start of Julian day 0 of a UTC instant given as date-time milliseconds.
inline std::int64_t JulianOf(std::int64_t dayZeroMs)
{
    constexpr std::int64_t kDayZeroFromJulianMs = 2'415'019LL * 86'400'000 - 43'200'000;
    return (dayZeroMs + kDayZeroFromJulianMs) * 1000;
}

} // namespace vek::common::test
