// The poll timer and the waits of the running program: a QTimer, and a nested event loop that
// runs for the time asked (so the busy-state object tells it from the main loop's idle time).
#pragma once

#include "client/session/event_source.h"

#include <QTimer>

namespace vek::session {

class QtPollTimer final : public PollTimer {
public:
    QtPollTimer();
    void Start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void Stop() override;
    bool Active() const override;

private:
    QTimer timer_;
    std::function<void()> tick_;
};

class QtEventWaiter final : public EventWaiter {
public:
    void Wait(std::chrono::milliseconds span) override;
};

} // namespace vek::session
