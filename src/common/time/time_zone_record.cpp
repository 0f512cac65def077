// Reading and writing the stored time-zone record field by field, little-endian.
#include "common/time/time_zone_record.h"

#include "platform/text/byte_order.h"

namespace vek::common {

namespace {

// Reads fields in order from a byte span whose length the caller has checked.
class LeReader {
public:
    // The reader keeps no bounds of its own: ParseTimeZoneInformation first checks for exactly 172
    // bytes, and each read moves pos_ on by its width.
    explicit LeReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint16_t U16()
    {
        const auto v = platform::GetLe16(bytes_, pos_);
        pos_ += 2;
        return v;
    }

    std::int32_t I32()
    {
        const auto v = platform::GetLe32(bytes_, pos_);
        pos_ += 4;
        // The unsigned pattern is read as two's complement, so a stored 0xFFFFFFC4 reads as -60.
        return static_cast<std::int32_t>(v);
    }

    void Name(std::array<char16_t, 32>& name)
    {
        // A name is 32 UTF-16 units, 64 bytes, copied whole, the NUL and any units after it
        // included.
        for (auto& c : name) {
            c = static_cast<char16_t>(U16());
        }
    }

    void Time(TSystemTime& t)
    {
        // Eight 16-bit fields, 16 bytes, in declaration order.
        t.wYear = U16();
        t.wMonth = U16();
        t.wDayOfWeek = U16();
        t.wDay = U16();
        t.wHour = U16();
        t.wMinute = U16();
        t.wSecond = U16();
        t.wMilliseconds = U16();
    }

    std::size_t Position() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

class LeWriter {
public:
    // Writes into the caller's array from offset 0, in the same field order as LeReader reads.
    explicit LeWriter(TTimeZoneRecordBytes& out) : out_(out) {}

    void U16(std::uint16_t v)
    {
        platform::PutLe16(out_, pos_, v);
        pos_ += 2;
    }

    void I32(std::int32_t value)
    {
        platform::PutLe32(out_, pos_, static_cast<std::uint32_t>(value));
        pos_ += 4;
    }

    void Name(const std::array<char16_t, 32>& name)
    {
        for (const char16_t c : name) {
            U16(static_cast<std::uint16_t>(c));
        }
    }

    void Time(const TSystemTime& t)
    {
        for (const std::uint16_t v : {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute,
                                      t.wSecond, t.wMilliseconds}) {
            U16(v);
        }
    }

private:
    TTimeZoneRecordBytes& out_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<TTimeZoneInformation> ParseTimeZoneInformation(std::span<const std::uint8_t> bytes)
{
    // Any other length, shorter or longer, is refused before a field is read.
    if (bytes.size() != kTimeZoneRecordSize) {
        return std::nullopt;
    }
    TTimeZoneInformation tzi;
    LeReader r(bytes);
    tzi.Bias = r.I32();
    r.Name(tzi.StandardName);
    r.Time(tzi.StandardDate);
    tzi.StandardBias = r.I32();
    r.Name(tzi.DaylightName);
    r.Time(tzi.DaylightDate);
    tzi.DaylightBias = r.I32();
    // 4 + 64 + 16 + 4 + 64 + 16 + 4 = 172, so the check confirms that the reads used exactly one
    // record.
    return r.Position() == kTimeZoneRecordSize ? std::optional(tzi) : std::nullopt;
}

TTimeZoneRecordBytes SerializeTimeZoneInformation(const TTimeZoneInformation& tzi)
{
    // Zero-initialised, though each of the 172 bytes is written below.
    TTimeZoneRecordBytes out{};
    LeWriter w(out);
    // This order must match ParseTimeZoneInformation and the struct's offsets, or stored records
    // will not read back.
    w.I32(tzi.Bias);
    w.Name(tzi.StandardName);
    w.Time(tzi.StandardDate);
    w.I32(tzi.StandardBias);
    w.Name(tzi.DaylightName);
    w.Time(tzi.DaylightDate);
    w.I32(tzi.DaylightBias);
    return out;
}

} // namespace vek::common
