// The table-driven scan behind every Guardian-style name check: each character falls into a
// class, each (state, class) cell names the next state and an action, and a counter keeps the
// length of the current name part. The tables themselves live with their checks.
#pragma once

#include "common/nsk/nsk_names.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vek::common::detail {

// Character classes of the tables' columns; End is the step made after the last character.
enum NameClass : std::uint8_t {
    Backslash,
    Dollar,
    Dot,
    Star,
    Question,
    Letter,
    Digit,
    Hash,
    Blank,
    Other,
    End
};
inline constexpr std::size_t kNameClassCount = End + 1;

enum class ScanAct : std::uint8_t {
    Fail,   // the text is invalid
    Count,  // one more character in the current part, within the cell's limit
    Reset,  // a '.' between parts
    Skip,   // a blank before or after the name
    Accept, // the text is valid
    System, // Count, if the kind allows a system prefix
    All,    // Count, if the kind allows "\*"
    Named,  // Count, unless the kind refuses named systems
    Wild,   // Count, if the kind allows wildcards
    Rest,   // the rest of the text from this character decides (keywords, object types)
};

// Which limit a counted character goes against: 8, or the one the caller gives.
enum class ScanLimit : std::uint8_t { Part, Caller };

struct ScanCell {
    std::uint8_t next;
    ScanAct act;
    ScanLimit limit = ScanLimit::Part;
};
using ScanRow = std::array<ScanCell, kNameClassCount>;

inline constexpr ScanCell F{0, ScanAct::Fail};
inline constexpr ScanCell A{0, ScanAct::Accept};
inline constexpr ScanCell R{0, ScanAct::Rest};
// A cell that moves to state `s` with the action of `Act`, counting against `Limit`.
template <ScanAct Act, ScanLimit Limit = ScanLimit::Part>
constexpr ScanCell To(std::uint8_t s)
{
    return {s, Act, Limit};
}
inline constexpr auto count = To<ScanAct::Count>;
inline constexpr auto reset = To<ScanAct::Reset>;
inline constexpr auto skip = To<ScanAct::Skip>;
inline constexpr auto wild = To<ScanAct::Wild>;
inline constexpr auto system = To<ScanAct::System>;
inline constexpr auto all = To<ScanAct::All>;
inline constexpr auto named = To<ScanAct::Named>;
// Count and Wild against the caller's limit.
inline constexpr auto limitCount = To<ScanAct::Count, ScanLimit::Caller>;
inline constexpr auto wildLimit = To<ScanAct::Wild, ScanLimit::Caller>;

// Rows 1 to 3 of every Guardian form: after '\', the system name, after "\*"; each leads to state
// 4, after the system part.
// Columns:  \  $  .  *  ?  letter  digit  #  blank  other  end
inline constexpr ScanRow kAfterBackslash{{F, F, F, all(3), F, named(2), F, F, F, F, F}};
inline constexpr ScanRow kSystemName{{F, F, reset(4), F, F, count(2), count(2), F, F, F, F}};
inline constexpr ScanRow kAfterAllSystems{{F, F, reset(4), F, F, F, F, F, F, F, F}};
// After a '$' whose name counts against the caller's limit.
inline constexpr ScanRow kAfterDollarLimit{
    {F, F, F, wildLimit(6), wildLimit(6), limitCount(6), F, F, F, F, F}};

// The rows of `lead`, then those of `tail`: tables that begin alike.
template <std::size_t N, std::size_t M>
constexpr std::array<ScanRow, N + M> JoinRows(const std::array<ScanRow, N>& lead,
                                              const std::array<ScanRow, M>& tail)
{
    std::array<ScanRow, N + M> rows{};
    for (std::size_t i = 0; i < N + M; ++i)
        rows[i] = i < N ? lead[i] : tail[i - N];
    return rows;
}

inline constexpr int kNamePartLimit = 8; // a part's \, $ or # counted

struct ScanOptions {
    TNameKindRules rules;
    int callerLimit = kNamePartLimit;
    // Decides a Rest cell from the text that starts at its character; none fails it.
    bool (*rest)(std::string_view) = nullptr;
};

NameClass ClassOfNameChar(char c);

// Runs `rows` (row 0 is the start state) over `text`. An empty text is invalid.
bool ScanName(std::span<const ScanRow> rows, std::string_view text, const ScanOptions& options);

// Runs the scan with the permissions of `kind`; a kind outside the enumeration is invalid.
bool ScanName(std::span<const ScanRow> rows, std::string_view text, tONameType kind,
              int callerLimit = kNamePartLimit, bool (*rest)(std::string_view) = nullptr);

} // namespace vek::common::detail
