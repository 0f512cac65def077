// Names and transition table of the transfer state machine.
#include "comm/state_machine/fsm.h"

namespace vek::comm {
namespace {

// State names indexed by State value, so their order must follow the enum exactly: StateName reads
// this array by number. For example, ts_ready is value 10 and gives "ts_ready ". Each name is
// padded to 9 characters so trace columns line up.
constexpr std::array<std::string_view, kStateCount> kStateNames{
    "ts_init  ", "ts_conn_s", "ts_conn_r", "ts_conn_c", "ts_vusr_s", "ts_vusr_r",
    "ts_vusr_c", "ts_osvr_s", "ts_sl_s  ", "ts_sl_r  ", "ts_ready ", "ts_csvr_s",
    "ts_csvr_r", "ts_hb_r  ", "ts_np_s  ", "ts_np_r  ", "ts_np_s2 ", "ts_np_r2 ",
    "ts_snd   ", "ts_sack  ", "ts_sack_c", "ts_rack  ", "ts_rack_c", "ts_snd_c ",
    "ts_rcv   ", "ts_rcv_c ", "ts_error ", "ts_sdown ", "ts_done  ",
};
// Event names in Event enum order, each padded to 9 characters. ev_done sits at index 3, between
// ev_conn_r and ev_conn_c, because that is its place in the enum; a name moved here alone would
// mislabel every event after it in traces.
constexpr std::array<std::string_view, kEventCount> kEventNames{
    "ev_null  ", "ev_conn_s", "ev_conn_r", "ev_done  ", "ev_conn_c", "ev_vusr_s", "ev_vusr_r",
    "ev_vusr_c", "ev_osvr_s", "ev_sl_s  ", "ev_sl_r  ", "ev_sl_c  ", "ev_sl_m  ", "ev_osvr_r",
    "ev_csvr_s", "ev_csvr_r", "ev_csvr_c", "ev_np_s  ", "ev_np_r  ", "ev_np_c  ", "ev_snd   ",
    "ev_sndp_c", "ev_rack  ", "ev_rack_c", "ev_sndm_c", "ev_rcv   ", "ev_rcvp_c", "ev_sack  ",
    "ev_sack_c", "ev_rcvm_c", "ev_read  ", "ev_write ", "ev_hbeat ", "ev_check ", "ev_error ",
    "ev_warn  ", "ev_drop  ",
};
// Action names in Action enum order, padded to 12 characters. Index 0, "do_bad_state", is the
// action the constructor puts in every cell that kRows leaves undefined.
constexpr std::array<std::string_view, kActionCount> kActionNames{
    "do_bad_state", "do_conn_s   ", "do_conn_sc  ", "do_conn_r   ", "do_conn_c   ", "do_vusr_s   ",
    "do_vusr_r   ", "do_vusr_sc  ", "do_vusr_c   ", "do_sl_s     ", "do_sl_r     ", "do_sl_sc    ",
    "do_sl_c     ", "do_sl_m     ", "do_write    ", "do_snd      ", "do_sndp_c   ", "do_sndm_c   ",
    "do_rack     ", "do_rack_c   ", "do_sack     ", "do_sack_c   ", "do_osvr_s   ", "do_osvr_sc  ",
    "do_csvr_s   ", "do_csvr_sc  ", "do_csvr_r   ", "do_csvr_c   ", "do_rcv      ", "do_rcvp_c   ",
    "do_rcvm_c   ", "do_read     ", "do_hbeat    ", "do_hb_r     ", "do_np_s     ", "do_np_r     ",
    "do_np_sc    ", "do_np_c     ", "do_error    ", "do_warn     ", "do_notdone  ", "do_done     ",
    "do_null     ", "do_drop     ",
};

// A std::array's size is always its template count, so this assert really pins kStateCount,
// kEventCount and kActionCount to 29, 37 and 44. Adding an enum value fails the build until both
// the number here and the matching name list are updated.
static_assert(kStateNames.size() == 29 && kEventNames.size() == 37 && kActionNames.size() == 44);
// A name missing from a list would leave its last entry empty.
static_assert(!kStateNames.back().empty() && !kEventNames.back().empty() &&
              !kActionNames.back().empty());

// Each row maps (state, event) to (next state, action). Most working states follow one pattern:
// their own event repeats the step, ev_read gives do_notdone, ev_check reruns the step, ev_error
// goes to ts_error and ev_drop goes to ts_sdown. ts_conn_c has no ev_error row and ts_hb_r has no
// ev_drop row, so those pairs fall to (ts_error, do_bad_state). ts_np_s and ts_np_s2 run the same
// actions, but the first path ends in ts_vusr_c and the second in ts_ready. ts_sack_c, ts_rack_c,
// ts_snd_c, ts_rcv_c and ts_done have no rows at all. If a pair is listed twice, the later row
// wins.
constexpr FsmRow kRows[] = {
    {ts_init, ev_conn_s, ts_conn_s, do_conn_s},
    {ts_init, ev_error, ts_error, do_error},
    {ts_init, ev_drop, ts_sdown, do_drop},
    {ts_conn_s, ev_conn_s, ts_conn_s, do_conn_s},
    {ts_conn_s, ev_conn_r, ts_conn_r, do_conn_sc},
    {ts_conn_s, ev_read, ts_conn_s, do_notdone},
    {ts_conn_s, ev_check, ts_conn_s, do_conn_s},
    {ts_conn_s, ev_error, ts_error, do_error},
    {ts_conn_s, ev_drop, ts_sdown, do_drop},
    {ts_conn_r, ev_conn_r, ts_conn_r, do_conn_r},
    {ts_conn_r, ev_conn_c, ts_conn_c, do_conn_c},
    {ts_conn_r, ev_read, ts_conn_r, do_notdone},
    {ts_conn_r, ev_check, ts_conn_r, do_conn_r},
    {ts_conn_r, ev_error, ts_error, do_error},
    {ts_conn_r, ev_drop, ts_sdown, do_drop},
    {ts_conn_c, ev_vusr_s, ts_vusr_s, do_vusr_s},
    {ts_conn_c, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_conn_c, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_conn_c, ev_sl_c, ts_conn_c, do_sl_c},
    {ts_conn_c, ev_np_s, ts_np_s, do_np_s},
    {ts_conn_c, ev_read, ts_conn_c, do_notdone},
    {ts_conn_c, ev_check, ts_conn_c, do_done},
    {ts_conn_c, ev_drop, ts_sdown, do_drop},
    {ts_vusr_s, ev_vusr_s, ts_vusr_s, do_vusr_s},
    {ts_vusr_s, ev_vusr_r, ts_vusr_r, do_vusr_sc},
    {ts_vusr_s, ev_read, ts_vusr_s, do_notdone},
    {ts_vusr_s, ev_check, ts_vusr_s, do_vusr_s},
    {ts_vusr_s, ev_error, ts_error, do_error},
    {ts_vusr_s, ev_drop, ts_sdown, do_drop},
    {ts_vusr_r, ev_vusr_r, ts_vusr_r, do_vusr_r},
    {ts_vusr_r, ev_vusr_c, ts_vusr_c, do_vusr_c},
    {ts_vusr_r, ev_read, ts_vusr_r, do_notdone},
    {ts_vusr_r, ev_check, ts_vusr_r, do_vusr_r},
    {ts_vusr_r, ev_error, ts_error, do_error},
    {ts_vusr_r, ev_drop, ts_sdown, do_drop},
    {ts_vusr_c, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_vusr_c, ev_np_s, ts_np_s, do_np_s},
    {ts_vusr_c, ev_read, ts_vusr_c, do_notdone},
    {ts_vusr_c, ev_check, ts_vusr_c, do_done},
    {ts_vusr_c, ev_error, ts_error, do_error},
    {ts_vusr_c, ev_drop, ts_sdown, do_drop},
    {ts_osvr_s, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_osvr_s, ev_osvr_r, ts_rcv, do_osvr_sc},
    {ts_osvr_s, ev_read, ts_osvr_s, do_notdone},
    {ts_osvr_s, ev_check, ts_osvr_s, do_osvr_s},
    {ts_osvr_s, ev_error, ts_error, do_error},
    {ts_osvr_s, ev_drop, ts_sdown, do_drop},
    {ts_sl_s, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_sl_s, ev_sl_r, ts_sl_r, do_sl_sc},
    {ts_sl_s, ev_read, ts_sl_s, do_notdone},
    {ts_sl_s, ev_check, ts_sl_s, do_sl_s},
    {ts_sl_s, ev_error, ts_error, do_error},
    {ts_sl_s, ev_drop, ts_sdown, do_drop},
    {ts_sl_r, ev_sl_r, ts_sl_r, do_sl_r},
    {ts_sl_r, ev_sl_c, ts_ready, do_sl_c},
    {ts_sl_r, ev_sl_m, ts_sl_s, do_sl_m},
    {ts_sl_r, ev_read, ts_sl_r, do_notdone},
    {ts_sl_r, ev_check, ts_sl_r, do_sl_r},
    {ts_sl_r, ev_error, ts_error, do_error},
    // A warning in place of a server-list reply ends the step like every other warning.
    {ts_sl_r, ev_warn, ts_ready, do_warn},
    {ts_sl_r, ev_drop, ts_sdown, do_drop},
    {ts_ready, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_ready, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_ready, ev_sl_c, ts_ready, do_sl_c},
    {ts_ready, ev_csvr_s, ts_csvr_s, do_csvr_s},
    {ts_ready, ev_np_s, ts_np_s2, do_np_s},
    {ts_ready, ev_read, ts_ready, do_read},
    {ts_ready, ev_write, ts_snd, do_write},
    {ts_ready, ev_hbeat, ts_hb_r, do_hbeat},
    {ts_ready, ev_check, ts_ready, do_done},
    {ts_ready, ev_error, ts_error, do_error},
    {ts_ready, ev_drop, ts_sdown, do_drop},
    {ts_csvr_s, ev_csvr_s, ts_csvr_s, do_csvr_s},
    {ts_csvr_s, ev_csvr_r, ts_csvr_r, do_csvr_sc},
    {ts_csvr_s, ev_read, ts_csvr_s, do_notdone},
    {ts_csvr_s, ev_check, ts_csvr_s, do_csvr_s},
    {ts_csvr_s, ev_error, ts_error, do_error},
    {ts_csvr_s, ev_drop, ts_sdown, do_drop},
    {ts_csvr_r, ev_csvr_r, ts_csvr_r, do_csvr_r},
    {ts_csvr_r, ev_csvr_c, ts_vusr_c, do_csvr_c},
    {ts_csvr_r, ev_read, ts_csvr_r, do_notdone},
    {ts_csvr_r, ev_check, ts_csvr_r, do_csvr_r},
    {ts_csvr_r, ev_error, ts_error, do_error},
    {ts_csvr_r, ev_warn, ts_vusr_c, do_warn},
    {ts_csvr_r, ev_drop, ts_sdown, do_drop},
    {ts_hb_r, ev_done, ts_ready, do_done},
    {ts_hb_r, ev_read, ts_hb_r, do_notdone},
    {ts_hb_r, ev_check, ts_hb_r, do_hb_r},
    {ts_hb_r, ev_error, ts_error, do_error},
    {ts_hb_r, ev_warn, ts_ready, do_warn},
    {ts_np_s, ev_np_s, ts_np_s, do_np_s},
    {ts_np_s, ev_np_r, ts_np_r, do_np_sc},
    {ts_np_s, ev_read, ts_np_s, do_notdone},
    {ts_np_s, ev_check, ts_np_s, do_np_s},
    {ts_np_s, ev_error, ts_error, do_error},
    {ts_np_s, ev_drop, ts_sdown, do_drop},
    {ts_np_r, ev_np_r, ts_np_r, do_np_r},
    {ts_np_r, ev_np_c, ts_vusr_c, do_np_c},
    {ts_np_r, ev_read, ts_np_r, do_notdone},
    {ts_np_r, ev_check, ts_np_r, do_np_r},
    {ts_np_r, ev_error, ts_error, do_error},
    {ts_np_r, ev_warn, ts_vusr_c, do_warn},
    {ts_np_r, ev_drop, ts_sdown, do_drop},
    {ts_np_s2, ev_np_s, ts_np_s2, do_np_s},
    {ts_np_s2, ev_np_r, ts_np_r2, do_np_sc},
    {ts_np_s2, ev_read, ts_np_s2, do_notdone},
    {ts_np_s2, ev_check, ts_np_s2, do_np_s},
    {ts_np_s2, ev_error, ts_error, do_error},
    {ts_np_s2, ev_drop, ts_sdown, do_drop},
    {ts_np_r2, ev_np_r, ts_np_r2, do_np_r},
    {ts_np_r2, ev_np_c, ts_ready, do_np_c},
    {ts_np_r2, ev_read, ts_np_r2, do_notdone},
    {ts_np_r2, ev_check, ts_np_r2, do_np_r},
    {ts_np_r2, ev_error, ts_error, do_error},
    {ts_np_r2, ev_warn, ts_ready, do_warn},
    {ts_np_r2, ev_drop, ts_sdown, do_drop},
    {ts_snd, ev_snd, ts_snd, do_snd},
    {ts_snd, ev_sndp_c, ts_rack, do_sndp_c},
    {ts_snd, ev_sndm_c, ts_rcv, do_sndm_c},
    {ts_snd, ev_read, ts_snd, do_notdone},
    {ts_snd, ev_check, ts_snd, do_snd},
    {ts_snd, ev_error, ts_error, do_error},
    {ts_snd, ev_drop, ts_sdown, do_drop},
    {ts_sack, ev_sack, ts_sack, do_sack},
    {ts_sack, ev_sack_c, ts_rcv, do_sack_c},
    {ts_sack, ev_read, ts_sack, do_notdone},
    {ts_sack, ev_check, ts_sack, do_sack},
    {ts_sack, ev_error, ts_error, do_error},
    {ts_sack, ev_drop, ts_sdown, do_drop},
    {ts_rack, ev_rack, ts_rack, do_rack},
    {ts_rack, ev_rack_c, ts_snd, do_rack_c},
    {ts_rack, ev_read, ts_rack, do_notdone},
    {ts_rack, ev_check, ts_rack, do_rack},
    {ts_rack, ev_error, ts_error, do_error},
    // A warning in place of an acknowledgement ends the step: there is nothing left to send.
    {ts_rack, ev_warn, ts_ready, do_warn},
    {ts_rack, ev_drop, ts_sdown, do_drop},
    {ts_rcv, ev_rcv, ts_rcv, do_rcv},
    {ts_rcv, ev_rcvp_c, ts_sack, do_rcvp_c},
    {ts_rcv, ev_rcvm_c, ts_ready, do_rcvm_c},
    {ts_rcv, ev_read, ts_rcv, do_notdone},
    {ts_rcv, ev_check, ts_rcv, do_rcv},
    {ts_rcv, ev_error, ts_error, do_error},
    {ts_rcv, ev_warn, ts_ready, do_warn},
    {ts_rcv, ev_drop, ts_sdown, do_drop},
    {ts_error, ev_read, ts_error, do_notdone},
    {ts_error, ev_check, ts_done, do_done},
    {ts_error, ev_drop, ts_error, do_drop},
    {ts_sdown, ev_check, ts_done, do_done},
    {ts_sdown, ev_drop, ts_sdown, do_done},
};

} // namespace

std::string_view StateName(int state)
{
    // The parameter is an int, so a value that is negative or past the last state gives
    // "UnknownTS" rather than reading outside the array. For example, 29 (kStateCount) is already
    // unknown.
    return state >= 0 && state < kStateCount ? kStateNames[state] : "UnknownTS";
}

std::string_view EventName(int event)
{
    // The same bound check as StateName: any value outside 0 to 36 gives "UnknownEV".
    return event >= 0 && event < kEventCount ? kEventNames[event] : "UnknownEV";
}

std::string_view ActionName(int action)
{
    // Any value outside 0 to 43 gives "Unknown Act ". It keeps its trailing space so that it is 12
    // characters wide, like the real action names.
    return action >= 0 && action < kActionCount ? kActionNames[action] : "Unknown Act ";
}

std::span<const FsmRow> FsmRows()
{
    // Returns only the rows as written, not the filled table. The span refers to a static array,
    // so it stays valid for the whole program.
    return kRows;
}

const FsmTable& FsmTable::Instance()
{
    // A function-local static is built once, on the first call, and C++ makes that first
    // construction thread-safe. Every later call, from any connection, returns the same const
    // table, which never changes after it is built.
    static const FsmTable table;
    return table;
}

FsmTable::FsmTable()
{
    // Every cell is first set to (ts_error, do_bad_state), so any pair kRows does not list sends
    // the connection to ts_error with the bad-state action. This includes every event in ts_done.
    for (auto& row : cells_)
        row.fill(FsmCell{ts_error, do_bad_state});
    // The defined rows are laid over the default fill in list order. Cell indexes these arrays
    // with no bounds check, so callers must pass a state below kStateCount and an event below
    // kEventCount.
    for (const FsmRow& r : kRows)
        cells_[r.state][r.event] = FsmCell{r.next, r.action};
}

} // namespace vek::comm
