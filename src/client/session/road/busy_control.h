// What the connection and the request functions need of the program's busy-state object: busy
// periods (input swallowed while one runs), suspended around dialogs and boxes, and the wait
// cursor as the busy handlers. The windows bind it to TVekApp; logic tests to TBusyState.
#pragma once

#include "common/window/busy_state.h"

namespace vek::session {

class BusyControl {
public:
    virtual ~BusyControl() = default;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void ClearBusy() = 0;
    virtual void SuspendBusy() = 0;
    virtual void ResumeBusy() = 0;
    // Makes the wait cursor the start and end handlers of busy periods.
    virtual void UseHourglass() = 0;
    // The quit request: set by whatever ends a logon attempt for good (a cancelled dialog, a
    // failed connect); the program acts on it at its next idle moment, never in a nested wait.
    virtual void RequestQuit() = 0;
    virtual bool QuitRequested() const = 0;
};

// Over the Qt-free busy state; the cursor handlers are whatever the caller set on it.
class BusyStateControl final : public BusyControl {
public:
    explicit BusyStateControl(common::TBusyState& state) : state_(state) {}
    void BeginBusy() override { state_.BeginBusy(); }
    void EndBusy() override { state_.EndBusy(); }
    void ClearBusy() override { state_.ClearBusy(); }
    void SuspendBusy() override { state_.SuspendBusy(); }
    void ResumeBusy() override { state_.ResumeBusy(); }
    void UseHourglass() override { ++hourglassInstalls; }
    void RequestQuit() override { quitRequest = true; }
    bool QuitRequested() const override { return quitRequest; }

    int hourglassInstalls = 0;
    bool quitRequest = false;

private:
    common::TBusyState& state_;
};

} // namespace vek::session
