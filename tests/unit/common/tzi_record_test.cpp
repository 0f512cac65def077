// The 172-byte time-zone record: layout, round trip and wrong sizes.
#include "common/tzi_record.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::common;

// Builds a western European record: the names are copied into the fixed arrays, leaving the rest
// as default-constructed.
TZI WestEurope()
{
    TZI z;
    z.Bias = -60;
    const std::u16string standard = u"W. Europe Standard Time";
    const std::u16string daylight = u"W. Europe Daylight Time";
    std::copy(standard.begin(), standard.end(), z.StandardName.begin());
    std::copy(daylight.begin(), daylight.end(), z.DaylightName.begin());
    // The braces fill wYear, wMonth, wDayOfWeek, wDay, wHour and the rest, as the offsets checked
    // below show: month 10, day 5, hour 3.
    z.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    z.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    z.StandardBias = 0;
    z.DaylightBias = -60;
    return z;
}

TEST(TziRecord, FieldsSitAtTheirOffsetsLittleEndian)
{
    const auto bytes = EncodeTZI(WestEurope());
    ASSERT_EQ(bytes.size(), 172u);
    EXPECT_EQ(bytes[0], 0xC4); // -60
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[kTziStandardNameOffset], 'W');
    EXPECT_EQ(bytes[kTziStandardNameOffset + 1], 0);
    EXPECT_EQ(bytes[kTziStandardDateOffset + 2], 10); // wMonth
    EXPECT_EQ(bytes[kTziStandardDateOffset + 6], 5);  // wDay
    EXPECT_EQ(bytes[kTziStandardDateOffset + 8], 3);  // wHour
    // 'D' is character 10 of "W. Europe Daylight Time", so it sits at byte 20 of the name.
    EXPECT_EQ(bytes[kTziDaylightNameOffset + 20], 'D');
    EXPECT_EQ(bytes[kTziDaylightDateOffset + 2], 3);
    EXPECT_EQ(bytes[kTziDaylightBiasOffset], 0xC4);
    EXPECT_EQ(bytes[kTziStandardBiasOffset], 0);
}

TEST(TziRecord, RoundTripsAndRefusesOtherSizes)
{
    const TZI zone = WestEurope();
    const auto bytes = EncodeTZI(zone);
    EXPECT_EQ(DecodeTZI(bytes), zone);
    // A default record survives the round trip as well.
    EXPECT_EQ(DecodeTZI(EncodeTZI(TZI{})), TZI{});
    // Empty, one byte, one short, one over and two whole records are all refused; only exactly 172
    // bytes decode.
    for (const std::size_t size : {0u, 1u, 171u, 173u, 344u}) {
        std::vector<std::uint8_t> other(size, 0);
        EXPECT_FALSE(DecodeTZI(other)) << size;
    }
}

} // namespace
