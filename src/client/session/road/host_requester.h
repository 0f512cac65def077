// What the generic request functions need of a session: its connection object, its busy state,
// its message boxes and its home node. The session object implements it, so the request
// functions do not depend on the logon.
#pragma once

#include "client/session/road/vek_serv.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"

#include <string>

namespace vek::session {

class HostRequester {
public:
    virtual TVekServ& Serv() = 0;
    virtual common::BusyControl& Busy() = 0;
    virtual common::MessageService& Messages() = 0;
    // The node a request without a node name goes to.
    virtual const std::string& HomeNode() const = 0;

protected:
    ~HostRequester() = default;
};

} // namespace vek::session
