// The resolver thread of a host-name look-up.
#include "comm/socket/host_lookup.h"

#include "comm/socket/socket_transport.h"

#include <mutex>
#include <system_error>
#include <thread>

namespace vek::comm {

// The thread writes the three answer fields once, under the mutex. Poll copies them under the same
// mutex, so it never sees a half-written answer.
struct HostLookup::Shared {
    std::mutex mutex;
    Result result = Result::Pending;
    std::string dotted;
    std::int32_t error = 0;
};

bool HostLookup::Start(const std::string& name)
{
    // The thread holds its own copy of this pointer and of `name`. Both outlive the HostLookup if
    // it is destroyed first.
    auto shared = std::make_shared<Shared>();
    try {
        // std::thread throws std::system_error when no thread can start; shared_ is then left as
        // it was.
        std::thread([shared, name] {
            std::string dotted;
            std::int32_t error = 0;
            const bool found = ResolveHost(name, dotted, error);
            const std::lock_guard lock(shared->mutex);
            shared->result = found ? Result::Found : Result::Failed;
            shared->dotted = std::move(dotted);
            shared->error = error;
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    // Assigned only once a thread is running. A second Start replaces the pointer, and the earlier
    // thread's answer reaches nobody.
    shared_ = std::move(shared);
    return true;
}

HostLookup::Result HostLookup::Poll(std::string& dotted, std::int32_t& error) const
{
    // Before any successful Start, Poll reports Failed and leaves `dotted` and `error` untouched.
    if (!shared_)
        return Result::Failed;
    const std::lock_guard lock(shared_->mutex);
    // While still Pending, these copies are an empty string and 0.
    dotted = shared_->dotted;
    error = shared_->error;
    return shared_->result;
}

} // namespace vek::comm
