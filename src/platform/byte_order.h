// Big-endian fields in byte spans, for the records on the wire and the words of cipher blocks,
// and the byte swaps of whole values. Every access is bounded: a field that does not lie wholly
// inside its span is never read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace vek::platform {

// Fixed-size fields: the span's extent is the bound, checked when the span is made.
constexpr std::uint16_t LoadBe16(std::span<const std::uint8_t, 2> in)
{
    return static_cast<std::uint16_t>((in[0] << 8) | in[1]);
}

constexpr std::uint32_t LoadBe32(std::span<const std::uint8_t, 4> in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) |
           (std::uint32_t{in[2]} << 8) | in[3];
}

constexpr void StoreBe16(std::span<std::uint8_t, 2> out, std::uint16_t v)
{
    out[0] = static_cast<std::uint8_t>(v >> 8);
    out[1] = static_cast<std::uint8_t>(v);
}

constexpr void StoreBe32(std::span<std::uint8_t, 4> out, std::uint32_t v)
{
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

// The `N` bytes at `at`. A field past the end is a caller's sizing error (parsers check the
// length of what arrived first): std::out_of_range, and nothing is touched.
template <std::size_t N, class Byte, std::size_t Extent>
constexpr std::span<Byte, N> FieldAt(std::span<Byte, Extent> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < N)
        throw std::out_of_range("byte field outside its record");
    return bytes.subspan(at).template first<N>();
}

constexpr std::uint16_t GetBe16(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadBe16(FieldAt<2>(in, at));
}

constexpr std::uint32_t GetBe32(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadBe32(FieldAt<4>(in, at));
}

constexpr void PutBe16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    StoreBe16(FieldAt<2>(out, at), v);
}

constexpr void PutBe32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    StoreBe32(FieldAt<4>(out, at), v);
}

// The bytes of a whole value in reverse order.
constexpr std::uint16_t ByteSwap16(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v << 8) | (v >> 8));
}

constexpr std::uint32_t ByteSwap32(std::uint32_t v)
{
    return (std::uint32_t{ByteSwap16(static_cast<std::uint16_t>(v))} << 16) |
           ByteSwap16(static_cast<std::uint16_t>(v >> 16));
}

constexpr std::uint64_t ByteSwap64(std::uint64_t v)
{
    return (std::uint64_t{ByteSwap32(static_cast<std::uint32_t>(v))} << 32) |
           ByteSwap32(static_cast<std::uint32_t>(v >> 32));
}

} // namespace vek::platform
