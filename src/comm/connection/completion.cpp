// The completion poll behind VC_Complete, the step time-outs, and the heartbeat.
#include "comm/connection/operations.h"
#include "comm/error_codes.h"
#include "comm/state_machine/driver.h"
#include "comm/util/cat.h"

namespace vek::comm {
namespace {

constexpr const char* kTimeoutText =
    "Timeout, increase your timeout value or contact your technical support.";

enum class Word { Conn, Write, None };

struct TimeoutCase {
    State state;
    int ecode;
    int detail;
    Word word;
};

// Send time-outs are 17, receive time-outs 18; the detail names the step.
constexpr TimeoutCase kTimeouts[] = {
    {ts_conn_s, code::LE_SendTimeout, code::VCERR_CONN_TIMEOUT, Word::Conn},
    {ts_conn_r, code::LE_RcvTimeout, code::VCERR_CONN_TIMEOUT, Word::Conn},
    {ts_vusr_s, code::LE_SendTimeout, code::VCERR_VUSR_TIMEOUT, Word::Conn},
    {ts_vusr_r, code::LE_RcvTimeout, code::VCERR_VUSR_TIMEOUT, Word::Conn},
    {ts_osvr_s, code::LE_SendTimeout, code::VCERR_OSVR_TIMEOUT, Word::Conn},
    {ts_csvr_s, code::LE_SendTimeout, code::VCERR_CSVR_TIMEOUT, Word::Conn},
    {ts_csvr_r, code::LE_RcvTimeout, code::VCERR_CSVR_TIMEOUT, Word::Conn},
    {ts_hb_r, code::LE_RcvTimeout, code::VCERR_HBEAT_TIMEOUT, Word::Conn},
    {ts_np_s, code::LE_SendTimeout, code::VCERR_NEWPROCESS_TIMEOUT, Word::Conn},
    {ts_np_s2, code::LE_SendTimeout, code::VCERR_NEWPROCESS_TIMEOUT, Word::Conn},
    {ts_np_r, code::LE_RcvTimeout, code::VCERR_NEWPROCESS_TIMEOUT, Word::Conn},
    {ts_np_r2, code::LE_RcvTimeout, code::VCERR_NEWPROCESS_TIMEOUT, Word::Conn},
    // The server list times out like any other control step.
    {ts_sl_s, code::LE_SendTimeout, 0, Word::Conn},
    {ts_sl_r, code::LE_RcvTimeout, 0, Word::Conn},
    {ts_snd, code::LE_SendTimeout, 0, Word::Write},
    {ts_sack, code::LE_SendTimeout, code::VCERR_SEND_ACK_TIMEOUT, Word::Write},
    {ts_rack, code::LE_RcvTimeout, code::VCERR_WAIT_ACK_TIMEOUT, Word::Write},
    {ts_rcv, code::LE_RcvTimeout, 0, Word::Write},
    {ts_sdown, code::LE_SendTimeout, 0, Word::Write},
};

// Records the time-out of the current state without raising anything.
void RecordTimeout(TcpPort& p)
{
    const std::string_view state = StateName(p.state);
    for (const TimeoutCase& c : kTimeouts) {
        if (c.state != p.state)
            continue;
        if (c.word == Word::Conn)
            p.connStatus = ConnStatus::TimedOut;
        else if (c.word == Word::Write)
            p.writeStatus = WriteStatus::TimedOut;
        if (c.state == ts_hb_r) {
            SetError(p, 0, c.ecode, c.detail, "Heartbeat Timeout,contact your technical support.");
            Trace(p, 1,
                  Cat("Error=", c.ecode, " HeartBeat TimeOut Error Detail=", c.detail,
                      " Current State=", state));
        } else if (c.state == ts_sdown) {
            SetError(p, 0, c.ecode, c.detail, kTimeoutText);
            Trace(p, 1, Cat("Error=", c.ecode, " Shutdown TimeOut Current State=", state));
        } else {
            SetError(p, 0, c.ecode, c.detail, kTimeoutText);
            Trace(p, 1,
                  Cat("Error=", c.ecode, " Timeout Error Detail=", c.detail,
                      " Current State=", state));
        }
        return;
    }
    SetError(p, 0, code::LE_Call_failed, code::VCERR_INTERNAL,
             Cat("Error=", code::LE_Call_failed, " ErrorDetail=", code::VCERR_INTERNAL,
                 " Error in set_timeout_error Current State=", state));
}

bool IsFinal(State s)
{
    return s == ts_conn_c || s == ts_vusr_c || s == ts_ready || s == ts_error || s == ts_done;
}

} // namespace

void SetTimeoutError(TcpPort& p)
{
    RecordTimeout(p);
    TcpCheck(p, ev_error);
}

bool TcpComplete(TcpPort& p)
{
    // The state names are looked up only when there is a trace to write them to.
    const bool tracing = !p.traceFile.empty();
    if (tracing)
        Trace(p, 1, Cat("TcpComplete state pre-check=", StateName(p.state)));
    if (!TcpCheck(p, ev_check)) {
        Trace(p, 1, "TcpCheck Failure");
        return false;
    }
    if (tracing)
        Trace(p, 1, Cat("TcpComplete state post-check=", StateName(p.state)));
    if (IsFinal(p.state)) {
        if (p.ecode != 0) {
            p.tracePrefix = "TcpComplete:";
            if (!p.errorMessage.empty())
                Trace(p, 1, Cat(p.tracePrefix, "Error_text=", p.errorMessage));
            p.tracePrefix.clear();
        }
        return true;
    }
    if (p.timer.Check()) {
        if (p.opening) {
            // The stream never opened: the opening says why, with the codes a refused or
            // unanswered connect has always had.
            p.opening->Expire(p);
            p.opening.reset();
            p.connStatus = ConnStatus::StartingOrFailed;
            TcpCheck(p, ev_error);
        } else {
            SetTimeoutError(p);
        }
        Trace(p, 1, Cat(p.tracePrefix, p.errorMessage));
        return true;
    }
    return false;
}

bool TcpHeartBeat(TcpPort& p)
{
    p.connStatus = ConnStatus::StartingOrFailed;
    ResetTimer(p);
    if (p.state != ts_ready)
        return false;
    // Running before the event is raised: a reply that is already waiting ends the exchange
    // inside this call, and must not be reported as running afterwards.
    p.connStatus = ConnStatus::Running;
    if (!TcpCheck(p, ev_hbeat)) {
        p.connStatus = ConnStatus::StartingOrFailed;
        return false;
    }
    return true;
}

bool SendHeartBeat(TcpPort& p)
{
    p.packetLen =
        static_cast<int>(BuildHeartBeat(p.sendBuf, static_cast<std::uint32_t>(++p.msgSeq)));
    p.toSendP = p.packetLen;
    for (;;) {
        if (!TcpSend(p))
            return false;
        if (p.toSendP <= 0)
            return true;
        // The time-out is only recorded here: the action's failure raises the one ev_error.
        if (p.timer.Check()) {
            RecordTimeout(p);
            return false;
        }
        CsDelay(5);
    }
}

} // namespace vek::comm
