// The delay runs pending events, then sleeps on its clock until the whole length has passed;
// the event-loop clock keeps events flowing while it sleeps, and sleeps rather than spins.
#include "common/bridge/delay.h"
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using vek::common::Delay;
using vek::common::DelayDuration;
using vek::test::ManualClock;

TEST(DelayLength, UnitsOf864Microseconds)
{
    EXPECT_EQ(DelayDuration(1000), 864ms);
    EXPECT_EQ(DelayDuration(1500), 1296ms);
    EXPECT_EQ(DelayDuration(1), 864us);
    EXPECT_EQ(DelayDuration(0), 0us);
    EXPECT_EQ(DelayDuration(-5), 0us);
}

TEST(Delay, SleepsOnItsClockForTheWholeLength)
{
    ManualClock clock;
    const auto start = clock.Now();
    Delay(50, clock);
    EXPECT_EQ(clock.Now() - start, DelayDuration(50));
    EXPECT_EQ(clock.sleeps, 1);
}

TEST(Delay, AnEarlyWakeUpSleepsAgainForTheRest)
{
    // A nested loop may end before its timer (another loop quit it); the delay is not cut short.
    ManualClock clock;
    clock.duringSleep = [&](auto) { clock.Advance(DelayDuration(20)); };
    const auto start = clock.Now();
    Delay(50, clock);
    EXPECT_EQ(clock.sleeps, 3);
    EXPECT_EQ(clock.Now() - start, DelayDuration(60));
}

TEST(Delay, PendingEventsRunFirstAndZeroDoesNotSleep)
{
    for (const int n : {0, -3, 10}) {
        SCOPED_TRACE(n);
        ManualClock clock;
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&] { ran = true; }, Qt::QueuedConnection);
        clock.duringSleep = [&](auto until) {
            EXPECT_TRUE(ran); // before the first sleep
            clock.Advance(until - clock.Now());
        };
        Delay(n, clock);
        EXPECT_TRUE(ran);
        EXPECT_EQ(clock.sleeps, n > 0 ? 1 : 0);
    }
}

TEST(Delay, GivesUpWhenTheApplicationIsEnding)
{
    ManualClock clock;
    clock.ending = true;
    clock.duringSleep = [](auto) {}; // the nested loop returns at once, no time passes
    Delay(50, clock);
    EXPECT_EQ(clock.sleeps, 1);
}

TEST(DelayOnTheEventLoopClock, TimersAndPostedEventsRunWhileItSleeps)
{
    // Each event posts the next, so the chain needs one pass of the event loop per link. The
    // events go to an object of this test: a link still queued when it ends dies with it.
    QObject chain;
    int links = 0;
    std::function<void()> link = [&] {
        if (++links < 5) {
            QMetaObject::invokeMethod(&chain, link, Qt::QueuedConnection);
        }
    };
    QMetaObject::invokeMethod(&chain, link, Qt::QueuedConnection);
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    timer.start(1);
    // On the event-loop clock; long enough for five passes of a loop run under valgrind.
    Delay(400);
    EXPECT_EQ(links, 5);
    EXPECT_GE(timerRuns, 1);
}

TEST(DelayOnTheEventLoopClock, SleepsInsteadOfSpinning)
{
    const std::clock_t cpuStart = std::clock();
    Delay(250);
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.5 * 0.216); // a spinning wait would use the whole 216 ms
}

TEST(DelayOnTheEventLoopClock, AWakeEndsTheInnermostSleepOnly)
{
    // A sleep of 250 ms runs an event that sleeps 10 s itself; a wake during the inner sleep
    // ends it, and the outer one still sleeps to its own end.
    vek::platform::Clock& clock = vek::common::EventLoopClock();
    const auto start = clock.Now();
    auto innerEnded = start;
    bool innerResult = false;
    QTimer::singleShot(10, [&] {
        QTimer::singleShot(20, [&] { clock.Wake(); });
        innerResult = clock.SleepUntil(clock.Now() + 10s);
        innerEnded = clock.Now();
    });
    ASSERT_TRUE(clock.SleepUntil(start + 250ms));
    EXPECT_TRUE(innerResult);
    EXPECT_LT(innerEnded - start, 5s);
    EXPECT_GE(clock.Now() - start, 250ms);
}

} // namespace
