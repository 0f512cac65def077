// A fixed-capacity byte buffer for messages that carry secrets (logon requests with passwords):
// its bytes are wiped whenever its content is replaced or cleared, and when it is released.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace vek::platform {

class SecretBuffer {
public:
    // Room for `capacity` bytes, all zero; the size starts at 0.
    explicit SecretBuffer(std::size_t capacity);
    ~SecretBuffer() { Wipe(); }
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    // Wipes the old content, then keeps the first min(capacity, size) bytes of `bytes`.
    void Assign(std::span<const std::uint8_t> bytes);
    // Wipes every byte of the room and sets the size to `size` (at most the capacity).
    void Zero(std::size_t size);
    // Wipes every byte of the room; the size becomes 0.
    void Wipe();

    std::span<std::uint8_t> Bytes() { return {data_.get(), size_}; }
    std::span<const std::uint8_t> Bytes() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

} // namespace vek::platform
