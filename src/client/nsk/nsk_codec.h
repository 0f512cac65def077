// The helpers every host message of the object trees is built and read with: fixed text
// fields, numbers that read as zero outside what arrived, entry counts bounded by the bytes
// that carry them, and the continuation words that paged lists echo unchanged.
#pragma once

#include "client/session/road/host_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::nsk {

using session::kHostHeaderSize;

// The text of a fixed field up to its first NUL. With `forceNul` the field's last byte counts
// as a NUL, so the text holds at most width - 1 characters. Bytes past the end of `bytes` (what
// arrived) are not read.
std::string FixedText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width,
                      bool forceNul);

// Writes the first `width` characters of `text` at `at`, zero-filling the rest of the field.
void PutFixedText(std::span<std::uint8_t> out, std::size_t at, std::size_t width,
                  std::string_view text);

// Big-endian numbers of a reply: 0 when the field does not lie wholly inside `bytes`.
std::uint16_t ReplyBe16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t ReplyBe32(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint64_t ReplyBe64(std::span<const std::uint8_t> bytes, std::size_t at);

// The entries of a page: the count it announces, at most `limit`; none when fewer of them
// wholly arrived, or when the page ended before its entries begin. Such a page was cut on its way
// and is a failed request, never a shorter page: taking what arrived would pass a part of the list
// off as the whole of it.
std::optional<std::size_t> PageCount(std::size_t announced, std::size_t limit, std::size_t received,
                                     std::size_t entriesAt, std::size_t entrySize);

// A paged list's continuation word, two raw bytes the client only echoes.
using Continuation = std::array<std::uint8_t, 2>;
Continuation ContinuationAt(std::span<const std::uint8_t> bytes, std::size_t at);
void PutContinuation(std::span<std::uint8_t> out, std::size_t at, const Continuation& word);

// Whether a page that announced more may be followed by another: one that brings nothing new
// (no entries, and the continuation that was sent) would have the client ask for ever.
inline bool PageBroughtSomething(std::size_t entries, const Continuation& sent,
                                 const Continuation& received)
{
    return entries != 0 || sent != received;
}

} // namespace vek::nsk
