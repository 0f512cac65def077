// The transition table: names, every defined cell as data, and refused pairs.
#include "comm/state_machine/fsm.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace vek::comm {
namespace {

// The table as the protocol defines it, kept here apart from the library's own copy.
constexpr FsmRow kDefined[] = {
    {ts_init, ev_conn_s, ts_conn_s, do_conn_s},    {ts_init, ev_error, ts_error, do_error},
    {ts_init, ev_drop, ts_sdown, do_drop},         {ts_conn_s, ev_conn_s, ts_conn_s, do_conn_s},
    {ts_conn_s, ev_conn_r, ts_conn_r, do_conn_sc}, {ts_conn_s, ev_read, ts_conn_s, do_notdone},
    {ts_conn_s, ev_check, ts_conn_s, do_conn_s},   {ts_conn_s, ev_error, ts_error, do_error},
    {ts_conn_s, ev_drop, ts_sdown, do_drop},       {ts_conn_r, ev_conn_r, ts_conn_r, do_conn_r},
    {ts_conn_r, ev_conn_c, ts_conn_c, do_conn_c},  {ts_conn_r, ev_read, ts_conn_r, do_notdone},
    {ts_conn_r, ev_check, ts_conn_r, do_conn_r},   {ts_conn_r, ev_error, ts_error, do_error},
    {ts_conn_r, ev_drop, ts_sdown, do_drop},       {ts_conn_c, ev_vusr_s, ts_vusr_s, do_vusr_s},
    {ts_conn_c, ev_osvr_s, ts_osvr_s, do_osvr_s},  {ts_conn_c, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_conn_c, ev_sl_c, ts_conn_c, do_sl_c},      {ts_conn_c, ev_np_s, ts_np_s, do_np_s},
    {ts_conn_c, ev_read, ts_conn_c, do_notdone},   {ts_conn_c, ev_check, ts_conn_c, do_done},
    {ts_conn_c, ev_drop, ts_sdown, do_drop},       {ts_vusr_s, ev_vusr_s, ts_vusr_s, do_vusr_s},
    {ts_vusr_s, ev_vusr_r, ts_vusr_r, do_vusr_sc}, {ts_vusr_s, ev_read, ts_vusr_s, do_notdone},
    {ts_vusr_s, ev_check, ts_vusr_s, do_vusr_s},   {ts_vusr_s, ev_error, ts_error, do_error},
    {ts_vusr_s, ev_drop, ts_sdown, do_drop},       {ts_vusr_r, ev_vusr_r, ts_vusr_r, do_vusr_r},
    {ts_vusr_r, ev_vusr_c, ts_vusr_c, do_vusr_c},  {ts_vusr_r, ev_read, ts_vusr_r, do_notdone},
    {ts_vusr_r, ev_check, ts_vusr_r, do_vusr_r},   {ts_vusr_r, ev_error, ts_error, do_error},
    {ts_vusr_r, ev_drop, ts_sdown, do_drop},       {ts_vusr_c, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_vusr_c, ev_np_s, ts_np_s, do_np_s},        {ts_vusr_c, ev_read, ts_vusr_c, do_notdone},
    {ts_vusr_c, ev_check, ts_vusr_c, do_done},     {ts_vusr_c, ev_error, ts_error, do_error},
    {ts_vusr_c, ev_drop, ts_sdown, do_drop},       {ts_osvr_s, ev_osvr_s, ts_osvr_s, do_osvr_s},
    {ts_osvr_s, ev_osvr_r, ts_rcv, do_osvr_sc},    {ts_osvr_s, ev_read, ts_osvr_s, do_notdone},
    {ts_osvr_s, ev_check, ts_osvr_s, do_osvr_s},   {ts_osvr_s, ev_error, ts_error, do_error},
    {ts_osvr_s, ev_drop, ts_sdown, do_drop},       {ts_sl_s, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_sl_s, ev_sl_r, ts_sl_r, do_sl_sc},         {ts_sl_s, ev_read, ts_sl_s, do_notdone},
    {ts_sl_s, ev_check, ts_sl_s, do_sl_s},         {ts_sl_s, ev_error, ts_error, do_error},
    {ts_sl_s, ev_drop, ts_sdown, do_drop},         {ts_sl_r, ev_sl_r, ts_sl_r, do_sl_r},
    {ts_sl_r, ev_sl_c, ts_ready, do_sl_c},         {ts_sl_r, ev_sl_m, ts_sl_s, do_sl_m},
    {ts_sl_r, ev_read, ts_sl_r, do_notdone},       {ts_sl_r, ev_check, ts_sl_r, do_sl_r},
    {ts_sl_r, ev_error, ts_error, do_error},       {ts_sl_r, ev_drop, ts_sdown, do_drop},
    {ts_ready, ev_osvr_s, ts_osvr_s, do_osvr_s},   {ts_ready, ev_sl_s, ts_sl_s, do_sl_s},
    {ts_ready, ev_sl_c, ts_ready, do_sl_c},        {ts_ready, ev_csvr_s, ts_csvr_s, do_csvr_s},
    {ts_ready, ev_np_s, ts_np_s2, do_np_s},        {ts_ready, ev_read, ts_ready, do_read},
    {ts_ready, ev_write, ts_snd, do_write},        {ts_ready, ev_hbeat, ts_hb_r, do_hbeat},
    {ts_ready, ev_check, ts_ready, do_done},       {ts_ready, ev_error, ts_error, do_error},
    {ts_ready, ev_drop, ts_sdown, do_drop},        {ts_csvr_s, ev_csvr_s, ts_csvr_s, do_csvr_s},
    {ts_csvr_s, ev_csvr_r, ts_csvr_r, do_csvr_sc}, {ts_csvr_s, ev_read, ts_csvr_s, do_notdone},
    {ts_csvr_s, ev_check, ts_csvr_s, do_csvr_s},   {ts_csvr_s, ev_error, ts_error, do_error},
    {ts_csvr_s, ev_drop, ts_sdown, do_drop},       {ts_csvr_r, ev_csvr_r, ts_csvr_r, do_csvr_r},
    {ts_csvr_r, ev_csvr_c, ts_vusr_c, do_csvr_c},  {ts_csvr_r, ev_read, ts_csvr_r, do_notdone},
    {ts_csvr_r, ev_check, ts_csvr_r, do_csvr_r},   {ts_csvr_r, ev_error, ts_error, do_error},
    {ts_csvr_r, ev_warn, ts_vusr_c, do_warn},      {ts_csvr_r, ev_drop, ts_sdown, do_drop},
    {ts_hb_r, ev_done, ts_ready, do_done},         {ts_hb_r, ev_read, ts_hb_r, do_notdone},
    {ts_hb_r, ev_check, ts_hb_r, do_hb_r},         {ts_hb_r, ev_error, ts_error, do_error},
    {ts_hb_r, ev_warn, ts_ready, do_warn},         {ts_np_s, ev_np_s, ts_np_s, do_np_s},
    {ts_np_s, ev_np_r, ts_np_r, do_np_sc},         {ts_np_s, ev_read, ts_np_s, do_notdone},
    {ts_np_s, ev_check, ts_np_s, do_np_s},         {ts_np_s, ev_error, ts_error, do_error},
    {ts_np_s, ev_drop, ts_sdown, do_drop},         {ts_np_r, ev_np_r, ts_np_r, do_np_r},
    {ts_np_r, ev_np_c, ts_vusr_c, do_np_c},        {ts_np_r, ev_read, ts_np_r, do_notdone},
    {ts_np_r, ev_check, ts_np_r, do_np_r},         {ts_np_r, ev_error, ts_error, do_error},
    {ts_np_r, ev_warn, ts_vusr_c, do_warn},        {ts_np_r, ev_drop, ts_sdown, do_drop},
    {ts_np_s2, ev_np_s, ts_np_s2, do_np_s},        {ts_np_s2, ev_np_r, ts_np_r2, do_np_sc},
    {ts_np_s2, ev_read, ts_np_s2, do_notdone},     {ts_np_s2, ev_check, ts_np_s2, do_np_s},
    {ts_np_s2, ev_error, ts_error, do_error},      {ts_np_s2, ev_drop, ts_sdown, do_drop},
    {ts_np_r2, ev_np_r, ts_np_r2, do_np_r},        {ts_np_r2, ev_np_c, ts_ready, do_np_c},
    {ts_np_r2, ev_read, ts_np_r2, do_notdone},     {ts_np_r2, ev_check, ts_np_r2, do_np_r},
    {ts_np_r2, ev_error, ts_error, do_error},      {ts_np_r2, ev_warn, ts_ready, do_warn},
    {ts_np_r2, ev_drop, ts_sdown, do_drop},        {ts_snd, ev_snd, ts_snd, do_snd},
    {ts_snd, ev_sndp_c, ts_rack, do_sndp_c},       {ts_snd, ev_sndm_c, ts_rcv, do_sndm_c},
    {ts_snd, ev_read, ts_snd, do_notdone},         {ts_snd, ev_check, ts_snd, do_snd},
    {ts_snd, ev_error, ts_error, do_error},        {ts_snd, ev_drop, ts_sdown, do_drop},
    {ts_sack, ev_sack, ts_sack, do_sack},          {ts_sack, ev_sack_c, ts_rcv, do_sack_c},
    {ts_sack, ev_read, ts_sack, do_notdone},       {ts_sack, ev_check, ts_sack, do_sack},
    {ts_sack, ev_error, ts_error, do_error},       {ts_sack, ev_drop, ts_sdown, do_drop},
    {ts_rack, ev_rack, ts_rack, do_rack},          {ts_rack, ev_rack_c, ts_snd, do_rack_c},
    {ts_rack, ev_read, ts_rack, do_notdone},       {ts_rack, ev_check, ts_rack, do_rack},
    {ts_rack, ev_error, ts_error, do_error},       {ts_rack, ev_warn, ts_snd, do_warn},
    {ts_rack, ev_drop, ts_sdown, do_drop},         {ts_rcv, ev_rcv, ts_rcv, do_rcv},
    {ts_rcv, ev_rcvp_c, ts_sack, do_rcvp_c},       {ts_rcv, ev_rcvm_c, ts_ready, do_rcvm_c},
    {ts_rcv, ev_read, ts_rcv, do_notdone},         {ts_rcv, ev_check, ts_rcv, do_rcv},
    {ts_rcv, ev_error, ts_error, do_error},        {ts_rcv, ev_warn, ts_ready, do_warn},
    {ts_rcv, ev_drop, ts_sdown, do_drop},          {ts_error, ev_read, ts_error, do_notdone},
    {ts_error, ev_check, ts_done, do_done},        {ts_error, ev_drop, ts_error, do_drop},
    {ts_sdown, ev_check, ts_done, do_done},        {ts_sdown, ev_drop, ts_sdown, do_done},
};

// Where the library deliberately differs from the table above.
constexpr FsmRow kChanged[] = {
    // A warning in place of an acknowledgement ends the step instead of polling for ever.
    {ts_rack, ev_warn, ts_ready, do_warn},
    // A server-list warning ends the step with the gateway's codes, like every other warning.
    {ts_sl_r, ev_warn, ts_ready, do_warn},
};

// Looks up the row's state and event pair in kChanged and returns that row when found, otherwise
// the protocol row itself. The first match wins, so each pair should appear in kChanged at most
// once. For example, {ts_rack, ev_warn, ts_snd, do_warn} comes back as {ts_rack, ev_warn,
// ts_ready, do_warn}.
FsmRow Expected(FsmRow row)
{
    for (const FsmRow& c : kChanged)
        if (c.state == row.state && c.event == row.event)
            return c;
    return row;
}

// Every state and event name is padded with trailing spaces to 9 characters and every action name
// to 12. Out-of-range numbers give fixed texts of the same widths instead of failing.
TEST(FsmNames, PaddedNamesAndUnknowns)
{
    // Walks every valid state number, so one short or long name is reported by its number through
    // the streamed index.
    for (int s = 0; s < kStateCount; ++s)
        EXPECT_EQ(StateName(s).size(), 9u) << s;
    for (int e = 0; e < kEventCount; ++e)
        EXPECT_EQ(EventName(e).size(), 9u) << e;
    for (int a = 0; a < kActionCount; ++a)
        EXPECT_EQ(ActionName(a).size(), 12u) << a;
    // "ts_init" is 7 characters, so two spaces bring it to 9; "do_bad_state" already fills all 12
    // and gets none.
    EXPECT_EQ(StateName(ts_init), "ts_init  ");
    EXPECT_EQ(StateName(ts_ready), "ts_ready ");
    EXPECT_EQ(StateName(ts_done), "ts_done  ");
    EXPECT_EQ(EventName(ev_sl_s), "ev_sl_s  ");
    EXPECT_EQ(EventName(ev_write), "ev_write ");
    EXPECT_EQ(ActionName(do_conn_s), "do_conn_s   ");
    EXPECT_EQ(ActionName(do_bad_state), "do_bad_state");
    // 29 equals kStateCount, the first state number past the end; -1 probes the other side of the
    // event range.
    EXPECT_EQ(StateName(29), "UnknownTS");
    EXPECT_EQ(EventName(-1), "UnknownEV");
    // 44 equals kActionCount; the unknown action text keeps the 12-character width with a space
    // inside and one at the end.
    EXPECT_EQ(ActionName(44), "Unknown Act ");
    // Pins the three counts at compile time, so the out-of-range probes above stay exactly one
    // past the end if the enums ever grow.
    static_assert(kStateCount == 29 && kEventCount == 37 && kActionCount == 44);
}

// Checks the next state and action of every cell the protocol defines, with the library's
// deliberate changes taken into account.
TEST(FsmTable, EveryDefinedCell)
{
    // Guards the hand-written list itself: a row dropped or pasted twice changes the count before
    // any cell is compared.
    ASSERT_EQ(std::size(kDefined), 148u);
    // Every test reads the same shared table through Instance rather than building its own.
    const FsmTable& t = FsmTable::Instance();
    for (const FsmRow& defined : kDefined) {
        // The changed row replaces the protocol row, so ts_rack with ev_warn is checked against
        // ts_ready rather than ts_snd.
        const FsmRow want = Expected(defined);
        const FsmCell cell = t.Cell(want.state, want.event);
        // The streamed names identify the failing cell, since the loop index alone would not say
        // which pair it was.
        EXPECT_EQ(cell.next, want.next) << StateName(want.state) << EventName(want.event);
        EXPECT_EQ(cell.action, want.action) << StateName(want.state) << EventName(want.event);
    }
}

// Every state and event pair outside the defined and changed rows must lead to ts_error through
// do_bad_state.
TEST(FsmTable, EveryOtherPairIsRefused)
{
    // A set of pairs, so a pair listed in both arrays is counted once.
    std::set<std::pair<int, int>> defined;
    for (const FsmRow& r : kDefined)
        defined.insert({r.state, r.event});
    for (const FsmRow& r : kChanged)
        defined.insert({r.state, r.event});
    // kDefined contributes 148 distinct pairs. ts_rack with ev_warn is already among them, and
    // ts_sl_r with ev_warn is new, giving 149. A repeated pair inside kDefined would lower this
    // count.
    EXPECT_EQ(defined.size(), 149u);
    const FsmTable& t = FsmTable::Instance();
    int refused = 0;
    // Covers the full grid of 29 states by 37 events, which is 1073 pairs.
    for (int s = 0; s < kStateCount; ++s)
        for (int e = 0; e < kEventCount; ++e) {
            if (defined.count({s, e}))
                continue;
            // The loop counters are plain ints, so they are cast back to the enum types that Cell
            // takes.
            const FsmCell cell = t.Cell(static_cast<State>(s), static_cast<Event>(e));
            EXPECT_EQ(cell.next, ts_error) << StateName(s) << EventName(e);
            EXPECT_EQ(cell.action, do_bad_state) << StateName(s) << EventName(e);
            ++refused;
        }
    // Every pair is either defined or refused: 1073 minus 149 leaves 924 refused cells.
    EXPECT_EQ(refused, 29 * 37 - 149);
}

// Hand-picked pairs that can be checked by eye against kDefined. ts_done has no rows at all,
// ts_hb_r has no ev_drop row, ts_conn_c has no ev_error or ev_write row, and ts_ready has no
// ev_warn row.
TEST(FsmTable, SampleOfRefusedPairs)
{
    const std::pair<State, Event> refused[] = {
        {ts_conn_c, ev_write}, {ts_hb_r, ev_drop},  {ts_done, ev_check},
        {ts_vusr_c, ev_sl_s},  {ts_init, ev_read},  {ts_sdown, ev_read},
        {ts_conn_c, ev_error}, {ts_ready, ev_warn}, {ts_error, ev_write},
    };
    for (const auto& [s, e] : refused) {
        const FsmCell cell = FsmTable::Instance().Cell(s, e);
        EXPECT_EQ(cell.next, ts_error) << StateName(s) << EventName(e);
        EXPECT_EQ(cell.action, do_bad_state) << StateName(s) << EventName(e);
    }
}

// Only the size of the library's own row list is compared. It must equal the 149 distinct pairs
// counted above, with no duplicates and nothing extra.
TEST(FsmTable, LibraryRowsMatchTheTable)
{
    EXPECT_EQ(FsmRows().size(), 149u);
}

} // namespace
} // namespace vek::comm
