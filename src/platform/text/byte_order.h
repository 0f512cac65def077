// Fixed-width integers in byte spans, big-endian (the records on the wire, the words of cipher
// blocks) and little-endian (stored records), and the byte swaps of whole values. Every access
// is bounded: a field that does not lie wholly inside its span is never read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace vek::platform {

namespace detail {

// Written out byte by byte (no loops), so that the compiler sees a plain load or store with a
// byte swap where one is needed.
template <bool kBigEndian>
constexpr std::uint16_t Load16(std::span<const std::uint8_t, 2> in)
{
    const unsigned high = in[kBigEndian ? 0 : 1];
    const unsigned low = in[kBigEndian ? 1 : 0];
    return static_cast<std::uint16_t>((high << 8) | low);
}

template <bool kBigEndian>
constexpr std::uint32_t Load32(std::span<const std::uint8_t, 4> in)
{
    const std::uint32_t high = Load16<kBigEndian>(kBigEndian ? in.first<2>() : in.last<2>());
    const std::uint32_t low = Load16<kBigEndian>(kBigEndian ? in.last<2>() : in.first<2>());
    return (high << 16) | low;
}

template <bool kBigEndian>
constexpr std::uint64_t Load64(std::span<const std::uint8_t, 8> in)
{
    const std::uint64_t high = Load32<kBigEndian>(kBigEndian ? in.first<4>() : in.last<4>());
    const std::uint64_t low = Load32<kBigEndian>(kBigEndian ? in.last<4>() : in.first<4>());
    return (high << 32) | low;
}

template <bool kBigEndian>
constexpr void Store16(std::span<std::uint8_t, 2> out, std::uint16_t v)
{
    out[kBigEndian ? 0 : 1] = static_cast<std::uint8_t>(v >> 8);
    out[kBigEndian ? 1 : 0] = static_cast<std::uint8_t>(v);
}

template <bool kBigEndian>
constexpr void Store32(std::span<std::uint8_t, 4> out, std::uint32_t v)
{
    Store16<kBigEndian>(kBigEndian ? out.first<2>() : out.last<2>(),
                        static_cast<std::uint16_t>(v >> 16));
    Store16<kBigEndian>(kBigEndian ? out.last<2>() : out.first<2>(), static_cast<std::uint16_t>(v));
}

} // namespace detail

// The `N` bytes at `at`. A field past the end is a caller's sizing error (parsers check the
// length of what arrived first): std::out_of_range, and nothing is touched.
template <std::size_t N, class Byte, std::size_t Extent>
constexpr std::span<Byte, N> FieldAt(std::span<Byte, Extent> bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < N)
        throw std::out_of_range("byte field outside its record");
    return bytes.subspan(at).template first<N>();
}

// Fixed-size fields: the span's extent is the bound, checked when the span is made.
constexpr std::uint16_t LoadBe16(std::span<const std::uint8_t, 2> in)
{
    return detail::Load16<true>(in);
}
constexpr std::uint32_t LoadBe32(std::span<const std::uint8_t, 4> in)
{
    return detail::Load32<true>(in);
}
constexpr std::uint16_t LoadLe16(std::span<const std::uint8_t, 2> in)
{
    return detail::Load16<false>(in);
}
constexpr std::uint32_t LoadLe32(std::span<const std::uint8_t, 4> in)
{
    return detail::Load32<false>(in);
}
constexpr std::uint64_t LoadBe64(std::span<const std::uint8_t, 8> in)
{
    return detail::Load64<true>(in);
}
constexpr std::uint64_t LoadLe64(std::span<const std::uint8_t, 8> in)
{
    return detail::Load64<false>(in);
}
constexpr void StoreBe16(std::span<std::uint8_t, 2> out, std::uint16_t v)
{
    detail::Store16<true>(out, v);
}
constexpr void StoreBe32(std::span<std::uint8_t, 4> out, std::uint32_t v)
{
    detail::Store32<true>(out, v);
}
constexpr void StoreLe16(std::span<std::uint8_t, 2> out, std::uint16_t v)
{
    detail::Store16<false>(out, v);
}
constexpr void StoreLe32(std::span<std::uint8_t, 4> out, std::uint32_t v)
{
    detail::Store32<false>(out, v);
}

// Fields at an offset, bounded by FieldAt.
constexpr std::uint16_t GetBe16(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadBe16(FieldAt<2>(in, at));
}
constexpr std::uint32_t GetBe32(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadBe32(FieldAt<4>(in, at));
}
constexpr std::uint16_t GetLe16(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadLe16(FieldAt<2>(in, at));
}
constexpr std::uint32_t GetLe32(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadLe32(FieldAt<4>(in, at));
}
constexpr std::uint64_t GetBe64(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadBe64(FieldAt<8>(in, at));
}
constexpr std::uint64_t GetLe64(std::span<const std::uint8_t> in, std::size_t at)
{
    return LoadLe64(FieldAt<8>(in, at));
}
constexpr void PutBe16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    StoreBe16(FieldAt<2>(out, at), v);
}
constexpr void PutBe32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    StoreBe32(FieldAt<4>(out, at), v);
}
constexpr void PutLe16(std::span<std::uint8_t> out, std::size_t at, std::uint16_t v)
{
    StoreLe16(FieldAt<2>(out, at), v);
}
constexpr void PutLe32(std::span<std::uint8_t> out, std::size_t at, std::uint32_t v)
{
    StoreLe32(FieldAt<4>(out, at), v);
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
