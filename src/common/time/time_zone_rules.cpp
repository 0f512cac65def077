// Evaluation of the standard and daylight rules of a stored time-zone record.
#include "common/time/time_zone_rules.h"

namespace vek::common {

namespace {

constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kDayZeroFrom1970 = -25'569; // 30 December 1899 counted from 1 January 1970

// Rounds down where C++ truncates: FloorDiv(-7, 2) is -4, not -3, so negative day and era counts
// land on the earlier day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 1 January 1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March so the leap day comes last; eras are 400-year blocks of 146,097
    // days, and subtracting 719,468 moves the count from 1 March of year 0 to 1 January 1970. For
    // 1 January 1970: y 1969, era 4, yoe 369, doy 306, doe 135,080, and 4 × 146,097 + 135,080 −
    // 719,468 = 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = FloorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    // The inverse steps: era, year of era, day of the March-based year, and month index mp (0
    // March to 11 February), which also moves January and February into the following year.
    z += 719'468;
    const std::int64_t era = FloorDiv(z, 146'097);
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0));
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month must be 1 to 12, as it indexes the table; callers check it first. Gregorian leap rule:
    // February 1900 has 28 days, February 2000 has 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool InRange(std::int64_t ms)
{
    // Half-open: kEndConvertibleMs itself is out of range.
    return ms >= kFirstConvertibleMs && ms < kEndConvertibleMs;
}

// When a rule's change happens in `year`, in the local time the rule is written in.
struct Change {
    bool valid = false;  // the rule is a real date and time
    bool occurs = false; // it happens in that year (an absolute date happens only in its own)
    std::int64_t localMs = 0;
};

Change ChangeInYear(const TSystemTime& r, int year)
{
    Change c;
    // A time of day out of range leaves valid false, and the whole record's evaluation then fails.
    if (r.wMonth < 1 || r.wMonth > 12 || r.wHour > 23 || r.wMinute > 59 || r.wSecond > 59 ||
        r.wMilliseconds > 999) {
        return c;
    }
    int day = 0;
    if (r.wYear != 0) {
        if (r.wDay < 1 || r.wDay > DaysInMonth(r.wYear, r.wMonth)) {
            return c;
        }
        c.valid = true;
        // An absolute date in another year is valid but does not occur.
        if (r.wYear != year) {
            return c;
        }
        day = r.wDay;
    } else {
        if (r.wDay < 1 || r.wDay > 5 || r.wDayOfWeek > 6) {
            return c;
        }
        c.valid = true;
        // Weekday of the 1st, with 0 for Sunday. For 1 March 2024, a Friday (5), the second-Sunday
        // rule (wDayOfWeek 0, wDay 2) gives 1 + (0 − 5 + 7) % 7 + 7 = 10 March.
        const int firstDow = static_cast<int>((DaysFromCivil(year, r.wMonth, 1) % 7 + 7 + 4) %
                                              7); // 1 January 1970 was a Thursday
        day = 1 + (r.wDayOfWeek - firstDow + 7) % 7 + (r.wDay - 1) * 7;
        // Last Sunday of October 2024: 1 October is a Tuesday (2), so 1 + 5 + 28 = 34, which steps
        // back to 27.
        while (day > DaysInMonth(year, r.wMonth)) {
            day -= 7; // week 5 means the last such day of the month
        }
    }
    c.occurs = true;
    const TCivilTime at{year, r.wMonth, day, r.wHour, r.wMinute, r.wSecond, r.wMilliseconds};
    const auto ms = MsFromCivil(at);
    // valid is set again from the conversion, so a year outside 1 to 9999 also makes the rule
    // invalid.
    c.valid = ms.has_value();
    c.localMs = ms.value_or(0);
    return c;
}

} // namespace

std::optional<TCivilTime> CivilFromMs(std::int64_t ms)
{
    if (!InRange(ms)) {
        return std::nullopt;
    }
    // Floor division keeps rest within one day for instants before day zero: -1 ms is 29 December
    // 1899, 23:59:59.999.
    const std::int64_t days = FloorDiv(ms, kMillisecondsPerDay);
    std::int64_t rest = ms - days * kMillisecondsPerDay;
    TCivilTime c;
    CivilFromDays(days + kDayZeroFrom1970, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3'600'000);
    rest %= 3'600'000;
    c.minute = static_cast<int>(rest / kMsPerMinute);
    rest %= kMsPerMinute;
    c.second = static_cast<int>(rest / 1000);
    c.millisecond = static_cast<int>(rest % 1000);
    return c;
}

std::optional<std::int64_t> MsFromCivil(const TCivilTime& c)
{
    // Every field is checked, the day against its month's length too, so 29 February 1900 is
    // refused.
    if (c.year < 1 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 ||
        c.day > DaysInMonth(c.year, c.month) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
        c.minute > 59 || c.second < 0 || c.second > 59 || c.millisecond < 0 ||
        c.millisecond > 999) {
        return std::nullopt;
    }
    const std::int64_t days =
        DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) -
        kDayZeroFrom1970;
    return days * kMillisecondsPerDay + c.hour * 3'600'000LL + c.minute * kMsPerMinute +
           c.second * 1000LL + c.millisecond;
}

int DayOfWeekFromMs(std::int64_t ms)
{
    const std::int64_t days = FloorDiv(ms, kMillisecondsPerDay) + kDayZeroFrom1970;
    // Day zero was a Saturday: -25,569 % 7 is -5, and (-5 + 7 + 4) % 7 gives 6. This function does
    // no range test.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

bool HasDaylightRules(const TTimeZoneInformation& tzi)
{
    // Both rules must name a month; when either is 0 the zone keeps one fixed offset.
    return tzi.StandardDate.wMonth != 0 && tzi.DaylightDate.wMonth != 0;
}

std::optional<bool> IsDaylightTime(const TTimeZoneInformation& tzi, std::int64_t utcMs)
{
    if (!InRange(utcMs)) {
        return std::nullopt;
    }
    if (!HasDaylightRules(tzi)) {
        return false;
    }
    // Biases are minutes added to local time to give UTC, turned into milliseconds here with Bias
    // included.
    const std::int64_t standardBias = (std::int64_t{tzi.Bias} + tzi.StandardBias) * kMsPerMinute;
    const std::int64_t daylightBias = (std::int64_t{tzi.Bias} + tzi.DaylightBias) * kMsPerMinute;
    // The rules of the year in which the instant falls by local standard time.
    const auto civil = CivilFromMs(utcMs - standardBias);
    if (!civil) {
        return std::nullopt;
    }
    const Change toDaylight = ChangeInYear(tzi.DaylightDate, civil->year);
    const Change toStandard = ChangeInYear(tzi.StandardDate, civil->year);
    // A rule that is no real date makes the answer unknown; one that does not fall in that year,
    // such as an absolute date of another year, means standard time.
    if (!toDaylight.valid || !toStandard.valid) {
        return std::nullopt;
    }
    if (!toDaylight.occurs || !toStandard.occurs) {
        return false;
    }
    // Each change is written in the local time then in force. For Bias 300, StandardBias 0 and
    // DaylightBias -60: 2:00 on 10 March 2024 is 07:00 UTC, and 2:00 on 3 November is 06:00 UTC.
    const std::int64_t daylightStarts = toDaylight.localMs + standardBias;
    const std::int64_t standardStarts = toStandard.localMs + daylightBias;
    // Half-open: the instant daylight starts is daylight time, and the instant standard starts is
    // standard time.
    if (daylightStarts < standardStarts) {
        return utcMs >= daylightStarts && utcMs < standardStarts;
    }
    // Southern summer: daylight time spans the turn of the year.
    return utcMs >= daylightStarts || utcMs < standardStarts;
}

std::optional<std::int64_t> UtcToLocalMs(const TTimeZoneInformation& tzi, std::int64_t utcMs)
{
    const auto daylight = IsDaylightTime(tzi, utcMs);
    if (!daylight) {
        return std::nullopt;
    }
    std::int64_t bias = tzi.Bias;
    if (HasDaylightRules(tzi)) {
        // Without daylight rules only Bias applies and StandardBias is not added; Bias -60 puts
        // local time an hour ahead of UTC.
        bias += *daylight ? tzi.DaylightBias : tzi.StandardBias;
    }
    const std::int64_t local = utcMs - bias * kMsPerMinute;
    return InRange(local) ? std::optional(local) : std::nullopt;
}

std::optional<std::int64_t> LocalToUtcMs(const TTimeZoneInformation& tzi, std::int64_t localMs)
{
    if (!InRange(localMs)) {
        return std::nullopt;
    }
    if (!HasDaylightRules(tzi)) {
        const std::int64_t utc = localMs + std::int64_t{tzi.Bias} * kMsPerMinute;
        return InRange(utc) ? std::optional(utc) : std::nullopt;
    }
    // The daylight reading is tried first, so a time that repeats in autumn takes its daylight
    // instant: 1:30 on 3 November 2024 in the zone above gives 05:30 UTC, not 06:30.
    const std::int64_t asDaylight =
        localMs + (std::int64_t{tzi.Bias} + tzi.DaylightBias) * kMsPerMinute;
    const std::int64_t asStandard =
        localMs + (std::int64_t{tzi.Bias} + tzi.StandardBias) * kMsPerMinute;
    // A daylight reading out of range is skipped, and the standard reading is tried.
    if (InRange(asDaylight)) {
        const auto daylight = IsDaylightTime(tzi, asDaylight);
        if (!daylight) {
            return std::nullopt;
        }
        if (*daylight) {
            return asDaylight;
        }
    }
    // The standard reading is the fallback whenever the rules evaluate: 2:30 on 10 March 2024, a
    // time the clocks skip, gives 07:30 UTC.
    return InRange(asStandard) && IsDaylightTime(tzi, asStandard).has_value()
               ? std::optional(asStandard)
               : std::nullopt;
}

} // namespace vek::common
