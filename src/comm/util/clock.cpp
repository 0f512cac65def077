// The library's deadline and delay on the platform clock.
#include "comm/util/clock.h"

#include <ctime>

namespace vek::comm {
namespace {

// The step timer's clock in centiseconds. The system's coarse monotonic clock (the same clock,
// read at its tick of a few milliseconds) is far finer than a centisecond step time and costs a
// fraction of a full reading, which every idle poll pays; a test's clock is read as it is.
std::int64_t DeadlineCs()
{
    if (&platform::CurrentClock() == &platform::SystemClock()) {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        return static_cast<std::int64_t>(t.tv_sec) * 100 + t.tv_nsec / 10'000'000;
    }
    return MonotonicMs() / 10;
}

} // namespace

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
    duration = centiseconds;
    expired = false;
    // Each completed step arms the unlimited timer: that needs no reading of the clock.
    if (duration >= kUnlimitedCs)
        return;
    start = DeadlineCs();
    now = start;
}

bool Deadline::Check()
{
    if (duration >= kUnlimitedCs)
        return expired = false;
    now = DeadlineCs();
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
