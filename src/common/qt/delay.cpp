// The event-processing delay on the monotonic clock.
#include "common/qt/delay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

namespace vek::common {

void Delay(int n)
{
    using Clock = std::chrono::steady_clock;
    static_assert(Clock::is_steady, "the delay must not follow changes of the wall clock");
    const auto until = Clock::now() + DelayDuration(n);

    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_until(until); // no event loop to keep running
        return;
    }
    QCoreApplication::processEvents();
    for (auto now = Clock::now(); now < until; now = Clock::now()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(left);
        if (loop.exec() != 0) {
            return; // the application is ending: its loops no longer run
        }
    }
}

} // namespace vek::common
