// The system clock and the deadline and delay built on it.
#include "comm/util/clock.h"

#include <ctime>

namespace vek::comm {
namespace {

class SystemClock final : public Clock {
public:
    std::int64_t MonotonicMs() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }

    LocalStamp Local() const override
    {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        tm parts{};
        localtime_r(&ts.tv_sec, &parts);
        return {parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday,        parts.tm_wday,
                parts.tm_hour,        parts.tm_min,
                parts.tm_sec,         static_cast<int>(ts.tv_nsec / 1000000)};
    }

    void SleepMs(std::int64_t ms) override
    {
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
};

SystemClock systemClock;
Clock* current = &systemClock;

} // namespace

Clock& CurrentClock()
{
    return *current;
}

void SetClockForTesting(Clock* clock)
{
    current = clock ? clock : &systemClock;
}

std::int32_t CentisecondsSinceMidnight(const LocalStamp& t)
{
    return ((t.hour * 3600 + t.minute * 60 + t.second) * 1000 + t.millisecond) / 10;
}

void Deadline::Arm(std::int64_t centiseconds)
{
    start = CurrentClock().MonotonicMs() / 10;
    now = start;
    duration = centiseconds;
    expired = false;
}

bool Deadline::Check()
{
    now = CurrentClock().MonotonicMs() / 10;
    expired = now - start > duration;
    return expired;
}

bool CsDelay(std::int32_t n)
{
    if (n < 1)
        return false;
    // A sleep in place of the busy loop: callers see the same delay and the CPU stays free.
    Clock& clock = CurrentClock();
    const std::int64_t end = clock.MonotonicMs() + static_cast<std::int64_t>(n) * 10;
    for (std::int64_t left = end - clock.MonotonicMs(); left > 0; left = end - clock.MonotonicMs())
        clock.SleepMs(left);
    return true;
}

} // namespace vek::comm
