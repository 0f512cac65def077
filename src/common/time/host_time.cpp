// Julian timestamps to date-time values through the session's time base and zone record.
#include "common/time/host_time.h"

#include "common/time/time_zone_rules.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vek::common {

namespace {

// Milliseconds from the start of Julian day 0 (a noon) to the date-time value's day 0.
constexpr std::int64_t kDayZeroFromJulianMs =
    kDayZeroJulianDay * kMillisecondsPerDay - kMillisecondsPerDay / 2;

// Division truncates toward zero, so the remainder has the input's sign and rounding goes away
// from zero either way: 1,500 µs is 2 ms, 1,499 is 1, and -1,500 is -2.
std::int64_t RoundedMilliseconds(std::int64_t julianUs)
{
    std::int64_t ms = julianUs / kMicrosecondsPerMillisecond;
    const std::int64_t rest = julianUs % kMicrosecondsPerMillisecond;
    if (rest >= kMicrosecondsPerMillisecond / 2) {
        ++ms;
    } else if (rest <= -kMicrosecondsPerMillisecond / 2) {
        --ms;
    }
    return ms;
}

bool IsLocalTimeBase(std::string_view timeBase)
{
    // Exact, case-sensitive match: "lct" or " LCT" count as Greenwich time.
    return timeBase == "LCT";
}

std::optional<std::int64_t> ValueToMs(double value)
{
    // The same rounding and range test that FormatDateTime uses.
    const double ms = std::round(value * static_cast<double>(kMillisecondsPerDay));
    if (!std::isfinite(ms) || ms < static_cast<double>(kFirstConvertibleMs) ||
        ms >= static_cast<double>(kEndConvertibleMs)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(ms);
}

double MsToValue(std::int64_t ms)
{
    return static_cast<double>(ms) / static_cast<double>(kMillisecondsPerDay);
}

TSessionTimeZoneSource& SessionSource()
{
    // The one source shared by every session; SetSessionTimeZoneSource replaces it, and each
    // conversion reads it anew.
    static TSessionTimeZoneSource source;
    return source;
}

TSessionTimeZone CurrentSessionZone()
{
    const auto& source = SessionSource();
    // Until a source is installed the time base is "GMT", which is not "LCT", so the record is
    // never used.
    return source ? source() : TSessionTimeZone{"GMT", {}};
}

} // namespace

double JulianToDateTime(std::string_view timeBase, const TTimeZoneInformation& tzi,
                        std::int64_t julian)
{
    // The shift from the Julian epoch to day zero comes before the range test, which then guards
    // the local conversion as well.
    std::int64_t ms = RoundedMilliseconds(julian) - kDayZeroFromJulianMs;
    if (ms < kFirstConvertibleMs || ms >= kEndConvertibleMs) {
        return 0;
    }
    if (IsLocalTimeBase(timeBase)) {
        const auto local = UtcToLocalMs(tzi, ms);
        if (!local) {
            return 0;
        }
        ms = *local;
    }
    return MsToValue(ms);
}

double DateTimeToGmt(std::string_view timeBase, const TTimeZoneInformation& tzi, double value)
{
    const auto ms = ValueToMs(value);
    if (!ms) {
        return 0;
    }
    // Outside "LCT" the value is only rounded to whole milliseconds and range-tested.
    if (!IsLocalTimeBase(timeBase)) {
        return MsToValue(*ms);
    }
    const auto utc = LocalToUtcMs(tzi, *ms);
    return utc ? MsToValue(*utc) : 0;
}

void SetSessionTimeZoneSource(TSessionTimeZoneSource source)
{
    SessionSource() = std::move(source);
}

double JulianToSessionTime(std::int64_t julian)
{
    // A timestamp of 0 returns 0 without reading the session's zone.
    if (julian == 0) {
        return 0;
    }
    const TSessionTimeZone zone = CurrentSessionZone();
    return JulianToDateTime(zone.TimeBase, zone.TZI, julian);
}

double SessionTimeToGmt(double value)
{
    const TSessionTimeZone zone = CurrentSessionZone();
    return DateTimeToGmt(zone.TimeBase, zone.TZI, value);
}

} // namespace vek::common
