// Julian timestamps to date-time values through the time base and the session's zone.
#include "common/time/host_time.h"
#include "zone_fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace vek::common;
using namespace vek::common::test;

// Julian timestamps count microseconds: the rounding test moves the result by one millisecond at
// 500 of them.
constexpr std::int64_t kEpoch1970 = 210'866'760'000'000'000; // 1 January 1970, 00:00 GMT
// Date-time values count days, so an hour is a 24th of one.
constexpr double kHourDays = 1.0 / 24;

TCivilTime Civil(double value)
{
    // Rounding to whole milliseconds before the civil split absorbs the floating error of the day
    // fraction.
    return CivilFromMs(std::llround(value * 86'400'000.0)).value();
}

TEST(JulianToDateTime, GreenwichTime)
{
    EXPECT_EQ(JulianToDateTime("GMT", {}, kEpoch1970), 25'569.0);
    EXPECT_EQ(JulianToDateTime("GMT", WesternEurope(), kEpoch1970), 25'569.0);
    // any text but exactly "LCT" is Greenwich time
    for (const char* base : {"", "lct", " LCT", "LCT ", "PC"}) {
        EXPECT_EQ(JulianToDateTime(base, PlusTwoNoRules(), kEpoch1970), 25'569.0) << base;
    }
    // A full round trip keeps every field, down to the 4 milliseconds.
    EXPECT_EQ(Civil(JulianToDateTime("GMT", {}, JulianOf(Ms(2024, 10, 27, 1, 2, 3, 4)))),
              (TCivilTime{2024, 10, 27, 1, 2, 3, 4}));
}

TEST(JulianToDateTime, LocalTimeOfTheStoredZone)
{
    EXPECT_DOUBLE_EQ(JulianToDateTime("LCT", PlusTwoNoRules(), kEpoch1970),
                     25'569.0 + 2 * kHourDays);
    EXPECT_EQ(JulianToDateTime("LCT", {}, kEpoch1970), 25'569.0); // all zero: no offset
    struct Case {
        TTimeZoneInformation zone;
        std::int64_t utc;
        TCivilTime local;
    };
    // Each pair straddles a change of offset by one second. In Western Europe, 00:59:59 UTC is
    // 01:59:59 local but 01:00 is 03:00 in spring; in autumn the same pair gives 02:59:59, then
    // 02:00. The Eastern Australia pairs do the same at 15:59:59 and 16:00 UTC, landing on the
    // next local day.
    const Case cases[] = {
        {WesternEurope(), Ms(2024, 3, 31, 0, 59, 59), {2024, 3, 31, 1, 59, 59, 0}},
        {WesternEurope(), Ms(2024, 3, 31, 1), {2024, 3, 31, 3, 0, 0, 0}},
        {WesternEurope(), Ms(2024, 10, 27, 0, 59, 59), {2024, 10, 27, 2, 59, 59, 0}},
        {WesternEurope(), Ms(2024, 10, 27, 1), {2024, 10, 27, 2, 0, 0, 0}},
        {EasternAustralia(), Ms(2024, 4, 6, 15, 59, 59), {2024, 4, 7, 2, 59, 59, 0}},
        {EasternAustralia(), Ms(2024, 4, 6, 16), {2024, 4, 7, 2, 0, 0, 0}},
        {EasternAustralia(), Ms(2024, 10, 5, 15, 59, 59), {2024, 10, 6, 1, 59, 59, 0}},
        {EasternAustralia(), Ms(2024, 10, 5, 16), {2024, 10, 6, 3, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Civil(JulianToDateTime("LCT", c.zone, JulianOf(c.utc))), c.local)
            << "bias " << c.zone.Bias << " utc ms " << c.utc;
    }
}

TEST(JulianToDateTime, MicrosecondsRoundToTheNearestMillisecond)
{
    const std::int64_t base = JulianOf(Ms(2024, 5, 5, 5, 5, 5, 5));
    // Half a millisecond rounds upward in both directions: +500 µs moves 5 to 6, -500 stays at 5
    // and only -501 drops to 4.
    EXPECT_EQ(Civil(JulianToDateTime("GMT", {}, base + 499)).millisecond, 5);
    EXPECT_EQ(Civil(JulianToDateTime("GMT", {}, base + 500)).millisecond, 6);
    EXPECT_EQ(Civil(JulianToDateTime("GMT", {}, base - 500)).millisecond, 5);
    EXPECT_EQ(Civil(JulianToDateTime("GMT", {}, base - 501)).millisecond, 4);
}

TEST(JulianToDateTime, UnconvertibleTimesGiveZero)
{
    EXPECT_EQ(JulianToDateTime("GMT", {}, std::numeric_limits<std::int64_t>::max()), 0);
    EXPECT_EQ(JulianToDateTime("GMT", {}, std::numeric_limits<std::int64_t>::min()), 0);
    // Timestamps far outside the usable range give 0 instead of failing.
    EXPECT_EQ(JulianToDateTime("GMT", {}, 1), 0); // 4713 BC
    EXPECT_EQ(JulianToDateTime("LCT", {}, -kEpoch1970), 0);
    auto broken = WesternEurope();
    broken.DaylightDate.wHour = 24;
    // An hour of 24 makes the zone's rule unusable, so the local result is 0; Greenwich time does
    // not consult the zone and is unaffected.
    EXPECT_EQ(JulianToDateTime("LCT", broken, kEpoch1970), 0);
    EXPECT_EQ(JulianToDateTime("GMT", broken, kEpoch1970), 25'569.0);
}

TEST(DateTimeToGmt, UndoesTheTimeBase)
{
    const double local = JulianToDateTime("LCT", EasternAustralia(), JulianOf(Ms(2024, 1, 2, 3)));
    EXPECT_EQ(Civil(DateTimeToGmt("LCT", EasternAustralia(), local)),
              (TCivilTime{2024, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(DateTimeToGmt("GMT", EasternAustralia(), 25'569.5), 25'569.5);
    // Values that cannot be dates, NaN or 1e300, give 0.
    EXPECT_EQ(DateTimeToGmt("LCT", {}, std::nan("")), 0);
    EXPECT_EQ(DateTimeToGmt("LCT", {}, 1e300), 0);
}

class SessionTime : public testing::Test {
protected:
    // Uninstalls the source after each test, so later tests see no session zone.
    void TearDown() override { SetSessionTimeZoneSource({}); }
};

TEST_F(SessionTime, UsesTheInstalledSessionZone)
{
    int reads = 0;
    SetSessionTimeZoneSource([&] {
        ++reads;
        return TSessionTimeZone{"LCT", PlusTwoNoRules()};
    });
    EXPECT_DOUBLE_EQ(JulianToSessionTime(kEpoch1970), 25'569.0 + 2 * kHourDays);
    EXPECT_DOUBLE_EQ(SessionTimeToGmt(25'569.0 + 2 * kHourDays), 25'569.0);
    EXPECT_EQ(JulianToSessionTime(0), 0); // no time at all, not the Julian epoch
    // Two reads for three calls: converting 0 returns 0 without consulting the source.
    EXPECT_EQ(reads, 2);
    // With a GMT base, the +2 zone is ignored.
    SetSessionTimeZoneSource([] { return TSessionTimeZone{"GMT", PlusTwoNoRules()}; });
    EXPECT_EQ(JulianToSessionTime(kEpoch1970), 25'569.0);
}

TEST_F(SessionTime, WithoutASessionSourceTimesAreGreenwich)
{
    EXPECT_EQ(JulianToSessionTime(kEpoch1970), 25'569.0);
    EXPECT_EQ(JulianToSessionTime(0), 0);
}

} // namespace
