// A short wait that keeps the windows responsive, as the print callbacks use between pages.
#pragma once

#include "platform/process/clock.h"

#include <chrono>

namespace vek::common {

// One unit of a delay lasts 0.864 ms: the delays were written against a clock that counts a
// second as 0.00001 of a day, and the callers' values keep that length.
inline constexpr std::chrono::microseconds kDelayUnit{864};

constexpr std::chrono::microseconds DelayDuration(int n)
{
    return n > 0 ? kDelayUnit * n : std::chrono::microseconds{0};
}

// The system's monotonic clock with a sleep that runs a nested event loop, so window events,
// timers and host completions keep running (any of them may run inside) and no processor time
// is used while nothing happens. Without an application it sleeps the thread. A sleep says no
// more waiting is possible once the application is ending, as its loops no longer run then.
platform::Clock& EventLoopClock();

// Waits DelayDuration(n) on `clock`: pending events run at least once (also for n <= 0), then
// the clock sleeps until the time has passed. On the monotonic clock, setting the wall clock
// back or forward does not change the wait.
void Delay(int n, platform::Clock& clock = EventLoopClock());

} // namespace vek::common
