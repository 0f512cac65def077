// Wiping of secrets; see wipe.h.
#include "platform/secrets/wipe.h"

#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <utility>

namespace vek::platform {
namespace {

WipeObserver& Observer()
{
    static WipeObserver observer;
    return observer;
}

} // namespace

void WipeSecret(void* p, std::size_t n) noexcept
{
    if (n == 0)
        return;
    explicit_bzero(p, n);
    if (const auto& observer = Observer())
        observer(std::span(static_cast<const std::byte*>(p), n));
}

void DisableCoreDumps() noexcept
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    // Also for a core handler that ignores the limit, and no other process of the user's may
    // read this one's memory.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void SetWipeObserverForTesting(WipeObserver observer)
{
    Observer() = std::move(observer);
}

} // namespace vek::platform
