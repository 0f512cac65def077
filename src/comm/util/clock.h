// Time for the library on the platform clock: the milliseconds of its monotonic time, the
// centisecond clock, the step deadline and the delay. Tests put a manual clock in place
// (platform::SetClockForTesting) to advance time without waiting.
#pragma once

#include "platform/process/clock.h"

#include <cstdint>

namespace vek::comm {

using platform::LocalStamp;

// The current clock's monotonic time in whole milliseconds.
std::int64_t MonotonicMs();

// Hundredths of a second since local midnight, 0 to 8,639,999.
std::int32_t CentisecondsSinceMidnight(const LocalStamp& t);

// The longest step time (248 days), which stands for "no time-out".
inline constexpr std::int64_t kUnlimitedCs = 2147483647;

// The step timer. Measured on the monotonic clock, so a change of the wall clock or of daylight
// saving time neither fires nor hides a time-out; it expires only when strictly more than its
// duration has passed. An unlimited timer never reads the clock.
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
