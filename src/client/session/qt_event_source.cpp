// Qt poll timer and event-running waits; see qt_event_source.h.
#include "client/session/qt_event_source.h"

#include "common/qt/delay.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace vek::session {

QtPollTimer::QtPollTimer()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (tick_)
            tick_();
    });
}

void QtPollTimer::Start(std::chrono::milliseconds interval, std::function<void()> tick)
{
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

void QtEventWaiter::Wait(std::chrono::milliseconds span)
{
    // Delay counts in units of 0.864 ms; round up so the wait is never shorter than asked.
    const auto units = (std::chrono::duration_cast<std::chrono::microseconds>(span).count() +
                        common::kDelayUnit.count() - 1) /
                       common::kDelayUnit.count();
    common::Delay(static_cast<int>(units));
}

} // namespace vek::session
