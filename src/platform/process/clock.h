// The clock every layer reads: monotonic time for deadlines and waits, the local wall clock for
// stamps, and a way to wait. Code takes it as a `Clock&` (or, behind the library's C functions,
// as CurrentClock()), so tests put a manual clock in its place and advance time instead of
// sleeping.
#pragma once

#include <chrono>

namespace vek::platform {

// A moment of the local wall clock.
struct LocalStamp {
    int year = 1970, month = 1, day = 1;
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // Monotonic: setting the wall clock or a change of daylight saving time does not move it.
    virtual TimePoint Now() const = 0;
    virtual LocalStamp Local() const = 0;
    // Waits until Now() reaches `until`, or less long: callers that need the whole wait check
    // Now() and wait again. False when no more waiting is possible (the program is ending);
    // callers then give the wait up.
    virtual bool SleepUntil(TimePoint until) = 0;
    // Ends the innermost SleepUntil that is running early, because what it waits for has
    // happened; its caller then looks again at once instead of at the end of the sleep. A
    // clock whose sleeps cannot be woken ignores it.
    virtual void Wake() {}
};

// The system's clocks: CLOCK_MONOTONIC, the local time zone, and a plain sleep of the thread.
Clock& SystemClock();

// The clock of code that cannot be handed one: the system clock unless a test put another in
// place.
Clock& CurrentClock();
// Puts `clock` in place of the system clock (nullptr: the system clock again).
void SetClockForTesting(Clock* clock);

} // namespace vek::platform
