// What the process property window shows for one process, from the reply of message 6040, and
// its copy and print renderings.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/process_info.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::properties {

inline constexpr int kProcessPropertyHelpContext = 271;

// An item of one of the Advanced page's check lists and the bit that checks it.
struct TProcessCheckItem {
    const char* text;
    std::uint16_t bit;
};

inline constexpr std::array<TProcessCheckItem, 8> kWaitStateItems{{
    {"PON (CPU power on)", 0x80},
    {"IOPON (I/O power on)", 0x40},
    {"INTR (Interrupt)", 0x20},
    {"LINSP (Inspect event)", 0x10},
    {"LCAN (Message system, cancel)", 0x08},
    {"LDONE (Message system, done)", 0x04},
    {"LTMF (TMF request)", 0x02},
    {"LREQ (Message system, request)", 0x01},
}};
inline constexpr std::array<TProcessCheckItem, 5> kProcessStateItems{{
    {"IN SYSTEM MAB (memory access breakpoint in system code)", 0x0200},
    {"NO MESSAGES (process not accepting any messages)", 0x0100},
    {"TEMPORARY (temporary system process)", 0x0080},
    {"LOGGED ON (process has logged on)", 0x0040},
    {"PENDING (in a pending process state)", 0x0020},
}};
inline constexpr std::array<TProcessCheckItem, 3> kPfrItems{{
    {"P (Privileged process)", 0x8000},
    {"F (Process is waiting for page fault)", 0x4000},
    {"R (Process is on the ready list)", 0x2000},
}};
inline constexpr const char* kPfrCaption = " PFR ";

// The text after " Process State" for a state code: ": RUNNABLE " and so on, a single blank for
// a code without a name.
std::string ProcessStateText(std::uint16_t code);
// " Wait State [%WT 010] ": the wait state in octal, always with a leading 0.
std::string WaitStateCaption(std::uint8_t waitState);
std::string ProcessStateCaption(std::uint16_t stateWord);
// Hours (no padding), minutes, seconds and milliseconds of a process time in microseconds.
std::string ProcessTimeText(std::int64_t microseconds);
// The name the request asks for: a name without a system part of its own gets `system` in front
// (when there is one).
std::string ProcessFullName(std::string_view system, std::string_view process);
// "%.3d,%.3d" of the access id's group and user.
std::string ProcessOwnerText(std::uint16_t accessId);

// One check list as the window shows it: its caption and which items are checked.
struct TProcessCheckList {
    std::string caption;
    std::vector<bool> checked; // in the order of the list's items
};

struct TProcessPropertyView {
    std::string Caption;
    std::string Identity;
    std::string Priority;
    std::string UserId;
    std::string Myterm;
    std::string ProgramFile;
    std::string SwapFile;
    std::string Time;
    std::string CreationTime;
    TProcessCheckList WaitState;
    TProcessCheckList ProcessState;
    TProcessCheckList Pfr;
    bool OssVisible = false;
    std::string OssPid;
    std::string OssProgram;
};

// The view of `info` for the process `fullName`; `ownerName` is the owner's name, empty when it
// is not known.
TProcessPropertyView ProcessPropertyView(std::string_view fullName, const TProcessInfo& info,
                                         std::string_view ownerName);

// The owner's name as the host knows the access id on the process's system; empty when it
// does not.
std::string LookUpProcessOwner(nsk::NskEngine& engine, std::string_view system,
                               std::uint16_t accessId);

// Reads the process and makes its view; none when the process information is not available,
// with `cut` set when that is because its reply was cut on its way (its box has been shown).
std::optional<TProcessPropertyView> LoadProcessPropertyView(nsk::NskEngine& engine,
                                                            std::string_view system,
                                                            std::string_view process,
                                                            bool* cut = nullptr);

std::string ProcessReportAsText(const TProcessPropertyView& view);
std::string ProcessReportAsHtml(const TProcessPropertyView& view);

} // namespace vek::properties
