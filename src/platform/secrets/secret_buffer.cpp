// Wiped byte buffers; see secret_buffer.h.
#include "platform/secrets/secret_buffer.h"

#include "platform/secrets/wipe.h"

#include <algorithm>
#include <cstring>

namespace vek::platform {

// make_unique of an array value-initialises it, so every byte of the room starts at zero.
SecretBuffer::SecretBuffer(std::size_t capacity)
    : data_(std::make_unique<std::uint8_t[]>(capacity)), capacity_(capacity)
{}

void SecretBuffer::Assign(std::span<const std::uint8_t> bytes)
{
    // The whole room is wiped first, so bytes of a longer earlier content cannot linger past the
    // new size. With a capacity of 16, assigning 20 bytes keeps the first 16.
    Wipe();
    size_ = std::min(capacity_, bytes.size());
    if (size_ > 0)
        std::memcpy(data_.get(), bytes.data(), size_);
}

void SecretBuffer::Zero(std::size_t size)
{
    Wipe();
    size_ = std::min(capacity_, size);
}

void SecretBuffer::Wipe()
{
    // A zero capacity has no room to wipe, so only the size is reset.
    if (data_ && capacity_ > 0)
        WipeSecret(data_.get(), capacity_);
    size_ = 0;
}

} // namespace vek::platform
