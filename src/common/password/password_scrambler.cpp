// The legacy password scrambler; see password_scrambler.h.
//
// Record of 12 bytes: bytes 0, 1, 10 and 11 hold the 32-bit generator state (low byte first in
// that order), bytes 2..9 the password characters and then filler bytes of 128 and above, each
// combined by exclusive-or with a key byte drawn from the generator.
#include "common/password/password_scrambler.h"

#include "common/text/text_utils.h"
#include "platform/secrets/secure_random.h"
#include "platform/secrets/wipe.h"

#include <array>
#include <cstdint>

namespace vek::common {

namespace {

using Record = std::array<std::uint8_t, 12>;

// Linear congruential generator; a draw below n advances the state and takes the high 32 bits of
// state * n.
class ScrambleGenerator {
public:
    explicit ScrambleGenerator(std::uint32_t state) : state_(state) {}
    std::uint32_t State() const { return state_; }
    std::uint32_t Below(std::uint32_t n)
    {
        state_ = state_ * kMultiplier + kIncrement;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * n) >> 32);
    }
    std::uint8_t KeyByte() { return static_cast<std::uint8_t>(Below(255) + 1); }

private:
    static constexpr std::uint32_t kMultiplier = 1664525u;
    static constexpr std::uint32_t kIncrement = 1013904223u;
    std::uint32_t state_;
};

void PutSeed(Record& r, std::uint32_t s)
{
    r[0] = static_cast<std::uint8_t>(s);
    r[1] = static_cast<std::uint8_t>(s >> 8);
    r[10] = static_cast<std::uint8_t>(s >> 16);
    r[11] = static_cast<std::uint8_t>(s >> 24);
}

std::uint32_t GetSeed(const Record& r)
{
    return static_cast<std::uint32_t>(r[0]) | static_cast<std::uint32_t>(r[1]) << 8 |
           static_cast<std::uint32_t>(r[10]) << 16 | static_cast<std::uint32_t>(r[11]) << 24;
}

// Wipes the record however the function leaves.
struct RecordWiper {
    Record& r;
    ~RecordWiper() { platform::WipeSecret(r.data(), r.size()); }
};

} // namespace

bool IsScrambledPassword(std::string_view text)
{
    if (text.size() != kScrambledLength)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool ScramblePassword(std::string& text)
{
    if (text.size() > kScrambleMaxPassword)
        return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 128)
            return false;

    std::uint32_t start = 0;
    platform::FillSecureRandom(std::as_writable_bytes(std::span(&start, 1)));
    ScrambleGenerator gen(start);
    Record r{};
    RecordWiper wipe{r};
    for (auto& b : r)
        b = static_cast<std::uint8_t>(gen.Below(126) + 128);
    PutSeed(r, gen.State());
    for (std::size_t i = 2; i <= 9; ++i) {
        const std::size_t k = i - 2;
        const std::uint8_t plain = k < text.size() ? static_cast<std::uint8_t>(text[k]) : r[i];
        r[i] = static_cast<std::uint8_t>(plain ^ gen.KeyByte());
    }
    std::string out;
    out.reserve(kScrambledLength);
    for (const auto b : r)
        out += IntToHexN(b, 2);
    platform::WipeSecret(text.data(), text.size());
    text = std::move(out);
    return true;
}

void UnscramblePassword(std::string& text)
{
    Record r{};
    RecordWiper wipe{r};
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::string_view pair =
            std::string_view(text).substr(std::min(text.size(), 2 * i), 2);
        r[i] = pair.size() == 2 ? static_cast<std::uint8_t>(HexToInt(pair)) : 0;
    }
    ScrambleGenerator gen(GetSeed(r));
    std::string out;
    for (std::size_t i = 2; i <= 9; ++i) {
        const auto ch = static_cast<std::uint8_t>(r[i] ^ gen.KeyByte());
        if (ch < 128)
            out.push_back(static_cast<char>(ch));
    }
    platform::WipeSecret(text.data(), text.size());
    text = std::move(out);
}

} // namespace vek::common
