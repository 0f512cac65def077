// The delay keeps events flowing, lasts at least its length on the monotonic clock, and sleeps
// rather than spins.
#include "common/qt/delay.h"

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

TEST(DelayLength, UnitsOf864Microseconds)
{
    EXPECT_EQ(DelayDuration(1000), 864ms);
    EXPECT_EQ(DelayDuration(1500), 1296ms);
    EXPECT_EQ(DelayDuration(1), 864us);
    EXPECT_EQ(DelayDuration(0), 0us);
    EXPECT_EQ(DelayDuration(-5), 0us);
}

TEST(DelayWait, TimersAndPostedEventsRunInside)
{
    // Each event posts the next, so the chain needs one pass of the event loop per link.
    int links = 0;
    std::function<void()> link = [&] {
        if (++links < 5) {
            QMetaObject::invokeMethod(qApp, link, Qt::QueuedConnection);
        }
    };
    QMetaObject::invokeMethod(qApp, link, Qt::QueuedConnection);
    int timerRuns = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timerRuns; });
    timer.start(1);
    Delay(60);
    EXPECT_EQ(links, 5);
    EXPECT_GE(timerRuns, 1);
}

TEST(DelayWait, ZeroStillRunsPendingEvents)
{
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    Delay(0);
    EXPECT_TRUE(ran);
}

TEST(DelayWait, LastsAtLeastItsLengthOnTheMonotonicClock)
{
    const auto start = std::chrono::steady_clock::now();
    Delay(50);
    EXPECT_GE(std::chrono::steady_clock::now() - start, DelayDuration(50));
}

TEST(DelayWait, SleepsInsteadOfSpinning)
{
    const std::clock_t cpuStart = std::clock();
    Delay(250);
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_LT(cpuSeconds, 0.5 * 0.216); // a spinning wait would use the whole 216 ms
}

} // namespace
