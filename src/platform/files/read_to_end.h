// Reading an open file to its end without trusting its reported size.
#pragma once

#include <cstddef>
#include <string>

namespace vek::platform {

// Appends what `fd` holds from its current offset to `out`, stopping at the end or once `out`
// is longer than `limit`, so a caller sees a file over its limit by the size. Interrupted reads
// are retried. Returns 0, or the errno of the read that failed.
int ReadToEnd(int fd, std::size_t limit, std::string& out);

} // namespace vek::platform
