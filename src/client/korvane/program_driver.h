// What drives korvane in place of its user: a driver answers every box, logon prompt and logon
// dialog and drives the wizard's window. The end-to-end tests' scripted runner is the one driver;
// the shipped program runs without one.
#pragma once

#include "client/session/logon/vek_session.h"
#include "client/session/road/logon_prompts.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"

#include <memory>

class QWidget;

namespace vek::session {
class TConnectLogic;
}

namespace vek::korvane {

class ProgramDriver {
public:
    virtual ~ProgramDriver() = default;

    // The program's message service; `boxes` are the program's own, which a driver shows and
    // answers as the user would.
    virtual common::MessageService& Messages(common::MessageService& boxes) = 0;
    // The connection object's prompts; `dialogs` are the program's own, which a driver may show
    // and answer as the user would.
    virtual session::LogonPrompts& Prompts(session::LogonPrompts& dialogs) = 0;
    // The logon dialog, which makes the session's data folder current as the real one does.
    virtual std::unique_ptr<session::LogonDialog>
    MakeLogonDialog(session::TConnectLogic& logic) = 0;
    // The wizard's busy state as the wizard is to use it: the driver watches it to know when a
    // page's requests have all ended.
    virtual common::BusyControl& WatchBusy(common::BusyControl& wizardBusy) = 0;
    // Runs the window's steps from the main loop, then closes the window.
    virtual void Drive(QWidget& window) = 0;
};

} // namespace vek::korvane
