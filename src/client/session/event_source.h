// Time and waiting as the connection object sees them: a repeating poll timer on the window
// thread, and waits that keep window events running. The program uses the Qt ones below; tests
// drive a manual timer and count the waits instead of sleeping.
#pragma once

#include <chrono>
#include <functional>

namespace vek::session {

class PollTimer {
public:
    virtual ~PollTimer() = default;
    // (Re)starts ticking every `interval`; each tick calls `tick` on the window thread.
    virtual void Start(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool Active() const = 0;
};

class EventWaiter {
public:
    virtual ~EventWaiter() = default;
    // Lets window events, timers and other windows run for about `span` (at least once).
    virtual void Wait(std::chrono::milliseconds span) = 0;
};

} // namespace vek::session
