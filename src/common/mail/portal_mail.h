// A new mail opened in the desktop's mail program through the desktop portal's Email interface
// on the session bus: subject and body travel in a D-Bus message, never on a command line where
// other users of the computer could read them.
#pragma once

#include "common/window/message_service.h"

#include <string_view>

namespace vek::common {

// True when the session bus offers the desktop portal with its Email interface.
bool PortalMailAvailable();

// Asks the portal to open a new mail with the subject and body and no recipient. The mail error
// code (kMapiSuccess or kMapiFailure); a failure is shown as ShowMapiError shows it.
int PortalSendMail(MessageService& messages, std::string_view subject, std::string_view body);

} // namespace vek::common
