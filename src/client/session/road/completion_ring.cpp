// The completion ring; see completion_ring.h.
#include "client/session/road/completion_ring.h"

#include <utility>

namespace vek::session {

// Push writes at the write index and then advances it. After 100 pushes with no pops, the write
// index equals the read index again, so the ring reads as empty.
void TCompletionRing::Push(TCompletion completion)
{
    slots_[write_] = std::move(completion);
    // The index wraps modulo kSlots, so slot 99 is followed by slot 0.
    write_ = static_cast<std::uint16_t>((write_ + 1) % kSlots);
}

const TCompletion* TCompletionRing::Peek() const
{
    return Empty() ? nullptr : &slots_[read_];
}

std::optional<TCompletion> TCompletionRing::Pop()
{
    if (Empty())
        return std::nullopt;
    // std::exchange moves the callback out and leaves an empty TCompletion in the slot, so
    // whatever the callback captured is released now rather than when the slot is next written.
    std::optional<TCompletion> out = std::exchange(slots_[read_], TCompletion{});
    read_ = static_cast<std::uint16_t>((read_ + 1) % kSlots);
    return out;
}

} // namespace vek::session
