// The engine: the one program-wide object through which korvane's windows reach the session and
// the busy-state object. Made with the logon dialog it performs the whole logon and returns
// only when the logon road has ended, one way or the other.
#pragma once

#include "client/session/logon/vek_session.h"
#include "common/window/busy_control.h"

#include <memory>
#include <string>
#include <vector>

namespace vek::session {

class TvekAlarmMonEngine {
public:
    // With a dialog: logs on (the session shows the dialog) and waits until the logon road has
    // ended; after a logon, asks the home node for its list of systems. Without one: an idle
    // session. `busy` is the busy-state object of this attempt; a quit request made during
    // this attempt ends the attempt and goes with it.
    TvekAlarmMonEngine(const SessionServices& services, common::BusyControl& busy,
                       LogonDialog* dialog);
    // Frees the session (which logs off when logged on and closes the connection) and withdraws
    // the attempt's quit request, so a failed attempt leaves the next one to the user.
    ~TvekAlarmMonEngine();
    TvekAlarmMonEngine(const TvekAlarmMonEngine&) = delete;
    TvekAlarmMonEngine& operator=(const TvekAlarmMonEngine&) = delete;

    // Null when the connection object could not be made (the program then ends).
    TVekSession* Session() { return session_.get(); }
    // Wipes what the session holds of passwords, for the end of a program that keeps the
    // engine (and its logon) to the end of the process.
    void WipeSecrets()
    {
        if (session_)
            session_->WipeSecrets();
    }
    common::BusyControl& App() { return app_; }
    // The systems the host named at logon (trimmed, upper-cased).
    const std::vector<std::string>& SystemNames() const { return systemNames_; }

    static constexpr std::string_view kLogonErrorCaption = "Logon Error";

private:
    void WaitForLogon(platform::Clock& clock);
    void ListSystems(common::MessageService& messages);

    common::BusyControl& app_;
    bool quitBefore_; // a quit request the program had before the attempt stays
    std::unique_ptr<TVekSession> session_;
    std::vector<std::string> systemNames_;
};

// The engine of the running program, or none.
inline std::unique_ptr<TvekAlarmMonEngine> AlarmMonEngine;

} // namespace vek::session
