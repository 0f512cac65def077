// The event-processing delay and the clock whose sleep runs the event loop.
#include "common/bridge/delay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <utility>

namespace vek::common {
namespace {

class QtEventLoopClock final : public platform::Clock {
public:
    TimePoint Now() const override { return platform::SystemClock().Now(); }
    platform::LocalStamp Local() const override { return platform::SystemClock().Local(); }

    bool SleepUntil(TimePoint until) override
    {
        if (QCoreApplication::instance() == nullptr)
            return platform::SystemClock().SleepUntil(until); // no event loop to keep running
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Now());
        if (left.count() <= 0)
            return true;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(left);
        QEventLoop* const outer = std::exchange(innermost_, &loop);
        const int rc = loop.exec();
        innermost_ = outer;
        return rc == 0;
    }

    void Wake() override
    {
        if (innermost_ != nullptr)
            innermost_->quit();
    }

private:
    // The loop of the innermost sleep; the sleeps nest as the events they run wait themselves.
    QEventLoop* innermost_ = nullptr;
};

} // namespace

platform::Clock& EventLoopClock()
{
    static QtEventLoopClock clock;
    return clock;
}

void Delay(int n, platform::Clock& clock)
{
    const auto until = clock.Now() + DelayDuration(n);
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
    while (clock.Now() < until)
        if (!clock.SleepUntil(until))
            return; // the application is ending: give the wait up
}

} // namespace vek::common
