// Big-endian readers and writers over byte spans: the one home of the byte order of gateway
// packets and host messages, for the library and the clients alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::platform {

inline void PutU16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v >> 8);
    out[at + 1] = static_cast<std::uint8_t>(v);
}

inline void PutU32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    PutU16(out, at, static_cast<std::uint16_t>(v >> 16));
    PutU16(out, at + 2, static_cast<std::uint16_t>(v));
}

inline std::uint16_t GetU16(std::span<const std::uint8_t> in, std::size_t at)
{
    return static_cast<std::uint16_t>((in[at] << 8) | in[at + 1]);
}

inline std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at)
{
    return (static_cast<std::uint32_t>(GetU16(in, at)) << 16) | GetU16(in, at + 2);
}

} // namespace vek::platform
