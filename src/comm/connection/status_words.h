// The four status words of a connection, as the status record of VC_Error carries them; the
// values are the ones DavUvavX.h gives for TCommStatus.
#pragma once

#include <cstdint>

namespace vek::comm {

enum class ReadStatus : std::uint16_t {
    Read = 0,            // the last read copied what it was asked for
    TextCut = 3,         // the text did not fit and was cut to the room
    RunningOrFailed = 4, // a read has begun and not got through
};

enum class WriteStatus : std::uint16_t {
    ReplyComplete = 0, // the reply to the last write has arrived
    Running = 1,       // the write or its reply is under way
    TimedOut = 2,      // the write or its reply timed out
    Refused = 4,       // the write was not started
};

enum class OpenStatus : std::uint16_t {
    Running = 1, // an open, close or new-process step is under way
    Failed = 4,  // that step failed, was refused or drew a warning
    Opened = 5,  // the server process is open
    Closed = 6,  // no server process is open
};

enum class ConnStatus : std::uint16_t {
    Done = 0,             // the last control step ended without error
    Running = 1,          // a control step is under way
    TimedOut = 2,         // the control step timed out
    StartingOrFailed = 4, // a step is being started, or it failed
};

} // namespace vek::comm
