// The running program's busy-state object and the suspension of it around a box.
#include "common/window/busy_control.h"

namespace vek::common {

namespace {

BusyControl*& Current()
{
    static BusyControl* current = nullptr;
    return current;
}

} // namespace

BusyControl* ProgramBusy()
{
    return Current();
}

ProgramBusyRegistration::ProgramBusyRegistration(BusyControl& busy) : previous_(Current())
{
    Current() = &busy;
}

ProgramBusyRegistration::~ProgramBusyRegistration()
{
    Current() = previous_;
}

BusySuspension::BusySuspension() : busy_(ProgramBusy())
{
    if (busy_ != nullptr)
        busy_->SuspendBusy();
}

BusySuspension::~BusySuspension()
{
    if (busy_ != nullptr)
        busy_->ResumeBusy();
}

} // namespace vek::common
