// A clock for tests: time stands still until the test advances it, and a sleep moves it to the
// sleep's end at once, so code that waits runs without waiting.
#pragma once

#include "platform/process/clock.h"

#include <functional>

namespace vek::test {

class ManualClock final : public platform::Clock {
public:
    TimePoint Now() const override { return now_; }
    platform::LocalStamp Local() const override { return local; }
    bool SleepUntil(TimePoint until) override
    {
        ++sleeps;
        if (duringSleep)
            duringSleep(until);
        else if (now_ < until)
            now_ = until;
        return !ending;
    }

    void Advance(Duration d) { now_ += d; }

    platform::LocalStamp local{2024, 3, 14, 4, 9, 5, 7, 43};
    int sleeps = 0; // calls of SleepUntil
    // Runs in place of a sleep's jump to its end: it may advance time by less (an early
    // wake-up) and do what happens meanwhile.
    std::function<void(TimePoint until)> duringSleep;
    // As a clock whose program is ending: every sleep says no more waiting is possible.
    bool ending = false;

private:
    TimePoint now_{std::chrono::seconds(1000)};
};

} // namespace vek::test
