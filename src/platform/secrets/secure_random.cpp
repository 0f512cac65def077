// Kernel randomness; see secure_random.h.
#include "platform/secrets/secure_random.h"

#include <cerrno>
#include <limits>
#include <stdexcept>
#include <sys/random.h>
#include <system_error>

namespace vek::platform {

// getrandom may return fewer bytes than asked, so the loop continues from `done` until the span is
// full. EINTR retries. Any other error returns false with getrandom's errno left in place. An
// empty span returns true without a call.
bool TryFillSecureRandom(std::span<std::byte> out) noexcept
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n = ::getrandom(out.data() + done, out.size() - done, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void FillSecureRandom(std::span<std::byte> out)
{
    if (!TryFillSecureRandom(out))
        throw std::system_error(errno, std::generic_category(), "getrandom");
}

std::uint32_t SecureRandom::Below(std::uint32_t n)
{
    if (n == 0)
        throw std::invalid_argument("SecureRandom::Below(0)");
    // Draws at or above the largest multiple of n would favour the low values; draw again.
    const std::uint32_t limit =
        std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % n;
    for (;;) {
        std::uint32_t r = 0;
        FillSecureRandom(std::as_writable_bytes(std::span(&r, 1)));
        if (r < limit)
            return r % n;
    }
}

} // namespace vek::platform
