// The stored 172-byte zone record: field offsets, byte order and length checks.
#include "common/time/time_zone_record.h"
#include "zone_fixtures.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::common;

// Offsets: Bias 0, StandardName 4 (32 UTF-16 units), StandardDate 68 (eight 16-bit fields),
// StandardBias 84, DaylightName 88, DaylightDate 152, DaylightBias 168, 172 bytes in all.
TEST(ZoneRecord, FieldsAtTheirOffsetsLittleEndian)
{
    TTimeZoneInformation z = test::WesternEurope();
    z.StandardName[0] = u'W';
    z.StandardName[1] = u'\u00e9';
    z.DaylightName[30] = u'Z';
    z.StandardDate.wMilliseconds = 0x1234;
    const auto bytes = SerializeTimeZoneInformation(z);
    ASSERT_EQ(bytes.size(), 172U);
    // Bias -60
    EXPECT_EQ(bytes[0], 0xC4);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[4], 'W');
    EXPECT_EQ(bytes[5], 0);
    // Each UTF-16 unit is stored low byte first, so U+00E9 at name index 1 lands as E9 at byte 6.
    EXPECT_EQ(bytes[6], 0xE9);
    EXPECT_EQ(bytes[68 + 2], 10); // StandardDate.wMonth
    EXPECT_EQ(bytes[68 + 6], 5);  // StandardDate.wDay
    // wMilliseconds is the eighth field of the date, at 68 + 14, low byte first.
    EXPECT_EQ(bytes[68 + 14], 0x34);
    EXPECT_EQ(bytes[68 + 15], 0x12);
    EXPECT_EQ(bytes[84], 0);        // StandardBias
    EXPECT_EQ(bytes[88 + 60], 'Z'); // DaylightName[30]
    EXPECT_EQ(bytes[152 + 2], 3);   // DaylightDate.wMonth
    EXPECT_EQ(bytes[152 + 8], 2);   // DaylightDate.wHour
    EXPECT_EQ(bytes[168], 0xC4);    // DaylightBias -60
    EXPECT_EQ(ParseTimeZoneInformation(bytes), z);
}

TEST(ZoneRecord, OnlyExactlyOneRecordParses)
{
    const auto bytes = SerializeTimeZoneInformation(test::EasternAustralia());
    const std::vector<std::uint8_t> all(bytes.begin(), bytes.end());
    EXPECT_TRUE(ParseTimeZoneInformation(all));
    // 171 bytes, 173 bytes and nothing at all are refused.
    EXPECT_FALSE(ParseTimeZoneInformation(std::span(all).first(171)));
    std::vector<std::uint8_t> longer = all;
    longer.push_back(0);
    EXPECT_FALSE(ParseTimeZoneInformation(longer));
    EXPECT_FALSE(ParseTimeZoneInformation({}));
    const std::vector<std::uint8_t> zeros(172, 0);
    // 172 zero bytes parse and give a value-initialised record.
    EXPECT_EQ(ParseTimeZoneInformation(zeros), TTimeZoneInformation{});
}

} // namespace
