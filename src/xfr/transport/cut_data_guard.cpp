// The guard of upload data connections; see cut_data_guard.h.
#include "xfr/transport/cut_data_guard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <sys/types.h>

namespace vek::xfr {
namespace {

struct Guarded {
    std::atomic<int> fd{-1};
    std::atomic<bool> cut{false};
};

constexpr std::size_t kGuards = 8;
std::array<Guarded, kGuards> gGuards;
std::atomic<int> gGuardCount{0}; // sends go straight on while nothing is guarded

Guarded* Find(int fd)
{
    for (Guarded& g : gGuards)
        if (g.fd.load(std::memory_order_acquire) == fd)
            return &g;
    return nullptr;
}

using SendFunction = ssize_t (*)(int, const void*, size_t, int);

// The send() this one stands in front of: the C library's (or a sanitizer's in front of it).
SendFunction NextSend()
{
    static const auto next = reinterpret_cast<SendFunction>(::dlsym(RTLD_NEXT, "send"));
    return next;
}

} // namespace

void GuardDataConnection(int fd)
{
    if (fd < 0)
        return;
    for (Guarded& g : gGuards) {
        int none = -1;
        if (g.fd.load(std::memory_order_relaxed) == -1 &&
            g.fd.compare_exchange_strong(none, fd, std::memory_order_acq_rel)) {
            g.cut = false;
            ++gGuardCount;
            return;
        }
    }
}

void UnguardDataConnection(int fd)
{
    if (fd < 0)
        return;
    if (Guarded* g = Find(fd)) {
        g->cut = false;
        g->fd.store(-1, std::memory_order_release);
        --gGuardCount;
    }
}

bool DataConnectionCut(int fd)
{
    const Guarded* g = fd < 0 ? nullptr : Find(fd);
    return g && g->cut;
}

} // namespace vek::xfr

// libcurl's sends come here first (a program's own definition comes before the C library's).
extern "C" ssize_t send(int fd, const void* buffer, size_t length, int flags)
{
    using namespace vek::xfr;
    Guarded* guarded = gGuardCount.load(std::memory_order_acquire) > 0 ? Find(fd) : nullptr;
    // What libcurl still sends into a cut connection goes nowhere, as the server reads no more.
    if (guarded && guarded->cut)
        return static_cast<ssize_t>(length);
    const SendFunction next = NextSend();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const ssize_t sent = next(fd, buffer, length, flags);
    if (sent < 0 && guarded && (errno == EPIPE || errno == ECONNRESET)) {
        guarded->cut = true;
        return static_cast<ssize_t>(length);
    }
    return sent;
}
