// The trace file: one line (or a stamp line and a message line) appended per call, the file
// opened and closed each time so every line is on disk at once.
#pragma once

#include "comm/util/clock.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vek::comm {

// The process value shown in trace lines and recorded with every handle. The library's data
// belongs to one process, so it is one constant value, the current-process pseudo-handle -1.
constexpr std::intptr_t kTaskValue = -1;

// Line types: 0 "Win=H,message"; 1 a stamp line "WinH=H,M/D/YYYY hh:mm:ss.c" and the message;
// 2 a stamp line with the weekday, "WinH=H Date: ... Time: ...", and the message; any other
// the message alone. Lines end with CR LF. Control characters in the message become '?'.
std::string FormatTraceLines(const LocalStamp& t, std::string_view message, int type);

// Where a trace file name points: an absolute name as it is; a relative one inside the user's
// data folder ($XDG_DATA_HOME or ~/.local/share, then orvalent), never the current folder;
// empty when the user has no home folder.
std::filesystem::path ResolveTracePath(std::string_view fileName);

// Appends one trace entry. False when the name is empty or on any input/output error; the
// file is created 0600 and a symbolic link in its place is refused.
bool WriteTrace(std::string_view fileName, std::string_view message, int type);

} // namespace vek::comm
