// Time for the library: a monotonic clock for step deadlines, local time for trace stamps and
// the centisecond clock, and the delay. Tests replace the clock to advance time without waiting.
#pragma once

#include <cstdint>

namespace vek::comm {

struct LocalStamp {
    int year = 1970, month = 1, day = 1;
    int weekday = 4; // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t MonotonicMs() const = 0;
    virtual LocalStamp Local() const = 0;
    virtual void SleepMs(std::int64_t ms) = 0;
};

Clock& CurrentClock();
// Replaces the clock (nullptr: the system clock again).
void SetClockForTesting(Clock* clock);

// Hundredths of a second since local midnight, 0 to 8,639,999.
std::int32_t CentisecondsSinceMidnight(const LocalStamp& t);

// The step timer. Measured on the monotonic clock, so a change of the wall clock or of daylight
// saving time neither fires nor hides a time-out; it expires only when strictly more than its
// duration has passed.
struct Deadline {
    std::int64_t start = 0; // centiseconds on the monotonic clock when armed
    std::int64_t now = 0;   // the clock at the last check
    bool expired = false;
    std::int64_t duration = 0; // centiseconds

    void Arm(std::int64_t centiseconds);
    bool Check();
};

// Waits n hundredths of a second; false at once when n < 1.
bool CsDelay(std::int32_t n);

} // namespace vek::comm
