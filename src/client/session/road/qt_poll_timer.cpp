// The Qt poll timer; see qt_poll_timer.h.
#include "client/session/road/qt_poll_timer.h"

namespace vek::session {

QtPollTimer::QtPollTimer()
{
    // Connected once here, so each `Start` only swaps `tick_` and never adds a second slot.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // `tick_` is empty until the first `Start`, so an early timeout does nothing.
        if (tick_)
            tick_();
    });
}

void QtPollTimer::Start(std::chrono::milliseconds interval, std::function<void()> tick)
{
    // Replaces any earlier callback; `start` also restarts an active timer with the new interval.
    tick_ = std::move(tick);
    timer_.start(interval);
}

void QtPollTimer::Stop()
{
    timer_.stop();
}

bool QtPollTimer::Active() const
{
    return timer_.isActive();
}

} // namespace vek::session
