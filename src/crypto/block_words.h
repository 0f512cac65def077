// A cipher block as the big-endian 32-bit words both block ciphers and the chaining work on.
#pragma once

#include "platform/text/byte_order.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::crypto {

// The words of the block that starts at `block`; callers have checked that the whole block is
// there.
template <std::size_t W>
void LoadWords(const std::uint8_t* block, std::uint32_t (&words)[W])
{
    // Fixed-size word spans: in bounds by construction, so the hot loops carry no checks.
    for (std::size_t w = 0; w < W; ++w)
        words[w] = platform::LoadBe32(std::span<const std::uint8_t, 4>(block + 4 * w, 4));
}

template <std::size_t W>
void StoreWords(const std::uint32_t (&words)[W], std::uint8_t* block)
{
    for (std::size_t w = 0; w < W; ++w)
        platform::StoreBe32(std::span<std::uint8_t, 4>(block + 4 * w, 4), words[w]);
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
