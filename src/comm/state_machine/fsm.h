// The transfer state machine: states, events, actions, their names, and the transition table
// that every connection of the process shares.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vek::comm {

enum State : std::uint8_t {
    ts_init,   // record made, nothing sent
    ts_conn_s, // connect request being sent
    ts_conn_r, // connect reply awaited
    ts_conn_c, // connected to the gateway
    ts_vusr_s, // verify-user request being sent
    ts_vusr_r, // verify-user reply awaited
    ts_vusr_c, // user verified, server closed or first process created
    ts_osvr_s, // open-server request being sent
    ts_sl_s,   // server-list request being sent
    ts_sl_r,   // server-list reply awaited
    ts_ready,  // idle: server open or server list complete
    ts_csvr_s, // close-server request being sent
    ts_csvr_r, // close-server reply awaited
    ts_hb_r,   // heartbeat reply awaited
    ts_np_s,   // new-process request being sent (from connected)
    ts_np_r,   // its reply awaited
    ts_np_s2,  // new-process request being sent (from ready)
    ts_np_r2,  // its reply awaited
    ts_snd,    // data packets being sent
    ts_sack,   // acknowledgement of a received packet being sent
    ts_sack_c, // not entered
    ts_rack,   // acknowledgement of a sent packet awaited
    ts_rack_c, // not entered
    ts_snd_c,  // not entered
    ts_rcv,    // reply packets being received
    ts_rcv_c,  // not entered
    ts_error,  // a step failed
    ts_sdown,  // socket dropped
    ts_done,   // a failure has been reported by a poll
    kStateCount
};

enum Event : std::uint8_t {
    ev_null,
    ev_conn_s,
    ev_conn_r,
    ev_done,
    ev_conn_c,
    ev_vusr_s,
    ev_vusr_r,
    ev_vusr_c,
    ev_osvr_s,
    ev_sl_s,
    ev_sl_r,
    ev_sl_c,
    ev_sl_m,
    ev_osvr_r,
    ev_csvr_s,
    ev_csvr_r,
    ev_csvr_c,
    ev_np_s,
    ev_np_r,
    ev_np_c,
    ev_snd,
    ev_sndp_c,
    ev_rack,
    ev_rack_c,
    ev_sndm_c,
    ev_rcv,
    ev_rcvp_c,
    ev_sack,
    ev_sack_c,
    ev_rcvm_c,
    ev_read,
    ev_write,
    ev_hbeat,
    ev_check,
    ev_error,
    ev_warn,
    ev_drop,
    kEventCount
};

enum Action : std::uint8_t {
    do_bad_state,
    do_conn_s,
    do_conn_sc,
    do_conn_r,
    do_conn_c,
    do_vusr_s,
    do_vusr_r,
    do_vusr_sc,
    do_vusr_c,
    do_sl_s,
    do_sl_r,
    do_sl_sc,
    do_sl_c,
    do_sl_m,
    do_write,
    do_snd,
    do_sndp_c,
    do_sndm_c,
    do_rack,
    do_rack_c,
    do_sack,
    do_sack_c,
    do_osvr_s,
    do_osvr_sc,
    do_csvr_s,
    do_csvr_sc,
    do_csvr_r,
    do_csvr_c,
    do_rcv,
    do_rcvp_c,
    do_rcvm_c,
    do_read,
    do_hbeat,
    do_hb_r,
    do_np_s,
    do_np_r,
    do_np_sc,
    do_np_c,
    do_error,
    do_warn,
    do_notdone,
    do_done,
    do_null,
    do_drop,
    kActionCount
};

// Names blank-padded to 9 characters (states, events) or 12 (actions), as traces show them;
// numbers outside the lists give "UnknownTS", "UnknownEV" and "Unknown Act ".
std::string_view StateName(int state);
std::string_view EventName(int event);
std::string_view ActionName(int action);

struct FsmCell {
    State next;
    Action action;
};

// One row of the table as it is defined.
struct FsmRow {
    State state;
    Event event;
    State next;
    Action action;
};

// The defined cells; every other (state, event) pair gives (ts_error, do_bad_state).
std::span<const FsmRow> FsmRows();

class FsmTable {
public:
    // The table, filled on first use and shared by every connection.
    static const FsmTable& Instance();

    FsmCell Cell(State state, Event event) const { return cells_[state][event]; }

private:
    FsmTable();
    std::array<std::array<FsmCell, kEventCount>, kStateCount> cells_;
};

} // namespace vek::comm
