// The 172-byte time-zone record; see tzi_record.h.
#include "tzi_record.h"

namespace vek::common {

namespace {

// Writes fields little-endian into the fixed 172-byte array, advancing pos_ with no bounds check.
// EncodeTZI's calls must add up to exactly 4 + 64 + 16 + 4 + 64 + 16 + 4 = 172 bytes.
class Writer {
public:
    explicit Writer(std::array<std::uint8_t, kTziSize>& out) : out_(out) {}
    void U16(std::uint16_t v)
    {
        // Low byte first, then high byte; the casts keep only the lowest 8 bits of each.
        out_[pos_++] = static_cast<std::uint8_t>(v);
        out_[pos_++] = static_cast<std::uint8_t>(v >> 8);
    }
    void I32(std::int32_t v)
    {
        // Works on the unsigned form so that the shift moves the two's-complement bits. For
        // example, -60 becomes 0xFFFFFFC4 and is written C4 FF FF FF.
        const auto u = static_cast<std::uint32_t>(v);
        U16(static_cast<std::uint16_t>(u));
        U16(static_cast<std::uint16_t>(u >> 16));
    }
    void Name(const std::array<char16_t, 32>& name)
    {
        for (const char16_t c : name)
            U16(static_cast<std::uint16_t>(c));
    }
    void Date(const SystemTime& t)
    {
        // Eight u16 fields in the record's order, in which the day of week comes before the day.
        for (const std::uint16_t v : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute,
                                      t.wSecond, t.wMilliseconds})
            U16(v);
    }

private:
    std::array<std::uint8_t, kTziSize>& out_;
    std::size_t pos_ = 0;
};

// Mirrors Writer read for read. It relies on DecodeTZI's size check to keep its 86 two-byte reads
// inside the span.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    std::uint16_t U16()
    {
        // Both bytes are promoted to int before the shift, so the high byte lands in bits 8 to 15.
        const auto v = static_cast<std::uint16_t>(in_[pos_] | in_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::int32_t I32()
    {
        const std::uint32_t lo = U16();
        const std::uint32_t hi = U16();
        // Rebuilds the signed value from the two halves. For example, lo 0xFFC4 and hi 0xFFFF give
        // 0xFFFFFFC4, which is -60.
        return static_cast<std::int32_t>(lo | hi << 16);
    }
    void Name(std::array<char16_t, 32>& name)
    {
        for (auto& c : name)
            c = static_cast<char16_t>(U16());
    }
    void Date(SystemTime& t)
    {
        for (std::uint16_t* v : {&t.wYear, &t.wMonth, &t.wDayOfWeek, &t.wDay, &t.wHour, &t.wMinute,
                                 &t.wSecond, &t.wMilliseconds})
            *v = U16();
    }

private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

} // namespace

// The array starts zeroed, and the fields are written in the header's offset order, so each lands
// at its documented offset.
std::array<std::uint8_t, kTziSize> EncodeTZI(const TZI& zone)
{
    std::array<std::uint8_t, kTziSize> out{};
    Writer w(out);
    w.I32(zone.Bias);
    w.Name(zone.StandardName);
    w.Date(zone.StandardDate);
    w.I32(zone.StandardBias);
    w.Name(zone.DaylightName);
    w.Date(zone.DaylightDate);
    w.I32(zone.DaylightBias);
    return out;
}

std::optional<TZI> DecodeTZI(std::span<const std::uint8_t> bytes)
{
    // Any other length is refused before reading, which keeps every Reader access in range.
    if (bytes.size() != kTziSize)
        return std::nullopt;
    TZI zone;
    Reader r(bytes);
    zone.Bias = r.I32();
    r.Name(zone.StandardName);
    r.Date(zone.StandardDate);
    zone.StandardBias = r.I32();
    r.Name(zone.DaylightName);
    r.Date(zone.DaylightDate);
    zone.DaylightBias = r.I32();
    return zone;
}

} // namespace vek::common
