// The poll timer of the running program, a QTimer.
#pragma once

#include "client/session/road/poll_timer.h"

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

} // namespace vek::session
