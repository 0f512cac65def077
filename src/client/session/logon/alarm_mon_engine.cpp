// The engine; see alarm_mon_engine.h.
#include "client/session/logon/alarm_mon_engine.h"

#include "client/session/road/host_request.h"
#include "client/session/road/system_list_reply.h"
#include "common/text/text_utils.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <chrono>

namespace vek::session {

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitStep = 20ms; // a pass of window events between looks at the road

} // namespace

TvekAlarmMonEngine::TvekAlarmMonEngine(const SessionServices& services, common::BusyControl& busy,
                                       LogonDialog* dialog)
    : app_(busy), quitBefore_(busy.QuitRequested())
{
    session_ = TVekSession::Create(services, app_, dialog);
    if (!session_) {
        app_.RequestQuit();
        return;
    }
    if (dialog == nullptr)
        return;
    WaitForLogon(services.clock);
    if (session_->Serv().GetState() == TVekServ::State::Ready)
        ListSystems(services.messages);
}

TvekAlarmMonEngine::~TvekAlarmMonEngine()
{
    session_.reset();
    if (!quitBefore_)
        app_.WithdrawQuit();
}

void TvekAlarmMonEngine::WaitForLogon(platform::Clock& clock)
{
    // Everything of the logon runs in the connection's timer events during these waits. The
    // session says when its road has ended, also on the paths that leave the connection in a
    // failed state, so the wait cannot outlive the logon.
    while (!app_.QuitRequested() && !session_->LogonEnded()) {
        if (!clock.SleepUntil(clock.Now() + kWaitStep))
            return; // the program is ending
    }
}

void TvekAlarmMonEngine::ListSystems(common::MessageService& messages)
{
    app_.BeginBusy();
    if (!session_->LogonMessage().empty()) {
        messages.Show(kLogonErrorCaption, session_->LogonMessage(), common::MessageIcon::Error,
                      common::MessageButtons::Ok);
    } else if (session_->LoggedOn()) {
        if (auto names = RequestSystemNames(*session_)) {
            systemNames_ = std::move(*names);
            for (std::string& name : systemNames_)
                name = platform::UpperCase(platform::Trim(name));
        }
    }
    app_.ClearBusy();
}

} // namespace vek::session
