// Syntax checks of the texts the library sends: IPv4 addresses, process names and user names.
#pragma once

namespace vek::comm {

// Blanks in front allowed; four dot-separated parts of 1 to 3 digits, each 0 to 255; nothing
// after the fourth part.
bool CheckIPAddr(const char* text);

// [\SYSTEM.]$NAME[:digits]: a system of 1 to 7 letters or digits beginning with a letter, a
// name of 1 to 5 likewise; 59 characters at most.
bool CheckProcess(const char* text);

// GROUP.USER, each part 1 to 8 letters or digits beginning with a letter.
bool CheckUserName(const char* text);

} // namespace vek::comm
