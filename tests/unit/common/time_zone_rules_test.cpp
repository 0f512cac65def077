// Local time of a stored zone record: both changes of northern and southern summers, zones
// without daylight time, absolute dates, the all-zero record and the inverse.
#include "common/time/time_zone_rules.h"
#include "zone_fixtures.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::common;
using namespace vek::common::test;

// One hour in milliseconds.
constexpr std::int64_t kHour = 3'600'000;

struct Instant {
    const char* what;
    std::int64_t utc;
    std::int64_t expectedLocal;
};

// Stops the case when no conversion comes back; on a mismatch it prints the offset applied, in
// whole hours.
void ExpectLocal(const TTimeZoneInformation& zone, const Instant& i)
{
    const auto local = UtcToLocalMs(zone, i.utc);
    ASSERT_TRUE(local) << i.what;
    EXPECT_EQ(*local, i.expectedLocal) << i.what << ": got " << (*local - i.utc) / kHour << "h";
}

TEST(ZoneRules, NorthernSummerBothChanges)
{
    const auto z = WesternEurope();
    // Bias -60 makes winter UTC+1 and summer UTC+2; both changes fall at 01:00 UTC, 02:00 local in
    // spring jumping to 03:00, and 03:00 local in autumn falling back to 02:00.
    const Instant cases[] = {
        {"winter", Ms(2024, 1, 15, 12), Ms(2024, 1, 15, 13)},
        {"just before spring change", Ms(2024, 3, 31, 0, 59, 59, 999),
         Ms(2024, 3, 31, 1, 59, 59, 999)},
        {"at spring change", Ms(2024, 3, 31, 1), Ms(2024, 3, 31, 3)},
        {"summer", Ms(2024, 7, 1, 12), Ms(2024, 7, 1, 14)},
        {"just before autumn change", Ms(2024, 10, 27, 0, 59, 59, 999),
         Ms(2024, 10, 27, 2, 59, 59, 999)},
        {"at autumn change", Ms(2024, 10, 27, 1), Ms(2024, 10, 27, 2)},
        // in 2021 the last Sunday of March is the 28th, the fourth one
        {"last Sunday in another year", Ms(2021, 3, 28, 1), Ms(2021, 3, 28, 3)},
        {"a week before it", Ms(2021, 3, 21, 1), Ms(2021, 3, 21, 2)},
    };
    for (const auto& c : cases) {
        ExpectLocal(z, c);
    }
}

TEST(ZoneRules, SouthernSummerBothChanges)
{
    const auto z = EasternAustralia();
    // UTC+10 in winter and +11 in summer; the autumn change at 03:00 local on 7 April is 16:00 UTC
    // on the 6th, and the spring change at 02:00 local on 6 October is 16:00 UTC on the 5th.
    const Instant cases[] = {
        {"January is summer", Ms(2024, 1, 15, 0), Ms(2024, 1, 15, 11)},
        {"just before autumn change", Ms(2024, 4, 6, 15, 59, 59, 999),
         Ms(2024, 4, 7, 2, 59, 59, 999)},
        {"at autumn change", Ms(2024, 4, 6, 16), Ms(2024, 4, 7, 2)},
        {"July is winter", Ms(2024, 7, 1, 0), Ms(2024, 7, 1, 10)},
        {"just before spring change", Ms(2024, 10, 5, 15, 59, 59, 999),
         Ms(2024, 10, 6, 1, 59, 59, 999)},
        {"at spring change", Ms(2024, 10, 5, 16), Ms(2024, 10, 6, 3)},
        {"new year's eve", Ms(2024, 12, 31, 13), Ms(2025, 1, 1, 0)},
    };
    for (const auto& c : cases) {
        ExpectLocal(z, c);
    }
}

TEST(ZoneRules, WithoutDaylightRulesOnlyTheBiasApplies)
{
    ExpectLocal(PlusTwoNoRules(), {"summer", Ms(2024, 7, 1, 12), Ms(2024, 7, 1, 14)});
    ExpectLocal(PlusTwoNoRules(), {"winter", Ms(2024, 1, 1, 12), Ms(2024, 1, 1, 14)});
    // Daylight rules need both dates.
    auto half = WesternEurope();
    // With the standard date's month cleared only one date remains, so daylight time is off
    // entirely and only the bias gives +1.
    half.StandardDate.wMonth = 0;
    EXPECT_FALSE(HasDaylightRules(half));
    ExpectLocal(half, {"one date only", Ms(2024, 7, 1, 12), Ms(2024, 7, 1, 13)});
    // An all-zero record has zero bias and no rules, so local time equals UTC.
    ExpectLocal(TTimeZoneInformation{}, {"all zero", Ms(2024, 7, 1, 12), Ms(2024, 7, 1, 12)});
}

TEST(ZoneRules, AbsoluteDatesApplyInTheirYearOnly)
{
    auto z = WesternEurope();
    // The braces fill wYear, wMonth, wDayOfWeek, wDay, wHour and the rest; a nonzero year names
    // one actual day instead of a yearly rule.
    z.DaylightDate = {2024, 4, 0, 10, 2, 0, 0, 0}; // 10 April 2024, 02:00
    z.StandardDate = {2024, 9, 0, 20, 3, 0, 0, 0}; // 20 September 2024, 03:00
    ExpectLocal(z, {"before", Ms(2024, 4, 10, 0, 59), Ms(2024, 4, 10, 1, 59)});
    ExpectLocal(z, {"after", Ms(2024, 4, 10, 1), Ms(2024, 4, 10, 3)});
    ExpectLocal(z, {"end", Ms(2024, 9, 20, 1), Ms(2024, 9, 20, 2)});
    // In 2025 the 2024 dates do not apply, so July keeps the standard +1.
    ExpectLocal(z, {"another year", Ms(2025, 7, 1, 12), Ms(2025, 7, 1, 13)});
}

TEST(ZoneRules, DatesThatAreNotDatesCannotConvert)
{
    auto z = WesternEurope();
    // A thirteenth month, week 6, 30 February and instants at or past kEndConvertibleMs all give
    // no result.
    z.DaylightDate.wMonth = 13;
    EXPECT_FALSE(UtcToLocalMs(z, Ms(2024, 7, 1)));
    z = WesternEurope();
    z.StandardDate.wDay = 6; // weeks run 1 to 5
    EXPECT_FALSE(UtcToLocalMs(z, Ms(2024, 7, 1)));
    z = WesternEurope();
    z.DaylightDate = {2023, 2, 0, 30, 2, 0, 0, 0};
    EXPECT_FALSE(UtcToLocalMs(z, Ms(2024, 7, 1)));
    EXPECT_FALSE(UtcToLocalMs(PlusTwoNoRules(), kEndConvertibleMs));
    EXPECT_FALSE(UtcToLocalMs(PlusTwoNoRules(), kEndConvertibleMs + 3 * kHour));
}

TEST(ZoneRules, LocalToUtcIsTheInverseAwayFromTheChanges)
{
    for (const auto& z : {WesternEurope(), EasternAustralia(), PlusTwoNoRules()}) {
        // Steps of seven hours plus 12,345 ms land at varied times of day through 2024, so most
        // samples are away from the changes and convert straight back.
        for (std::int64_t utc = Ms(2024, 1, 1); utc < Ms(2025, 1, 1); utc += 7 * kHour + 12'345) {
            const auto local = UtcToLocalMs(z, utc);
            ASSERT_TRUE(local);
            const auto back = LocalToUtcMs(z, *local);
            ASSERT_TRUE(back);
            const bool repeatedHour = *back != utc;
            if (repeatedHour) {
                // Only the hour after the autumn change reads two ways; the earlier is chosen.
                EXPECT_EQ(*back, utc - kHour);
                EXPECT_EQ(UtcToLocalMs(z, *back), local);
            }
        }
    }
}

TEST(ZoneRules, LocalToUtcInTheRepeatedAndTheSkippedHour)
{
    const auto z = WesternEurope();
    // 02:30 on 27 October 2024 occurs twice; the daylight reading is the earlier one.
    EXPECT_EQ(LocalToUtcMs(z, Ms(2024, 10, 27, 2, 30)), Ms(2024, 10, 27, 0, 30));
    EXPECT_EQ(LocalToUtcMs(z, Ms(2024, 10, 27, 3, 30)), Ms(2024, 10, 27, 2, 30));
    // 02:30 on 31 March 2024 does not occur; it is read with the standard bias.
    EXPECT_EQ(LocalToUtcMs(z, Ms(2024, 3, 31, 2, 30)), Ms(2024, 3, 31, 1, 30));
    EXPECT_EQ(LocalToUtcMs(z, Ms(2024, 3, 31, 1, 30)), Ms(2024, 3, 31, 0, 30));
    // In January Australia is on daylight time, so 11:00 local is midnight UTC.
    EXPECT_EQ(LocalToUtcMs(EasternAustralia(), Ms(2024, 1, 1, 11)), Ms(2024, 1, 1, 0));
}

TEST(CivilTime, RoundTripAndWeekdays)
{
    // Ms counts milliseconds from midnight of 30 December 1899, so 1 January 1970 is 25,569 days
    // later.
    EXPECT_EQ(Ms(1899, 12, 30), 0);
    EXPECT_EQ(Ms(1970, 1, 1), 25'569 * kMillisecondsPerDay);
    EXPECT_EQ(Ms(1, 1, 1), kFirstConvertibleMs);
    // Weekdays run from 0 for Sunday, as 31 March 2024 shows, to 6 for Saturday; 1 January of year
    // 1 is a Monday and the first convertible instant.
    EXPECT_EQ(DayOfWeekFromMs(Ms(1899, 12, 30)), 6); // a Saturday
    EXPECT_EQ(DayOfWeekFromMs(Ms(2024, 3, 31, 23, 59)), 0);
    EXPECT_EQ(DayOfWeekFromMs(Ms(1, 1, 1)), 1);
    const TCivilTime leap{2024, 2, 29, 23, 59, 59, 999};
    EXPECT_EQ(CivilFromMs(MsFromCivil(leap).value()), leap);
    // 29 February of a non-leap year, year 10000 and one millisecond before the first convertible
    // instant all give no result.
    EXPECT_FALSE(MsFromCivil({2023, 2, 29, 0, 0, 0, 0}));
    EXPECT_FALSE(MsFromCivil({10000, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(CivilFromMs(kFirstConvertibleMs - 1));
}

} // namespace
