// Write-ahead logging for a database that several processes open at once.
#pragma once

#include "platform/process/clock.h"

struct sqlite3;

namespace vek::platform {

// Puts the database into WAL mode, unless it is in it already. Only one connection can change
// the mode, and it needs the file to itself: SQLite does not wait for that but answers "busy" at
// once, so when several processes open a new file together the others find the change made, or
// try again after a short pause until `patience` has passed. Returns the SQLite result code.
int EnableWal(sqlite3* db, Clock& clock, Clock::Duration patience);

} // namespace vek::platform
