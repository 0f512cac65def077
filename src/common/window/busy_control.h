// What the road, the engines and the windows take of the program's one busy-state object (the
// TVekApp of common/window/ui): nested busy periods, during which user input is swallowed; a
// suspension of them while a box or dialog asks the user; the wait cursor as the busy handlers;
// and the quit request the program acts on at its next idle moment.
#pragma once

namespace vek::common {

class BusyControl {
public:
    virtual ~BusyControl() = default;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    virtual void ClearBusy() = 0;
    virtual bool IsBusy() const = 0;
    // Parks the depth so input flows (a box or dialog is up); ResumeBusy restores it. They nest.
    virtual void SuspendBusy() = 0;
    virtual void ResumeBusy() = 0;
    // Makes the wait cursor the start and end handlers of busy periods.
    virtual void UseHourglass() = 0;
    // Set by whatever ends the program or a logon attempt for good; acted on at the main loop's
    // next idle moment, never in a nested wait. A logon attempt that fails withdraws its own.
    virtual void RequestQuit() = 0;
    virtual void WithdrawQuit() = 0;
    virtual bool QuitRequested() const = 0;

protected:
    BusyControl() = default;
    BusyControl(const BusyControl&) = default;
    BusyControl& operator=(const BusyControl&) = default;
};

// One busy period for the life of a scope.
class BusyPeriod {
public:
    explicit BusyPeriod(BusyControl& busy) : busy_(busy) { busy_.BeginBusy(); }
    ~BusyPeriod() { busy_.EndBusy(); }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

private:
    BusyControl& busy_;
};

// The busy-state object of the running program (the newest one alive), or null where none was
// made. Every box goes through the message service, which suspends it while the box is up.
BusyControl* ProgramBusy();

// Made by the busy-state object for its life; the one it replaced is current again after it.
class ProgramBusyRegistration {
public:
    explicit ProgramBusyRegistration(BusyControl& busy);
    ~ProgramBusyRegistration();
    ProgramBusyRegistration(const ProgramBusyRegistration&) = delete;
    ProgramBusyRegistration& operator=(const ProgramBusyRegistration&) = delete;

private:
    BusyControl* previous_;
};

// Suspends the program's busy state for the life of a scope: a box or dialog that asks the user
// while a request waits. Nothing when no busy-state object exists.
class BusySuspension {
public:
    BusySuspension();
    ~BusySuspension();
    BusySuspension(const BusySuspension&) = delete;
    BusySuspension& operator=(const BusySuspension&) = delete;

private:
    BusyControl* busy_;
};

} // namespace vek::common
