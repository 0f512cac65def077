// The session cipher of a connection, as the message path sees it: encrypts and decrypts a
// message body in place.
#pragma once

#include <cstdint>
#include <span>

namespace vek::comm {

class BodyCipher {
public:
    virtual ~BodyCipher() = default;
    virtual void Encrypt(std::span<std::uint8_t> body) = 0;
    virtual void Decrypt(std::span<std::uint8_t> body) = 0;
};

} // namespace vek::comm
