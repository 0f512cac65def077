// The 7010 reply read field by field from byte tables: every flag and number at its offset, "None"
// for a zero, the dictionary cut to its 49 characters, and a reply that ends early.
#include "client/quality/pwd_quality_reply.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::quality;

std::vector<std::uint8_t> Reply(std::size_t size = kPwdQualityReplySize)
{
    return std::vector<std::uint8_t>(size, 0);
}

// Writes `v` big-endian at `at` and `at + 1`, so 0x0104 becomes the bytes 0x01 then 0x04; both
// offsets must lie inside `r`, because operator[] does no bound check.
void PutWord(std::vector<std::uint8_t>& r, std::size_t at, std::uint16_t v)
{
    r[at] = static_cast<std::uint8_t>(v >> 8);
    r[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

TEST(PwdQualityReply, EachFlagIsReadFromItsOwnWord)
{
    // Each row pairs a byte offset with a flag member of the view, so one loop can read any flag
    // through a pointer to member.
    const struct {
        std::size_t at;
        bool TPwdQualityView::*flag;
    } rows[] = {
        {22, &TPwdQualityView::qualityOn},        {36, &TPwdQualityView::notDictionary},
        {38, &TPwdQualityView::notMatchUser},     {40, &TPwdQualityView::subNotMatchUser},
        {42, &TPwdQualityView::subNotDictionary}, {44, &TPwdQualityView::notCurrent},
        {46, &TPwdQualityView::noRepeat},         {48, &TPwdQualityView::noSequence},
        {100, &TPwdQualityView::upLowCase},
    };
    // Each word goes alone into a fresh zero reply, so the row's flag must read true and every
    // other flag false; 0x0001 sets only the low byte, 0x0100 only the high byte, and 0xFF00 the
    // whole high byte.
    for (const auto& row : rows) {
        // Either byte of the word sets the flag.
        for (const std::uint16_t word : {0x0001, 0x0100, 0xFF00}) {
            auto bytes = Reply();
            PutWord(bytes, row.at, word);
            const TPwdQualityView v = ReadPwdQualityReply(bytes);
            // Every row is checked, not only the one written, so a flag read from a neighbouring
            // offset also fails.
            for (const auto& other : rows)
                EXPECT_EQ(v.*(other.flag), other.at == row.at) << row.at << " set, " << other.at;
        }
    }
}

TEST(PwdQualityReply, NumbersAreBigEndianAndZeroShowsAsNone)
{
    const struct {
        std::size_t at;
        std::uint16_t TPwdQualityView::*number;
    } rows[] = {
        {24, &TPwdQualityView::minChars},       {26, &TPwdQualityView::minAlpha},
        {28, &TPwdQualityView::minNumeric},     {30, &TPwdQualityView::minSpecial},
        {32, &TPwdQualityView::maxSame},        {34, &TPwdQualityView::maxSameConsec},
        {102, &TPwdQualityView::minUpper},      {104, &TPwdQualityView::minLower},
        {106, &TPwdQualityView::minMustChange},
    };
    auto bytes = Reply();
    // Row i gets 0x0100 + i + 1, from 0x0101 for the first row to 0x0109 for the ninth; a nonzero
    // high byte shows the byte order, and distinct values show no two fields share an offset.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        PutWord(bytes, rows[i].at, static_cast<std::uint16_t>(0x0100 + i + 1));
    const TPwdQualityView v = ReadPwdQualityReply(bytes);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(v.*(rows[i].number), 0x0100 + i + 1) << rows[i].at;

    // Zero is shown as "None" and every other value in decimal, up to the largest 16-bit value.
    EXPECT_EQ(ShowQualityNumber(0), "None");
    EXPECT_EQ(ShowQualityNumber(7), "7");
    EXPECT_EQ(ShowQualityNumber(65535), "65535");
}

TEST(PwdQualityReply, TheDictionaryNameKeepsAtMost49Characters)
{
    const std::string fifty(50, 'D');
    auto bytes = Reply();
    std::copy(fifty.begin(), fifty.end(), bytes.begin() + 50);
    PutWord(bytes, 100, 1); // the word after the field stays its own
    // The fiftieth 'D' sits at byte 99, just before the flag word at 100, so a true upLowCase
    // shows the name is cut without running into the next field.
    TPwdQualityView v = ReadPwdQualityReply(bytes);
    EXPECT_EQ(v.dictionary, std::string(49, 'D'));
    EXPECT_TRUE(v.upLowCase);

    const std::string name = "$SYSTEM.SAFE.DICT";
    bytes = Reply();
    // A shorter name is kept whole, because the zero bytes after it end it.
    std::copy(name.begin(), name.end(), bytes.begin() + 50);
    EXPECT_EQ(ReadPwdQualityReply(bytes).dictionary, name);
}

TEST(PwdQualityReply, FieldsBeyondAShortReplyReadAsZeroOrEmpty)
{
    // The reply ends inside the dictionary name: what arrived counts, nothing after it.
    auto bytes = Reply(60);
    // The 60-byte reply holds the words at 22, 28 and 48 and only the first 10 bytes of the
    // dictionary field at 50, so the name reads as those 10 characters and every field from offset
    // 100 on reads false or zero.
    PutWord(bytes, 22, 1);
    PutWord(bytes, 28, 4);
    PutWord(bytes, 48, 1);
    const std::string name = "$DATA.DICTIONARY";
    std::copy(name.begin(), name.begin() + 10, bytes.begin() + 50);
    TPwdQualityView v = ReadPwdQualityReply(bytes);
    EXPECT_TRUE(v.qualityOn);
    EXPECT_EQ(v.minNumeric, 4);
    EXPECT_TRUE(v.noSequence);
    EXPECT_EQ(v.dictionary, "$DATA.DICT");
    EXPECT_FALSE(v.upLowCase);
    EXPECT_EQ(v.minUpper, 0);
    EXPECT_EQ(v.minMustChange, 0);

    // A header alone, and a reply cut inside a word.
    bytes = Reply(23);
    // With 23 bytes the flag word at 22 has only its first byte, and the expected false shows that
    // a cut word is not read at all, even though the byte that arrived is nonzero.
    bytes[22] = 1;
    v = ReadPwdQualityReply(bytes);
    EXPECT_FALSE(v.qualityOn);
    // An empty reply gives an empty dictionary name instead of failing.
    EXPECT_TRUE(ReadPwdQualityReply({}).dictionary.empty());
}

} // namespace
