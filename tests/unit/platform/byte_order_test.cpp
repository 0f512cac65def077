// The byte-order codec: big-endian most significant byte first, little-endian least significant
// first, every field bounded by its span, and the byte swaps of whole values.
#include "platform/text/byte_order.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace {

using namespace vek::platform;

TEST(ByteOrder, BigEndianPutsTheMostSignificantByteFirstLittleEndianTheLeast)
{
    using Bytes = std::array<std::uint8_t, 8>;
    // Each Order holds one byte order's functions and expected results, so the same checks run on
    // both orders.
    struct Order {
        const char* name;
        void (*put16)(std::span<std::uint8_t>, std::size_t, std::uint16_t);
        void (*put32)(std::span<std::uint8_t>, std::size_t, std::uint32_t);
        std::uint16_t (*get16)(std::span<const std::uint8_t>, std::size_t);
        std::uint32_t (*get32)(std::span<const std::uint8_t>, std::size_t);
        std::uint64_t (*get64)(std::span<const std::uint8_t>, std::size_t);
        Bytes written;        // 0x1234 at 1 and 0xA1B2C3D4 at 4
        std::uint32_t across; // the 32-bit field at 2, over both values
        std::uint64_t whole;  // all eight bytes as one field
    };
    // Byte 0 and byte 3 stay zero between the two fields. The field at 2 spans bytes 34 00 A1 B2
    // big-endian, giving 0x3400A1B2. Little-endian it spans 12 00 D4 C3, read from the last byte,
    // giving 0xC3D40012.
    const Order orders[] = {
        {"big", PutBe16, PutBe32, GetBe16, GetBe32, GetBe64,
         Bytes{0, 0x12, 0x34, 0, 0xA1, 0xB2, 0xC3, 0xD4}, 0x3400A1B2u, 0x00123400A1B2C3D4u},
        {"little", PutLe16, PutLe32, GetLe16, GetLe32, GetLe64,
         Bytes{0, 0x34, 0x12, 0, 0xD4, 0xC3, 0xB2, 0xA1}, 0xC3D40012u, 0xA1B2C3D400123400u},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        Bytes bytes{};
        o.put16(bytes, 1, 0x1234);
        o.put32(bytes, 4, 0xA1B2C3D4u);
        EXPECT_EQ(bytes, o.written);
        EXPECT_EQ(o.get16(bytes, 1), 0x1234);
        EXPECT_EQ(o.get32(bytes, 4), 0xA1B2C3D4u);
        EXPECT_EQ(o.get32(bytes, 2), o.across);
        EXPECT_EQ(o.get64(bytes, 0), o.whole);
        // In the 8-byte buffer, offset 1 leaves 7 bytes for a 64-bit field, offset 5 leaves 3 for
        // a 32-bit field, and offset 7 leaves 1 for a 16-bit field.
        EXPECT_THROW(o.get64(bytes, 1), std::out_of_range);
        EXPECT_THROW(o.get32(bytes, 5), std::out_of_range);
        EXPECT_THROW(o.put16(bytes, 7, 0), std::out_of_range);
        // The refused put at offset 7 must not have written even the one byte that fits.
        EXPECT_EQ(bytes, o.written);
    }
    // These checks run at compile time, so LoadBe32 and LoadLe32 must be usable in constant
    // expressions, or the build fails.
    static_assert(LoadBe32(std::array<std::uint8_t, 4>{0xFF, 0, 0, 0x01}) == 0xFF000001u);
    static_assert(LoadLe32(std::array<std::uint8_t, 4>{0xFF, 0, 0, 0x01}) == 0x010000FFu);
}

TEST(ByteOrder, AFieldPastTheEndIsRefusedAndNothingIsWritten)
{
    std::array<std::uint8_t, 6> bytes{1, 2, 3, 4, 5, 6};
    const auto before = bytes;
    struct Case {
        std::size_t at;
        bool fits16;
        bool fits32;
    };
    // In 6 bytes a 16-bit field fits while at + 2 <= 6, and a 32-bit field while at + 4 <= 6. The
    // case max() - 1 would wrap at + size to a small number, so a bound check done by plain
    // addition would wrongly pass it.
    for (const Case& c :
         {Case{0, true, true}, Case{2, true, true}, Case{3, true, false}, Case{4, true, false},
          Case{5, false, false}, Case{6, false, false}, Case{7, false, false},
          Case{std::numeric_limits<std::size_t>::max() - 1, false, false}}) {
        SCOPED_TRACE(c.at);
        if (c.fits16) {
            EXPECT_NO_THROW(GetBe16(bytes, c.at));
        } else {
            EXPECT_THROW(GetBe16(bytes, c.at), std::out_of_range);
            EXPECT_THROW(PutBe16(bytes, c.at, 0xFFFF), std::out_of_range);
        }
        if (c.fits32) {
            EXPECT_NO_THROW(GetBe32(bytes, c.at));
        } else {
            EXPECT_THROW(GetBe32(bytes, c.at), std::out_of_range);
            EXPECT_THROW(PutBe32(bytes, c.at, 0xFFFFFFFFu), std::out_of_range);
        }
    }
    EXPECT_EQ(bytes, before);
    // An empty span refuses even offset 0.
    EXPECT_THROW(GetBe16({}, 0), std::out_of_range);
}

TEST(ByteOrder, SwapsReverseTheBytesOfTheWholeValue)
{
    static_assert(ByteSwap16(0x1122) == 0x2211);
    EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
    EXPECT_EQ(ByteSwap64(0x0102030405060708ull), 0x0807060504030201ull);
    // Swapping twice gives the original value back.
    EXPECT_EQ(ByteSwap64(ByteSwap64(0xFEDCBA9876543210ull)), 0xFEDCBA9876543210ull);
}

} // namespace
