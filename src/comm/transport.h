// What the connection engine needs from a byte stream to the gateway. The socket layer provides
// it for TCP; tests provide an in-memory one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::comm {

// Outcome of one transport call. `error` is a socket error number in the Winsock numbering
// (10054 for a reset connection, ...), so codes and texts stay the same on every platform.
struct IoResult {
    bool ok = true;
    std::int32_t error = 0;
    std::size_t bytes = 0;
};

inline constexpr std::size_t kUnknownWaiting = SIZE_MAX;

class Transport {
public:
    virtual ~Transport() = default;
    // Sends some of the bytes (maybe fewer than given); bytes = how many went out.
    virtual IoResult Send(std::span<const std::uint8_t> bytes) = 0;
    // How many bytes can be read now without waiting, or kUnknownWaiting when the transport
    // cannot tell without a read of its own (its Receive never waits, and says).
    virtual IoResult Waiting() = 0;
    // Reads at most into.size() bytes, never waiting: 0 bytes when nothing has arrived.
    virtual IoResult Receive(std::span<std::uint8_t> into) = 0;
    // Closes the stream; later calls are not made.
    virtual IoResult Close() = 0;
};

} // namespace vek::comm
