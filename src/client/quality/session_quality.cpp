// The password-quality window over the running session; see session_quality.h.
#include "client/quality/session_quality.h"

#include "client/session/logon/logon_identity.h"

namespace vek::quality {

// The lambdas hold `session` and `runningSession` by reference, so both must outlive the returned
// environment and every window built from it.
PwdQualityEnvironment SessionQualityEnvironment(session::TVekSession& session,
                                                session::TIni& runningSession,
                                                common::MessageService& messages)
{
    return PwdQualityEnvironment{
        messages, [&session](std::string_view node) { return RequestPwdQuality(session, node); },
        [&runningSession](std::string_view mask) { runningSession.SetPasswordMask(mask); }};
}

bool LogonListsGE(const session::TVekSession& session)
{
    // Without a logon identity the answer is false, and the NotCurrent row is hidden.
    const auto identity = session.LogonIdentity();
    return identity && identity->HasFeature("GE");
}

} // namespace vek::quality
