// The system clock; see clock.h.
#include "platform/process/clock.h"

#include <ctime>
#include <new>
#include <thread>

namespace vek::platform {
namespace {

class RealClock final : public Clock {
public:
    static_assert(std::chrono::steady_clock::is_steady,
                  "waits must not follow changes of the wall clock");

    TimePoint Now() const override { return std::chrono::steady_clock::now(); }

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

    bool SleepUntil(TimePoint until) override
    {
        std::this_thread::sleep_until(until);
        return true;
    }
};

// Constant-initialised, so the clock is usable from other objects' constructors while the
// library is being loaded, before this file's dynamic initialisation has run.
Clock* current = nullptr;

} // namespace

Clock& SystemClock()
{
    // Never destroyed: a shared library's objects (the gateway library's settings write-back)
    // still read the clock while the process ends, after the program's statics are gone.
    alignas(RealClock) static unsigned char storage[sizeof(RealClock)];
    static RealClock* const clock = ::new (static_cast<void*>(storage)) RealClock;
    return *clock;
}

Clock& CurrentClock()
{
    return current ? *current : SystemClock();
}

void SetClockForTesting(Clock* clock)
{
    current = clock;
}

} // namespace vek::platform
