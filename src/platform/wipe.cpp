// Wiping of secrets; see wipe.h.
#include "platform/wipe.h"

#include <string.h>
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
    // The observer sees the bytes after they are wiped, so a test can check that each one is zero.
    if (const auto& observer = Observer())
        observer(std::span(static_cast<const std::byte*>(p), n));
}

void SetWipeObserverForTesting(WipeObserver observer)
{
    Observer() = std::move(observer);
}

} // namespace vek::platform
