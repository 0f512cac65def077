// The driver loop and the actions of the transfer state machine.
#include "comm/state_machine/driver.h"

#include "comm/connection/operations.h"
#include "comm/error_codes.h"
#include "comm/packet/receipts.h"
#include "comm/util/cat.h"

namespace vek::comm {
namespace {

// What an action asks of the driver.
struct Step {
    Event next = ev_null;
    enum { Go, Stop, Done } end = Go;
};

Step Raise(Event ev)
{
    return Step{ev, Step::Go};
}
constexpr Step kNothing{};

Event Outcome(Receipt r, Event success)
{
    switch (r) {
    case Receipt::Accepted:
        return success;
    case Receipt::Warning:
        return ev_warn;
    default:
        return ev_error;
    }
}

// Sends what is left of the current packet; once all is sent, raises `then`.
Step SendPending(TcpPort& p, Event then)
{
    if (p.toSendP > 0)
        return TcpSend(p) ? kNothing : Raise(ev_error);
    return Raise(then);
}

// Checks a whole reply packet with `check`, or takes what has arrived when none is whole yet.
// A reply that arrives during this poll is checked in this poll, so the step ends in the call
// that received it.
template <class Check>
Step TakeReply(TcpPort& p, Check check)
{
    PacketState s = RecvPkt(p);
    if (s == PacketState::Incomplete) {
        bool arrived = false;
        if (!TcpReceive(p, arrived))
            return Raise(ev_error);
        if (!arrived)
            return kNothing;
        s = RecvPkt(p);
    }
    switch (s) {
    case PacketState::Bad:
        return Raise(ev_error);
    case PacketState::Complete: {
        const Event ev = check(HeldPacket(p));
        ConsumePacket(p);
        return Raise(ev);
    }
    case PacketState::Incomplete:
        break;
    }
    return kNothing;
}

// The connect step: while the stream is still opening, moves the opening on; once it is open,
// builds the connect request (it carries this end's address) and starts sending it.
Step DoConnS(TcpPort& p)
{
    if (p.opening) {
        switch (p.opening->Advance(p)) {
        case PendingOpen::Progress::Pending:
            return kNothing;
        case PendingOpen::Progress::Failed:
            p.opening.reset();
            p.connStatus = ConnStatus::StartingOrFailed;
            return Raise(ev_error);
        case PendingOpen::Progress::Open:
            break;
        }
        p.opening.reset();
        BuildConnectRequest(p);
    }
    return SendPending(p, ev_conn_r);
}

Step DoBadState(TcpPort& p, State before, Event ev)
{
    SetError(p, 0, code::LE_Not_Allowed, code::VCERR_BAD_STATE,
             "Communication error,exit application and retry or contact technical support");
    Trace(p, 1,
          Cat("Error=", p.ecode, " ErrorDetail=", p.detail, " Invalid State.TS=", StateName(before),
              " EV=", EventName(ev)));
    p.info.Alive = 0;
    return Step{ev_null, Step::Stop};
}

Step DoRcv(TcpPort& p)
{
    switch (RecvPkt(p)) {
    case PacketState::Bad:
        return Raise(ev_error);
    case PacketState::Complete: {
        const Receipt r = AppendPacket(p, HeldPacket(p));
        ConsumePacket(p);
        return Raise(Outcome(r, p.lastHeader.moreFlag == 'N' ? ev_rcvm_c : ev_rcvp_c));
    }
    case PacketState::Incomplete:
        break;
    }
    bool arrived = false;
    if (!TcpReceive(p, arrived))
        return Raise(ev_error);
    return arrived ? Raise(ev_rcv) : kNothing;
}

Step DoRack(TcpPort& p)
{
    bool arrived = false;
    if (!TcpReceive(p, arrived))
        return Raise(ev_error);
    if (p.receivedP < static_cast<int>(kHeaderSize))
        return kNothing;
    // An error or warning reply in place of the acknowledgement carries a text: wait for all of it.
    const std::uint16_t service = ReadHeader(p.recvBuf).service;
    if (service == kSvcError || service == kSvcWarning) {
        const PacketState s = RecvPkt(p);
        if (s == PacketState::Bad)
            return Raise(ev_error);
        if (s == PacketState::Incomplete)
            return kNothing;
    }
    const bool whole = service == kSvcError || service == kSvcWarning;
    const Receipt r = CheckAck(
        p, whole ? HeldPacket(p) : std::span<const std::uint8_t>(p.recvBuf).first(kHeaderSize));
    if (r != Receipt::Accepted)
        ConsumePacket(p);
    return Raise(Outcome(r, ev_rack_c));
}

Step DoHbR(TcpPort& p)
{
    bool arrived = false;
    if (!TcpReceive(p, arrived))
        return Raise(ev_error);
    const PacketState s = RecvPkt(p);
    if (s == PacketState::Bad)
        return Raise(ev_error);
    if (s == PacketState::Incomplete)
        return kNothing;
    const auto packet = HeldPacket(p);
    const std::uint16_t service = ReadHeader(packet).service;
    Event ev = ev_error;
    if (service == kSvcHeartBeatReply) {
        p.connStatus = ConnStatus::Done;
        ResetTimerMax(p);
        ev = ev_done;
    } else if (service == kSvcError) {
        ParseErrorReply(p, packet);
    } else if (service == kSvcWarning) {
        ParseWarning(p, packet);
        ResetTimerMax(p);
        ev = ev_warn;
    } else {
        SetError(p, 0, code::LE_Frame, code::VCERR_INVALID_HB_RPY, code::kFrameErrorText);
        Trace(p, 1,
              Cat("Error=", p.ecode, " ErrorDetail=", p.detail,
                  " Invalid HeartBeat Reply. SV= ", service));
    }
    ConsumePacket(p);
    return Raise(ev);
}

Step DoRcvpC(TcpPort& p)
{
    const GwHeader& h = p.lastHeader;
    if (p.traceLevel >= 3)
        Trace(p, 0,
              Cat("TcpCheck:do_rcvp_c: b_received_m=", p.receivedM, " Hdr.msg_len=", h.msgLen,
                  " Msg_seq=", h.msgSeq, " Pkt_seq=", h.pktSeq, " SV=", h.service));
    Step step = kNothing;
    if (h.msgLen > p.receivedM) {
        p.ackSeq = h.pktSeq;
        BuildAck(p);
        step = Raise(ev_sack);
    }
    ResetTimer(p);
    return step;
}

Step DoRcvmC(TcpPort& p)
{
    if (p.openStatus == OpenStatus::Running && p.writeStatus == WriteStatus::Running)
        return Raise(ev_error);
    if (p.openStatus == OpenStatus::Running)
        p.openStatus = OpenStatus::Opened;
    if (p.writeStatus == WriteStatus::Running)
        p.writeStatus = WriteStatus::ReplyComplete;
    if (p.connStatus == ConnStatus::Running)
        p.connStatus = ConnStatus::Done;
    ResetTimerMax(p);
    return kNothing;
}

Step DoError(TcpPort& p)
{
    p.info.Alive = 0;
    if (p.openStatus == OpenStatus::Running)
        p.openStatus = OpenStatus::Failed;
    // Every way into the failed state must leave a code, or the poll would report success.
    if (p.ecode == 0)
        SetError(p, 0, code::LE_Call_failed, code::VCERR_INTERNAL,
                 "DAVUVAV.DLL internal error, contact VEK technical support.");
    return kNothing;
}

// `started` is the event the caller's call raised: ev_write for VC_Write, ev_check for a poll.
Step RunAction(TcpPort& p, Action action, State before, Event ev, Event started)
{
    switch (action) {
    case do_bad_state:
        return DoBadState(p, before, ev);
    case do_conn_s:
        return DoConnS(p);
    case do_conn_sc:
        return Raise(ev_conn_r);
    case do_conn_r:
        return TakeReply(p,
                         [&p](auto pkt) { return Outcome(ParseConnectReply(p, pkt), ev_conn_c); });
    case do_vusr_s:
        return SendPending(p, ev_vusr_r);
    case do_vusr_sc:
        return Raise(ev_vusr_r);
    case do_vusr_r:
        return TakeReply(p,
                         [&p](auto pkt) { return Outcome(ParseVerifyReply(p, pkt), ev_vusr_c); });
    case do_sl_s:
        return SendPending(p, ev_sl_r);
    case do_sl_sc:
        return Raise(ev_sl_r);
    case do_sl_r:
        return TakeReply(p, [&p](auto pkt) {
            bool more = false;
            const Receipt r = ParseServerListReply(p, pkt, more);
            return Outcome(r, more ? ev_sl_m : ev_sl_c);
        });
    case do_sl_c:
    case do_np_c:
        ResetTimerMax(p);
        return kNothing;
    case do_sl_m:
        return TcpServerListSend(p, p.serverList ? p.serverList->Held() + 1 : 1, 256)
                   ? kNothing
                   : Raise(ev_error);
    case do_write:
        ++p.msgSeq;
        BuildDataPacket(p);
        return Raise(ev_snd);
    case do_snd:
        if (p.traceLevel >= 3)
            Trace(p, 0, Cat("TcpCheck:do_snd:b_to_send_p=", p.toSendP, ",b_to_send_m=", p.toSendM));
        // A packet that has gone out whole moves on at once, to look for its acknowledgement
        // or the reply: a caller polling on a timer must not sleep a period per packet first.
        if (p.toSendP != 0 && !TcpSend(p))
            return Raise(ev_error);
        if (p.toSendP != 0)
            return kNothing;
        return Raise(p.toSendM != 0 ? ev_sndp_c : ev_sndm_c);
    // A write only sends: looking for the answer is the polls' work. The caller polls straight
    // after it anyway, and a look in both calls cost one more receive per message.
    case do_sndp_c:
        return started == ev_write ? kNothing : Raise(ev_rack);
    case do_sndm_c:
        WipeSentMessage(p); // out whole: nothing of it is sent again
        return started == ev_write ? kNothing : Raise(ev_rcv);
    case do_sack_c:
    case do_osvr_sc:
        return Raise(ev_rcv);
    case do_rack:
        return DoRack(p);
    case do_rack_c:
        ConsumePacket(p);
        BuildDataPacket(p);
        ResetTimer(p);
        return Raise(ev_snd);
    case do_sack:
        if (!TcpSend(p))
            return Raise(ev_error);
        return p.toSendP > 0 ? kNothing : Raise(ev_sack_c);
    case do_osvr_s:
        return SendPending(p, ev_osvr_r);
    case do_csvr_s:
        return SendPending(p, ev_csvr_r);
    case do_csvr_sc:
        return Raise(ev_csvr_r);
    case do_csvr_r:
        return TakeReply(p, [&p](auto pkt) { return Outcome(ParseCloseReply(p, pkt), ev_csvr_c); });
    case do_csvr_c:
        p.openStatus = OpenStatus::Closed;
        ResetTimerMax(p);
        return kNothing;
    case do_rcv:
        return DoRcv(p);
    case do_rcvp_c:
        return DoRcvpC(p);
    case do_rcvm_c:
        return DoRcvmC(p);
    case do_hbeat:
        return SendHeartBeat(p) ? Raise(ev_check) : Raise(ev_error);
    case do_hb_r:
        return DoHbR(p);
    case do_np_s:
        return SendPending(p, ev_np_r);
    case do_np_sc:
        return Raise(ev_np_r);
    case do_np_r:
        return TakeReply(p,
                         [&p](auto pkt) { return Outcome(ParseNewProcessReply(p, pkt), ev_np_c); });
    case do_error:
        return DoError(p);
    case do_warn:
        if (p.openStatus == OpenStatus::Running)
            p.openStatus = OpenStatus::Failed;
        ResetTimerMax(p);
        return kNothing;
    case do_notdone:
    case do_done:
        if (p.state == ts_error)
            p.info.Alive = 0;
        return Step{ev_null, action == do_done ? Step::Done : Step::Stop};
    case do_drop:
        return DropSocket(p) ? kNothing : Raise(ev_error);
    case do_conn_c:
    case do_vusr_c:
    case do_read:
    case do_null:
    case kActionCount:
        break;
    }
    return kNothing;
}

} // namespace

Action CheckFsm(TcpPort& p, Event event)
{
    const State before = p.state;
    const FsmCell cell = FsmTable::Instance().Cell(before, event);
    p.state = cell.next;
    if (cell.action == do_bad_state || cell.action == do_error)
        Trace(p, 0,
              Cat(p.tracePrefix, "Check_Fsm st=", StateName(before), " ev=", EventName(event),
                  " NewST=", StateName(cell.next), " NewAct=", ActionName(cell.action)));
    return cell.action;
}

bool TcpCheck(TcpPort& p, Event event)
{
    // The next event stays local to this call: an action may start a step of its own (the next
    // server-list request), which runs a driver loop inside this one.
    for (Event ev = event; ev != ev_null;) {
        if (ev >= kEventCount || p.state >= kStateCount)
            return false;
        const State before = p.state;
        const Action action = CheckFsm(p, ev);
        if (p.traceLevel >= 2) {
            if (ev == ev_error)
                Trace(p, 0,
                      Cat(p.tracePrefix, " ** ev=", EventName(ev), " port_err=", p.ecode,
                          " Ed=", p.detail));
            Trace(p, 0,
                  Cat(p.tracePrefix, ">>L St=", StateName(before), " L EV=", EventName(ev),
                      " N St=", StateName(p.state), " Act=", ActionName(action)));
        }
        const Step step = RunAction(p, action, before, ev, event);
        if (step.end == Step::Stop)
            return false;
        if (step.end == Step::Done)
            return true;
        ev = step.next;
    }
    return true;
}

} // namespace vek::comm
