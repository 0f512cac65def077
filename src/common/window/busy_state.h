// The nesting count of busy periods, with suspend and resume around dialogs shown mid-period,
// and the two handlers that show and hide the busy cursor.
#pragma once

#include <functional>

namespace vek::common {

class TBusyState {
public:
    using Handler = std::function<void()>;

    // `pumpEvents` lets pending window events run once; it is called after the start handler
    // so that the cursor change shows. Every call that starts a busy period can therefore
    // re-enter the caller.
    explicit TBusyState(Handler pumpEvents = {});

    void SetBusyHandlers(Handler busyStart, Handler busyEnd);

    void BeginBusy();   // the start handler runs when the first level begins (unless suspended)
    void EndBusy();     // the end handler runs whenever the depth reaches 0, also from 0
    void ClearBusy();   // depth 0 and the end handler
    void SuspendBusy(); // parks the depth; input flows until ResumeBusy
    void ResumeBusy();  // restores the parked depth, the start handler runs when above 0
    bool IsBusy() const { return counter_ > 0; }

    int Depth() const { return counter_; }
    bool Suspended() const { return suspended_; }

private:
    void DoBusyStart();
    void DoBusyEnd();

    Handler pump_;
    Handler busyStart_;
    Handler busyEnd_;
    bool suspended_ = false;
    int counter_ = 0;
    int savedCounter_ = 0;
};

} // namespace vek::common
