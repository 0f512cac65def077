// A short wait that keeps the windows responsive, as the print callbacks use between pages.
#pragma once

#include <chrono>

namespace vek::common {

// One unit of a delay lasts 0.864 ms: the delays were written against a clock that counts a
// second as 0.00001 of a day, and the callers' values keep that length.
inline constexpr std::chrono::microseconds kDelayUnit{864};

constexpr std::chrono::microseconds DelayDuration(int n)
{
    return n > 0 ? kDelayUnit * n : std::chrono::microseconds{0};
}

// Waits DelayDuration(n) on the monotonic clock, so setting the wall clock back or forward does
// not change it, while window events, timers and host completions keep running (any of them
// may run inside). Pending events run at least once, also for n <= 0. The wait sleeps in a
// nested event loop rather than spinning, so it uses no processor time while nothing happens.
void Delay(int n);

} // namespace vek::common
