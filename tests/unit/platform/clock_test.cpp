// The clock in use can be replaced and put back, and the system clock keeps its promises: its
// sleep never ends before the time asked for, and its local time is a valid moment.
#include "platform/process/clock.h"
#include "support/manual_clock.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using namespace vek::platform;

TEST(Clock, ATestClockTakesThePlaceOfTheSystemClockUntilItIsRemoved)
{
    EXPECT_EQ(&CurrentClock(), &SystemClock());
    vek::test::ManualClock manual;
    SetClockForTesting(&manual);
    EXPECT_EQ(&CurrentClock(), &manual);
    const auto start = CurrentClock().Now();
    EXPECT_TRUE(CurrentClock().SleepUntil(start + 1h));
    EXPECT_EQ(manual.Now() - start, 1h);
    SetClockForTesting(nullptr);
    EXPECT_EQ(&CurrentClock(), &SystemClock());
}

TEST(SystemClock, SleepsAtLeastUntilTheTimeAsked)
{
    Clock& clock = SystemClock();
    const auto until = clock.Now() + 3ms;
    EXPECT_TRUE(clock.SleepUntil(until));
    EXPECT_GE(clock.Now(), until);
    EXPECT_TRUE(clock.SleepUntil(until - 1s)); // a time gone by returns at once
}

TEST(SystemClock, LocalTimeIsAValidMoment)
{
    const LocalStamp t = SystemClock().Local();
    EXPECT_GE(t.year, 2024);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.day >= 1 && t.day <= 31);
    EXPECT_TRUE(t.weekday >= 0 && t.weekday <= 6);
    EXPECT_TRUE(t.hour >= 0 && t.hour <= 23);
    EXPECT_TRUE(t.minute >= 0 && t.minute <= 59);
    EXPECT_TRUE(t.second >= 0 && t.second <= 60); // a leap second
    EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
}

} // namespace
