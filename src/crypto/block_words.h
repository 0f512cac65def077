// A cipher block as the big-endian 32-bit words both block ciphers and the chaining work on.
#pragma once

#include "platform/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::crypto {

template <std::size_t W>
void LoadWords(std::span<const std::uint8_t, 4 * W> block, std::uint32_t (&words)[W])
{
    for (std::size_t w = 0; w < W; ++w)
        words[w] = platform::GetBe32(block, 4 * w);
}

template <std::size_t W>
void StoreWords(const std::uint32_t (&words)[W], std::span<std::uint8_t, 4 * W> block)
{
    for (std::size_t w = 0; w < W; ++w)
        platform::PutBe32(block, 4 * w, words[w]);
}

// The same for a block that starts at `p`; callers have checked that the whole block is there.
template <std::size_t W>
void LoadWords(const std::uint8_t* p, std::uint32_t (&words)[W])
{
    LoadWords<W>(std::span<const std::uint8_t, 4 * W>(p, 4 * W), words);
}

template <std::size_t W>
void StoreWords(const std::uint32_t (&words)[W], std::uint8_t* p)
{
    StoreWords<W>(words, std::span<std::uint8_t, 4 * W>(p, 4 * W));
}

// One block from `in` to `out` (the same buffer or apart) through `crypt`, which works on the
// block's words in place.
template <std::size_t W, class Crypt>
void CryptBlock(const std::uint8_t* in, std::uint8_t* out, Crypt&& crypt)
{
    std::uint32_t words[W];
    LoadWords(in, words);
    crypt(words);
    StoreWords(words, out);
}

} // namespace vek::crypto
