// Big-endian 32-bit loads and stores on byte buffers, as both block ciphers read their state.
#pragma once

#include <cstdint>

namespace vek::crypto {

inline std::uint32_t Load32Be(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

inline void Store32Be(std::uint32_t v, std::uint8_t* p)
{
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace vek::crypto
