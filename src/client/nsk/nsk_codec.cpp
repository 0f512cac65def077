// Bounded readers and writers of the object trees' host messages.
#include "client/nsk/nsk_codec.h"

#include "platform/text/byte_order.h"

#include <algorithm>

namespace vek::nsk {

std::string FixedText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width,
                      bool forceNul)
{
    // With a width of 10, `forceNul` yields at most 9 characters. A width of 0 stays 0.
    if (forceNul && width > 0)
        --width;
    return session::FieldText(bytes, at, width);
}

void PutFixedText(std::span<std::uint8_t> out, std::size_t at, std::size_t width,
                  std::string_view text)
{
    // A start past the end writes nothing. The field is clipped to the buffer: a 60-byte buffer at
    // 40 with a width of 50 writes 20 bytes.
    if (at > out.size())
        return;
    width = std::min(width, out.size() - at);
    const std::size_t n = std::min(width, text.size());
    std::copy_n(text.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + n), width - n, std::uint8_t{0});
}

namespace {

bool Inside(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t n)
{
    // Written as a subtraction so that `at + n` cannot overflow.
    return at <= bytes.size() && bytes.size() - at >= n;
}

} // namespace

std::uint16_t ReplyBe16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return Inside(bytes, at, 2) ? platform::GetBe16(bytes, at) : 0;
}

std::uint32_t ReplyBe32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return Inside(bytes, at, 4) ? platform::GetBe32(bytes, at) : 0;
}

std::uint64_t ReplyBe64(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return Inside(bytes, at, 8) ? platform::GetBe64(bytes, at) : 0;
}

std::optional<std::size_t> PageCount(std::size_t announced, std::size_t limit, std::size_t received,
                                     std::size_t entriesAt, std::size_t entrySize)
{
    if (received < entriesAt)
        return std::nullopt; // cut before its entries: the count and what follows it are zeros
    // With a zero `entrySize` nothing counts as arrived, so only a count of zero passes.
    const std::size_t arrived = entrySize > 0 ? (received - entriesAt) / entrySize : 0;
    // An announced 150 with a limit of 100 gives 100. With entries at 26, a size of 10 and 76
    // bytes received, 5 entries arrived, so 100 fails. A download passes a size of 1, so this
    // counts bytes.
    const std::size_t count = std::min(announced, limit);
    if (count > arrived)
        return std::nullopt;
    return count;
}

Continuation ContinuationAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Stays zero when the word did not arrive.
    Continuation word{};
    if (Inside(bytes, at, 2)) {
        word[0] = bytes[at];
        word[1] = bytes[at + 1];
    }
    return word;
}

void PutContinuation(std::span<std::uint8_t> out, std::size_t at, const Continuation& word)
{
    // Writes nothing when the buffer has no room for both bytes.
    if (at <= out.size() && out.size() - at >= 2) {
        out[at] = word[0];
        out[at + 1] = word[1];
    }
}

} // namespace vek::nsk
