// A host name looked up on a thread of its own, so that the caller's thread never waits for the
// resolver: the completion polls ask for the answer, and the step's time-out bounds the wait.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vek::comm {

class HostLookup {
public:
    enum class Result { Pending, Found, Failed };

    // Starts looking up `name`; false when no thread could be started.
    bool Start(const std::string& name);
    // The answer so far: Found with the first IPv4 address as dotted text, Failed with the
    // socket error number of the look-up.
    Result Poll(std::string& dotted, std::int32_t& error) const;

private:
    // Shared with the thread: a look-up that is abandoned (time-out, disconnect) finishes on its
    // own and the last owner frees what it holds.
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace vek::comm
