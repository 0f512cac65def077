// getrandom(2) with its short reads and interruptions handled.
#include "crypto/random.h"

#include <cerrno>
#include <sys/random.h>

namespace vek::crypto {

// Loops because getrandom may return fewer bytes than asked; each call asks only for the part of
// `out` not yet filled.
bool SystemRandom(std::span<std::uint8_t> out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            // An interrupted call is retried; any other error returns false with `out` possibly
            // part filled.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace vek::crypto
