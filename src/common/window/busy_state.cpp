// Busy-period nesting and its handlers.
#include "common/window/busy_state.h"

#include <utility>

namespace vek::common {

TBusyState::TBusyState(Handler pumpEvents) : pump_(std::move(pumpEvents)) {}

void TBusyState::SetBusyHandlers(Handler busyStart, Handler busyEnd)
{
    busyStart_ = std::move(busyStart);
    busyEnd_ = std::move(busyEnd);
}

void TBusyState::BeginBusy()
{
    if (!suspended_ && counter_ == 0) {
        DoBusyStart();
    }
    ++counter_; // also while suspended, so the depth stays balanced with EndBusy
}

void TBusyState::EndBusy()
{
    if (--counter_ <= 0) {
        counter_ = 0;
        DoBusyEnd();
    }
}

void TBusyState::ClearBusy()
{
    counter_ = 0;
    DoBusyEnd();
}

void TBusyState::SuspendBusy()
{
    suspended_ = true;
    savedCounter_ = counter_;
    counter_ = 0;
    DoBusyEnd();
}

void TBusyState::ResumeBusy()
{
    suspended_ = false;
    counter_ = savedCounter_;
    if (counter_ > 0) {
        DoBusyStart();
    }
}

void TBusyState::DoBusyStart()
{
    // Copies, so a handler may replace the handlers while it runs.
    if (const Handler start = busyStart_) {
        start();
    }
    if (const Handler pump = pump_) {
        pump();
    }
}

void TBusyState::DoBusyEnd()
{
    if (const Handler end = busyEnd_) {
        end();
    }
}

} // namespace vek::common
