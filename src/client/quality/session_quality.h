// The password-quality window's ties to the running session: its requests go through the
// session, and Update stores the mask in the running session's own settings, which the wizard
// and the change-password dialog generate passwords from. The program-wide settings object is
// not used for it: another dialog may have moved that one to another session.
#pragma once

#include "client/quality/pwd_quality.h"
#include "client/session/logon/vek_session.h"
#include "client/session/settings/ini.h"

namespace vek::quality {

PwdQualityEnvironment SessionQualityEnvironment(session::TVekSession& session,
                                                session::TIni& runningSession,
                                                common::MessageService& messages);

// Whether the session's logon reply lists the "GE" feature, which the window's rows follow.
bool LogonListsGE(const session::TVekSession& session);

} // namespace vek::quality
