// Bounded whole-file reads; see read_to_end.h.
#include "platform/files/read_to_end.h"

#include <cerrno>
#include <unistd.h>

namespace vek::platform {

int ReadToEnd(int fd, std::size_t limit, std::string& out)
{
    char buffer[65536];
    // The test is <=, so a read still happens at exactly limit bytes and out can end up to 64 KiB
    // past limit; its size includes what out held before the call.
    while (out.size() <= limit) {
        const auto n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A read of 0 is end of file.
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace vek::platform
