// The two questions the connection object asks when another node refuses a request: a new
// password for an expired one, and the password of a node that wants a logon. Each call is one
// showing of the dialog with its boxes cleared; an empty result means Cancel. The windows
// implement it with the change-password and remote-logon dialogs.
#pragma once

#include "platform/secrets/secret_string.h"

#include <optional>
#include <string_view>

namespace vek::session {

class LogonPrompts {
public:
    virtual ~LogonPrompts() = default;
    // The confirmed new password, or nothing when the user cancelled.
    virtual std::optional<platform::SecretString> AskNewPassword(std::string_view caption) = 0;
    // The password typed for `node`, shown with the session's logon name; nothing on Cancel.
    virtual std::optional<platform::SecretString> AskNodePassword(std::string_view caption,
                                                                  std::string_view node,
                                                                  std::string_view logonName) = 0;
    // The prompting for one reply is over: the dialogs may go.
    virtual void EndPrompting() {}
};

} // namespace vek::session
