// The connection object's queue of completion callbacks: 100 slots in a ring, filled at the write
// index and emptied at the read index. One step is outstanding at a time, so only a few slots
// are ever in use; the ring is empty when the two indices are equal.
#pragma once

#include "comm/include/DavUvavX.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vek::session {

// A callback for the end of a step, called with the status record the library reported.
struct TCompletion {
    std::function<void(const TCommStatus&)> callback;
    bool listOnly = false; // the marker of a connect that only lists the server processes
};

class TCompletionRing {
public:
    static constexpr std::uint16_t kSlots = 100;

    void Push(TCompletion completion);
    // The oldest completion without removing it; nothing when the ring is empty.
    const TCompletion* Peek() const;
    // Removes and returns the oldest completion. On an empty ring it returns nothing and leaves
    // both indices, so a stray pop can never make the ring look full of cleared slots.
    std::optional<TCompletion> Pop();
    bool Empty() const { return read_ == write_; }

    std::uint16_t ReadIndex() const { return read_; }
    std::uint16_t WriteIndex() const { return write_; }

private:
    std::array<TCompletion, kSlots> slots_{};
    std::uint16_t read_ = 0;
    std::uint16_t write_ = 0;
};

} // namespace vek::session
