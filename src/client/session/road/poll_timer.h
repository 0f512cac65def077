// The connection object's poll timer: a repeating timer on the window thread. The program uses
// a QTimer (QtPollTimer); tests fire a manual one. Waiting itself goes through the platform
// clock, whose sleep keeps window events (and so this timer) running.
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

} // namespace vek::session
