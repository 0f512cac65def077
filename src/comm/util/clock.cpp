// The library's deadline and delay on the platform clock.
#include "comm/util/clock.h"

namespace vek::comm {

std::int64_t MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               platform::CurrentClock().Now().time_since_epoch())
        .count();
}

std::int32_t CentisecondsSinceMidnight(const LocalStamp& t)
{
    return ((t.hour * 3600 + t.minute * 60 + t.second) * 1000 + t.millisecond) / 10;
}

void Deadline::Arm(std::int64_t centiseconds)
{
    start = MonotonicMs() / 10;
    now = start;
    duration = centiseconds;
    expired = false;
}

bool Deadline::Check()
{
    now = MonotonicMs() / 10;
    expired = now - start > duration;
    return expired;
}

bool CsDelay(std::int32_t n)
{
    if (n < 1)
        return false;
    // A sleep in place of the busy loop: callers see the same delay and the CPU stays free.
    platform::Clock& clock = platform::CurrentClock();
    const auto until = clock.Now() + std::chrono::milliseconds(std::int64_t{n} * 10);
    while (clock.Now() < until && clock.SleepUntil(until)) {
    }
    return true;
}

} // namespace vek::comm
