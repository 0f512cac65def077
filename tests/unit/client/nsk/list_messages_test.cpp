// The file side's list messages as bytes: what each request carries where, and what a reader
// takes from a reply, never more than arrived.
#include "client/nsk/file_list_messages.h"
#include "platform/text/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek::nsk;
using vek::platform::GetBe16;
using vek::platform::PutBe16;

using Bytes = std::vector<std::uint8_t>;

// Writes each byte as two upper-case hex digits, from at for n bytes.
std::string Hex(const Bytes& bytes, std::size_t at, std::size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = at; i < at + n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

TEST(ListMessages, RequestsCarryTheirFieldsWhereTheHostReadsThem)
{
    // A volume request holds four bytes at 22, ending with the two continuation bytes.
    Bytes volumes(kVolumesRequestSize, 0);
    BuildNamePageRequest(volumes, {0x01, 0x07}, {});
    EXPECT_EQ(Hex(volumes, 22, 4), "00640107");

    // Filling the buffer with 0xEE shows that the builder zeroes the unused part of the 10-byte
    // volume field and the byte after it.
    Bytes subvolumes(kSubvolumesRequestSize, 0xEE);
    BuildNamePageRequest(subvolumes, {0, 0}, "$DATA");
    EXPECT_EQ(Hex(subvolumes, 22, 14), "00640000244441544100000000"
                                       "00");

    Bytes files(sizeof(TFilePageRequest), 0xEE);
    // A code of -1 is written as FFFF at 26. An eight-character subvolume fills its field with no
    // terminator, and bytes 46 and 47 are zeroed over the fill.
    BuildFilePageRequest(files, {0x01, 0x02}, -1, "$DATA", "SUBVOLUM");
    EXPECT_EQ(Hex(files, 22, 6), "00640102FFFF");
    EXPECT_EQ(Hex(files, 28, 10), "24444154410000000000");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(files.data()) + 38, 8), "SUBVOLUM");
    EXPECT_EQ(files[46], 0);
    EXPECT_EQ(files[47], 0);
    BuildFilePageRequest(files, {}, 101, "$DATA", "S");
    EXPECT_EQ(GetBe16(files, 26), 101);

    Bytes attributes(sizeof(TFileAttributesRequest), 0xEE);
    const std::string longName(60, 'X');
    // A name longer than the 50-byte field is cut to 50 characters.
    BuildFileAttributesRequest(attributes, longName);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(attributes.data()) + 22, 50),
              std::string(50, 'X'));
}

// Builds a name reply with the count at 22, the continuation at 24 and 25, and names "$V0", "$V1"
// and so on in 10-byte slots from 26.
Bytes NameReply(std::uint16_t count, Continuation continuation, int names)
{
    Bytes reply(26 + 10 * static_cast<std::size_t>(names), 0);
    PutBe16(reply, 22, count);
    reply[24] = continuation[0];
    reply[25] = continuation[1];
    for (int i = 0; i < names; ++i) {
        const std::string name = "$V" + std::to_string(i);
        std::memcpy(reply.data() + 26 + 10 * i, name.data(), name.size());
    }
    return reply;
}

// Names taken are bounded by the announced count, by a limit of 100 a page, and by the bytes that
// arrived. 150 announced with 120 present gives 100, and the page is not cut. 40 announced with
// only 7 present marks the page cut and takes none.
TEST(ListMessages, NamePagesAreBoundedByTheirCountTheLimitAndWhatArrived)
{
    const struct {
        const char* what;
        std::uint16_t count;
        int names;
        std::size_t taken;
        bool cut;
    } cases[] = {
        {"as announced", 3, 3, 3, false},
        {"more announced than a page holds", 150, 120, 100, false},
        {"more announced than arrived", 40, 7, 0, true},
        {"a reply that is only a header: its count never came", 100, -3, 0, true},
    };
    for (const auto& c : cases) {
        Bytes reply = c.names >= 0 ? NameReply(c.count, {}, c.names) : Bytes(22, 0);
        // A header-only reply gets a nonzero code at offset 2 and has no count field at all.
        if (c.names < 0)
            PutBe16(reply, 2, 6003);
        const NamePage page = ReadNamePage(reply);
        EXPECT_EQ(page.names.size(), c.taken) << c.what;
        EXPECT_EQ(page.cut, c.cut) << c.what;
        EXPECT_FALSE(page.more) << c.what;
    }
}

TEST(ListMessages, OnlyTheContinuationsFirstByteAnnouncesMore)
{
    // 00 01 says no more. 01 00 says more and is kept as the continuation to send next.
    EXPECT_FALSE(ReadNamePage(NameReply(1, {0x00, 0x01}, 1)).more);
    const NamePage more = ReadNamePage(NameReply(1, {0x01, 0x00}, 1));
    EXPECT_TRUE(more.more);
    EXPECT_EQ(more.continuation, (Continuation{0x01, 0x00}));
}

TEST(ListMessages, ANameFillingItsFieldLosesItsTenthCharacter)
{
    // A 10-byte slot yields at most nine characters, so "$ABCDEFGHI" reads as "$ABCDEFGH".
    Bytes reply = NameReply(1, {}, 1);
    std::memcpy(reply.data() + 26, "$ABCDEFGHI", 10);
    EXPECT_EQ(ReadNamePage(reply).names, (std::vector<std::string>{"$ABCDEFGH"}));
}

TEST(ListMessages, FilePagesStartAtTwentyEightWithFortyFourBytesAnEntry)
{
    // Each entry is 33 attribute bytes and then an 11-byte name field, of which ten characters are
    // taken. The 0xAA bytes after the counted entries are ignored.
    Bytes reply(28 + 44 * 2 + 20, 0xAA); // bytes past the entries it counts
    PutBe16(reply, 22, 2);
    reply[24] = 0;
    // Only byte 24 decides "more", so a 5 in byte 25 still leaves more false.
    reply[25] = 5;
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = 28 + 44 * static_cast<std::size_t>(i);
        std::memset(reply.data() + at, i + 1, 33);
        std::memcpy(reply.data() + at + 33, "FILENAMEXYZ", 11);
    }
    const FilePage page = ReadFilePage(reply);
    ASSERT_EQ(page.files.size(), 2u);
    EXPECT_EQ(page.files[0].name, "FILENAMEXY");
    EXPECT_EQ(page.files[1].attributes[0], 2);
    EXPECT_EQ(page.files[1].attributes[32], 2);
    EXPECT_FALSE(page.more);
    // With room for only two entries, a count of 3 marks the page cut and drops every entry, not
    // just the last.
    PutBe16(reply, 22, 3); // a third entry cut off: the page failed
    EXPECT_TRUE(ReadFilePage(reply).cut);
    EXPECT_TRUE(ReadFilePage(reply).files.empty());
}

TEST(ListMessages, AnAttributeRecordIsTakenOnlyWhole)
{
    // The record is the 33 bytes from 22, so 55 bytes is just enough and 54 gives nothing.
    Bytes reply(55, 0);
    reply[22] = 0x12;
    reply[54] = 0x34;
    const auto record = ReadFileAttributes(reply);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[0], 0x12);
    EXPECT_EQ((*record)[32], 0x34);
    reply.resize(54);
    EXPECT_FALSE(ReadFileAttributes(reply));
}

TEST(ListMessages, AttributeFieldsReadBigEndian)
{
    const Bytes record = {
        0x00, 0xB8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, // time
        0xFF, 0xFF, 0x00, 0x65, 0x20, 0x01, 0x80, 0x00, // type code security state
        0xFF, 0xFF, 0xFF, 0xFE, 0x01, 0x02, 0x00, 0x10, // eof owner pext
        0x00, 0x20, 0xFF, 0xFF, 'N',  'U',  'N',  'U',  0};
    const FileAttributesView view(record);
    ASSERT_TRUE(view.Present());
    EXPECT_EQ(view.ModifiedTime(), 0x00B8000000000001);
    EXPECT_EQ(view.FileType(), 0xFFFF);
    EXPECT_EQ(view.FileCode(), 101);
    EXPECT_EQ(view.Security() & kProgIdFlag, kProgIdFlag);
    EXPECT_EQ(view.FileState(), 0x8000);
    // The EOF is a signed 32-bit value, so FF FF FF FE reads as -2.
    EXPECT_EQ(view.Eof(), -2);
    EXPECT_EQ(view.Owner(), 0x0102);
    EXPECT_EQ(view.PrimaryExtent(), 16);
    EXPECT_EQ(view.SecondaryExtent(), 32);
    EXPECT_EQ(view.MaxExtents(), 0xFFFF);
    EXPECT_EQ(view.Vector(), "NUNU");
    // A 32-byte buffer is too short to be a record, and its fields read as 0.
    EXPECT_FALSE(FileAttributesView(Bytes(32, 1)).Present());
    EXPECT_EQ(FileAttributesView(Bytes(32, 1)).FileCode(), 0);
}

} // namespace
