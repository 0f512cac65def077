// The system and volume windows' values read from reply byte tables: fields that fill their
// width, replies cut short or empty, mirroring in either byte order, volumes under a megabyte
// and past what 32 bits count, and the capacity chart's rounding.
#include "client/properties/system_properties.h"
#include "client/properties/volume_properties.h"
#include "platform/text/byte_order.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::properties;
using vek::platform::PutBe16;
using vek::platform::PutBe32;

// Returns a reply sized to TNskSystemPropertiesReply and zero-filled, so any text shorter than its
// field ends in NULs. It writes a big-endian 16-bit value at offset 2, then the four texts at
// offsets 22, 32, 42 and 92 with widths 10, 10, 50 and 50.
std::vector<std::uint8_t> SystemReply(const char* expand, const char* release, const char* number,
                                      const char* sysnn)
{
    std::vector<std::uint8_t> reply(sizeof(TNskSystemPropertiesReply), 0);
    PutBe16(reply, 2, 6031);
    // Copies at most the field's width and writes no terminator. A text as long as its field, such
    // as "0123456789" in a ten-byte field, therefore leaves no NUL inside that field, which the
    // fill test depends on.
    const auto put = [&reply](std::size_t at, std::size_t width, const char* text) {
        std::memcpy(reply.data() + at, text, std::min(std::strlen(text), width));
    };
    put(22, 10, expand);
    put(32, 10, release);
    put(42, 50, number);
    put(92, 50, sysnn);
    return reply;
}

// The caption is the system name passed in plus " Properties". The system name is taken from the
// argument, not from the reply.
TEST(SystemProperties, TheFourTextsAndTheCaption)
{
    const SystemProperties view =
        ReadSystemProperties("\\ALPHA", SystemReply("212", "J06.19", "078345", "$SYSTEM.SYS01"));
    EXPECT_EQ(view.caption, "\\ALPHA Properties");
    EXPECT_EQ(view.system, "\\ALPHA");
    EXPECT_EQ(view.expandNumber, "212");
    EXPECT_EQ(view.softwareRelease, "J06.19");
    EXPECT_EQ(view.systemNumber, "078345");
    EXPECT_EQ(view.currentSysNn, "$SYSTEM.SYS01");
}

// Each field is read as if its last byte were a terminator, even when the next field follows with
// no NUL between. A ten-byte field gives nine characters and a fifty-byte field gives forty-nine.
TEST(SystemProperties, TextsThatFillTheirFieldsAreCutAtTheFieldsLastByte)
{
    const std::string fifty(50, 'N');
    const SystemProperties view = ReadSystemProperties(
        "\\ALPHA", SystemReply("0123456789", "ABCDEFGHIJ", fifty.c_str(), fifty.c_str()));
    EXPECT_EQ(view.expandNumber, "012345678");
    EXPECT_EQ(view.softwareRelease, "ABCDEFGHI");
    EXPECT_EQ(view.systemNumber, std::string(49, 'N'));
    EXPECT_EQ(view.currentSysNn, std::string(49, 'N'));
}

TEST(SystemProperties, AReplyCutShortShowsOnlyWhatArrived)
{
    std::vector<std::uint8_t> reply = SystemReply("212", "J06.19", "078345", "$SYSTEM.SYS01");
    reply.resize(36); // the node number and the first four letters of the release
    // Resizing to 36 keeps bytes 0 to 35, which hold the whole expand field (22 to 31) and bytes
    // 32 to 35 of the release. The release reads "J06." and the fields at 42 and 92 read empty
    // instead of failing.
    const SystemProperties view = ReadSystemProperties("\\ALPHA", reply);
    EXPECT_EQ(view.expandNumber, "212");
    EXPECT_EQ(view.softwareRelease, "J06.");
    EXPECT_EQ(view.systemNumber, "");
    EXPECT_EQ(view.currentSysNn, "");
    // Host texts are 8-bit: a Latin-1 letter reaches the window as the same letter.
    reply = SystemReply("212", "J06.19", "078345", "$SYSTEM.SYS\xE9");
    // The expected text is the UTF-8 form of the same letter: 0xE9 becomes the two bytes 0xC3
    // 0xA9. This checks a Latin-1 conversion, not a byte copy.
    EXPECT_EQ(ReadSystemProperties("\\ALPHA", reply).currentSysNn, "$SYSTEM.SYS\xC3\xA9");
}

// Holds the values of a volume reply, with defaults of device 3 and subtype 36. Bytes() writes the
// words and counts big-endian at 22 to 41, the four raw mirror bytes at 42, and the two type texts
// in ten-byte fields at 46 and 56.
struct VolumeReply {
    std::uint16_t device = 3;
    std::uint16_t subtype = 36;
    std::int32_t freePages = 0;
    std::int32_t extents = 0;
    std::int32_t biggest = 0;
    std::int32_t capacity = 0;
    // Kept as raw bytes so a test can put a nonzero byte at either end of the field and check that
    // the flag is found in either byte order.
    std::array<std::uint8_t, 4> mirrored{};
    std::string diskType = "4604";
    std::string mirrorType = "4605";

    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> reply(sizeof(TNskVolumePropertiesReply), 0);
        PutBe16(reply, 2, 6006);
        PutBe16(reply, 22, device);
        PutBe16(reply, 24, subtype);
        // The signed counts are cast so PutBe32 writes their two's-complement bits unchanged.
        PutBe32(reply, 26, static_cast<std::uint32_t>(freePages));
        PutBe32(reply, 30, static_cast<std::uint32_t>(extents));
        PutBe32(reply, 34, static_cast<std::uint32_t>(biggest));
        PutBe32(reply, 38, static_cast<std::uint32_t>(capacity));
        std::copy(mirrored.begin(), mirrored.end(), reply.begin() + 42);
        // As in SystemReply, the copy stops at ten bytes and adds no terminator, so a ten-letter
        // type fills its field.
        std::memcpy(reply.data() + 46, diskType.data(), std::min<std::size_t>(diskType.size(), 10));
        std::memcpy(reply.data() + 56, mirrorType.data(),
                    std::min<std::size_t>(mirrorType.size(), 10));
        return reply;
    }
};

// Sets the default locale to US English so the expected texts can use "," as the thousands
// separator and "." as the decimal point. TearDown restores the C locale so later tests do not
// inherit it.
class VolumeProperties : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(VolumeProperties, TheCapacityTextsAreCutNotRounded)
{
    struct Case {
        std::int32_t capacity, freePages, biggest;
        const char *total, *free, *biggestText, *bytes, *pages;
    };
    // A page is 2,048 bytes and a megabyte is 1,000,000 bytes, and figures are truncated, never
    // rounded. For example, 100,000 pages are 204,800,000 bytes, shown as "204 MB". The last case,
    // 2,147,483,647 pages, gives 4,398,046,509,056 bytes, which shows as "4,398,046.50 MB".
    const Case cases[] = {
        // 1,000 pages are 2,048,000 bytes: 2 MB.
        {1000, 0, 0, "2 MB", "0.00 MB", "0.00", "2,048,000 bytes on volume",
         "1,000 pages (2,048  bytes) on volume"},
        // 4,882 pages are 9.998336 MB: 9.99, not 10.00.
        {100000, 4882, 4882, "204 MB", "9.99 MB", "9.99", "204,800,000 bytes on volume",
         "100,000 pages (2,048  bytes) on volume"},
        // 2 GiB and more: past what 32 bits of bytes hold.
        {1048576, 1048575, 524288, "2,147 MB", "2,147.48 MB", "1,073.74",
         "2,147,483,648 bytes on volume", "1,048,576 pages (2,048  bytes) on volume"},
        {0x7FFFFFFF, 0x7FFFFFFF, 0, "4,398,046 MB", "4,398,046.50 MB", "0.00",
         "4,398,046,509,056 bytes on volume", "2,147,483,647 pages (2,048  bytes) on volume"},
    };
    // Extents is 17 in every case, which shows that the extent count is printed as a plain integer
    // whatever the capacity.
    for (const Case& c : cases) {
        VolumeReply reply;
        reply.capacity = c.capacity;
        reply.freePages = c.freePages;
        reply.biggest = c.biggest;
        reply.extents = 17;
        const auto view = ReadVolumeProperties("\\ALPHA.$DATA", reply.Bytes());
        // Each expectation streams the page count so a failure names its case.
        EXPECT_TRUE(view.capacityShown) << c.capacity;
        EXPECT_EQ(view.totalCapacity, c.total) << c.capacity;
        EXPECT_EQ(view.freeSpace, c.free) << c.capacity;
        EXPECT_EQ(view.biggestExtent, c.biggestText) << c.capacity;
        EXPECT_EQ(view.totalExtents, "17") << c.capacity;
        EXPECT_EQ(view.volumeSizeBytes, c.bytes) << c.capacity;
        EXPECT_EQ(view.volumeSizePages, c.pages) << c.capacity;
    }
}

// A capacity under one megabyte and a reply holding only the 22-byte header give the same result:
// capacityShown is false, the four capacity texts are "N/A" and both size labels are empty.
TEST_F(VolumeProperties, UnderOneMegabyteOrAnEmptyReplyShowsNoCapacity)
{
    VolumeReply small;
    small.capacity = 488; // 999,424 bytes
    small.freePages = 100;
    std::vector<std::uint8_t> headerOnly = small.Bytes();
    // Cutting at 22 drops every field from the device word onward. Missing bytes then read as
    // zero: the device and subtype become 0 and the mirror flag reads as unmirrored.
    headerOnly.resize(22);
    for (const auto& bytes : {small.Bytes(), headerOnly}) {
        const auto view = ReadVolumeProperties("\\ALPHA.$TINY", bytes);
        EXPECT_FALSE(view.capacityShown);
        EXPECT_EQ(view.totalCapacity, "N/A");
        EXPECT_EQ(view.freeSpace, "N/A");
        EXPECT_EQ(view.totalExtents, "N/A");
        EXPECT_EQ(view.biggestExtent, "N/A");
        EXPECT_EQ(view.volumeSizeBytes, "");
        EXPECT_EQ(view.volumeSizePages, "");
    }
    // With no mirror bytes the volume reads as unmirrored. Mirror type therefore shows "N/A" while
    // disk type is plainly empty: the "N/A" comes from the flag, not from the type field.
    const auto empty = ReadVolumeProperties("\\ALPHA.$TINY", headerOnly);
    EXPECT_EQ(empty.mirrored, "No");
    EXPECT_EQ(empty.mirrorType, "N/A");
    EXPECT_EQ(empty.diskType, "");
    EXPECT_EQ(empty.deviceType, "Device type is 0, subtype 0");
}

TEST_F(VolumeProperties, MirroringInEitherByteOrderAndTypesThatFillTheirField)
{
    struct Case {
        std::array<std::uint8_t, 4> flag;
        const char *mirrored, *mirrorType;
    };
    // The first three flags put a nonzero byte in the last byte, the first byte and a middle byte,
    // and all three read "Yes". Only the all-zero flag reads "No", and it replaces the stored
    // mirror type with "N/A".
    const Case cases[] = {
        {{0, 0, 0, 1}, "Yes", "MIRRORTYP1"},
        {{1, 0, 0, 0}, "Yes", "MIRRORTYP1"},
        {{0, 0x80, 0, 0}, "Yes", "MIRRORTYP1"},
        {{0, 0, 0, 0}, "No", "N/A"},
    };
    for (const Case& c : cases) {
        VolumeReply reply;
        reply.capacity = 1000;
        reply.mirrored = c.flag;
        reply.diskType = "DISKTYPE10"; // ten letters, no NUL
        reply.mirrorType = "MIRRORTYP1";
        const auto view = ReadVolumeProperties("\\ALPHA.$DATA", reply.Bytes());
        EXPECT_EQ(view.caption, "\\ALPHA.$DATA Properties");
        EXPECT_EQ(view.volume, "\\ALPHA.$DATA");
        EXPECT_EQ(view.mirrored, c.mirrored);
        EXPECT_EQ(view.mirrorType, c.mirrorType);
        // The ten-letter type comes back whole, unlike the system texts, which lose their last
        // byte to an implied terminator.
        EXPECT_EQ(view.diskType, "DISKTYPE10");
        EXPECT_EQ(view.deviceType, "Device type is 3, subtype 36");
    }
}

// The chart uses whole megabytes and rounds exact halves to the even neighbour. Shares are each
// rounded value over their sum, with one decimal: 8 of 10 is "80.0%" and 2 of 10 is "20.0%".
TEST_F(VolumeProperties, TheChartTakesWholeMegabytesRoundedHalvesToEven)
{
    VolumeReply reply;
    reply.capacity = 4883;  // 10.000384 MB: 10 MB
    reply.freePages = 1221; // 2.500608 MB: 2.50 MB, charted as 2; used 7.50, charted as 8
    auto view = ReadVolumeProperties("\\ALPHA.$DATA", reply.Bytes());
    EXPECT_EQ(view.freeSpace, "2.50 MB");
    ASSERT_EQ(view.chart.series.size(), 2u);
    EXPECT_EQ(view.chart.rowLabel, "Volume Capacity");
    EXPECT_EQ(view.chart.series[0].label, "Used Space");
    EXPECT_EQ(view.chart.series[0].value, 8);
    EXPECT_EQ(view.chart.series[0].share, "80.0%");
    EXPECT_EQ(view.chart.series[1].label, "Free Space");
    EXPECT_EQ(view.chart.series[1].value, 2);
    EXPECT_EQ(view.chart.series[1].share, "20.0%");

    reply.freePages = 1709; // 3.50 MB: 4; used 6.50: 6
    view = ReadVolumeProperties("\\ALPHA.$DATA", reply.Bytes());
    // Here 6.50 goes down to 6 and 3.50 goes up to 4, and the two still sum to the whole 10.
    EXPECT_EQ(view.chart.series[0].value, 6);
    EXPECT_EQ(view.chart.series[1].value, 4);

    // Shares of nothing are nought; a third of the whole carries one decimal.
    EXPECT_EQ(CapacityChart(0, 0).series[0].share, "0.0%");
    // With used 2 and free 1 the shares are 66.666… and 33.333…, shown as "66.7%" and "33.3%".
    EXPECT_EQ(CapacityChart(2, 1).series[0].share, "66.7%");
    EXPECT_EQ(CapacityChart(2, 1).series[1].share, "33.3%");
}

} // namespace
