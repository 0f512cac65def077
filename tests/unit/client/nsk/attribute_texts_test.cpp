// The texts of a file's attribute fields, owner numbers typed and shown, the date patterns the
// windows use, and the name helpers of the tree.
#include "client/nsk/nsk_query.h"
#include "client/nsk/vek_nsk.h"
#include "common/time/date_format.h"
#include "fake_nsk_engine.h"
#include "support/temp_home.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::nsk;
using vek::common::FormatDateTime;
using vek::common::OwnerIdParse;

TEST(AttributeTexts, FileTypesAndStates)
{
    // Types 0 to 3 get a name, other values show bare, and 0xFFFF shows as -1, so the value is
    // read as signed 16 bits.
    EXPECT_EQ(FormatFileType(0), "0 (unstructured)");
    EXPECT_EQ(FormatFileType(1), "1 (relative)");
    EXPECT_EQ(FormatFileType(2), "2 (entry - sequenced)");
    EXPECT_EQ(FormatFileType(3), "3 (key - sequenced)");
    EXPECT_EQ(FormatFileType(9), "9");
    EXPECT_EQ(FormatFileType(0xFFFF), "-1");

    // Each state value is paired with its expected text; several values share a text (0x8000 and
    // 0x0001 both read "open").
    const struct {
        std::uint16_t state;
        const char* text;
    } states[] = {{0, "closed"},          {0x8000, "open"},   {0x0001, "open"},
                  {0x4000, "crash open"}, {0x6000, "broken"}, {0x5000, "corrupt"},
                  {0x7000, "corrupt"}};
    for (const auto& c : states)
        EXPECT_EQ(FormatFileState(c.state), c.text) << c.state;
}

TEST(AttributeTexts, OwnersShowThreeDigitsEach)
{
    // High byte, comma, low byte, each padded to three digits: 0x0311 is 3 and 17, giving
    // "003,017".
    EXPECT_EQ(FormatOwnerId(0x0102), "001,002");
    EXPECT_EQ(FormatOwnerId(0xFFFF), "255,255");
    EXPECT_EQ(FormatOwnerId(0x0311), "003,017");
}

TEST(AttributeTexts, TypedOwnersParseOrCancel)
{
    // The owner is first × 256 + second: "1,2" gives 258 and "100,200" gives 25800. "300,1" is
    // 76801, which would wrap modulo 65536 to 11265 = 44 × 256 + 1. Malformed shapes or
    // out-of-range parts cancel, while non-digits give NotANumber.
    const struct {
        const char* text;
        OwnerIdParse outcome;
        std::uint16_t owner;
    } cases[] = {
        {" 1,2 ", OwnerIdParse::Ok, 258},
        {"100,200", OwnerIdParse::Ok, 25800},
        {"255,255", OwnerIdParse::Ok, 0xFFFF},
        {"1234,5", OwnerIdParse::Cancel, 0},   // comma in fifth place
        {",12", OwnerIdParse::Cancel, 0},      // leading comma
        {"12,", OwnerIdParse::Cancel, 0},      // trailing comma
        {"100,2000", OwnerIdParse::Cancel, 0}, // eight characters
        {"12", OwnerIdParse::Cancel, 0},       // no comma
        {"300,1", OwnerIdParse::Cancel, 0},    // would wrap into 44,1
        {"1,256", OwnerIdParse::Cancel, 0},
        {"1a,2", OwnerIdParse::NotANumber, 0},
        {"1,x", OwnerIdParse::NotANumber, 0},
    };
    for (const auto& c : cases) {
        const auto result = ParseOwnerId(c.text);
        EXPECT_EQ(result.outcome, c.outcome) << c.text;
        // The owner is only defined for Ok, so other outcomes check the outcome alone.
        if (c.outcome == OwnerIdParse::Ok) {
            EXPECT_EQ(result.owner, c.owner) << c.text;
        }
    }
}

// 16 December 2026, 06:05:04.007 as a date-time value.
double Sample()
{
    // The fraction is seconds into the day over 86400: 21904.007 / 86400 ≈ 0.25352.
    return 46372.0 + (6 * 3600.0 + 5 * 60.0 + 4.007) / 86400.0;
}

TEST(DateFormat, ThePatternsOfTheWindows)
{
    // "z" shows milliseconds unpadded (7) and "zzz" padded (007). Quoted text passes through
    // literally.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"dd-mmm-yyyy hh:nn", "16-Dec-2026 06:05"},
        {"dd-mmm-yyyy hh:nn:ss.z", "16-Dec-2026 06:05:04.7"},
        {"mmmm d, yyyy  hh:nn:ss.zzz", "December 16, 2026  06:05:04.007"},
        {"c", "12/16/2026 6:05:04 AM"},
        {"DD-MMM-YY", "16-Dec-26"},
        {"hh:mm", "06:05"}, // m after an hour is the minute
        {"d/m/yyyy", "16/12/2026"},
        {"ddd dddd", "Wed Wednesday"},
        {"h:nn am/pm", "6:05 am"},
        {"'at' hh \"o'clock\"", "at 06 o'clock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, Sample()), c.text) << c.pattern;
    // With no time of day, "c" drops the time part. 0.75 of a day is 18:00, shown as "6 PM".
    EXPECT_EQ(FormatDateTime("c", 46372.0), "12/16/2026");
    EXPECT_EQ(FormatDateTime("h AM/PM", 46372.75), "6 PM");
    // A day count far beyond any calendar date gives empty text rather than a date.
    EXPECT_EQ(FormatDateTime("yyyy", 1e9), "");
}

TEST(AttributeTexts, AZeroTimestampShowsNoDate)
{
    // Zero means no timestamp, so nothing is shown instead of an epoch date.
    EXPECT_EQ(FormatJulianTimestamp("dd-mmm-yyyy hh:nn", 0), "");
    // 1 January 2000, 00:00 Greenwich time (sessions show Greenwich time until told otherwise).
    const std::int64_t julian = 210'866'760'000'000'000 + 946'684'800'000'000;
    EXPECT_EQ(FormatJulianTimestamp("dd-mmm-yyyy hh:nn", julian), "01-Jan-2000 00:00");
}

TEST(NameHelpers, QualifyWithTheHomeNode)
{
    test::FakeNskEngine engine;
    // The spaces and lower case show that HomeNodeName trims and upper-cases.
    engine.home = " \\alpha ";
    EXPECT_EQ(HomeNodeName(engine), "\\ALPHA");
    // A name without a node gets the home node and a dot in front. One starting with a backslash
    // is kept as is, and a blank name gives "".
    EXPECT_EQ(QualifyNskName(engine, "$DATA.SUB.FILE"), "\\ALPHA.$DATA.SUB.FILE");
    EXPECT_EQ(QualifyNskName(engine, "  $DATA.SUB  "), "\\ALPHA.$DATA.SUB");
    EXPECT_EQ(QualifyNskName(engine, "\\N1.$X"), "\\N1.$X");
    EXPECT_EQ(QualifyNskName(engine, "   "), "");
    // These helpers answer from the home node already held, without sending the engine a request.
    EXPECT_TRUE(engine.sent.empty());
}

TEST(NameHelpers, NodeAndVolumeOfAName)
{
    // The node part is upper-cased; a name with no leading backslash has no node.
    EXPECT_EQ(ExtractNodeName("\\n1.$data.sub"), "\\N1");
    EXPECT_EQ(ExtractNodeName("\\N1"), "\\N1");
    EXPECT_EQ(ExtractNodeName("$DATA.SUB"), "");
    // The volume is upper-cased. When the part after the node does not start with '$', there is no
    // volume.
    EXPECT_EQ(ExtractVolumeName("\\N1.$data.SUB.FILE"), "$DATA");
    EXPECT_EQ(ExtractVolumeName("\\N1.$DATA"), "$DATA");
    EXPECT_EQ(ExtractVolumeName("\\N1.SUB"), "");
}

TEST(NameHelpers, ChildrenSortByCaptionWithCase)
{
    TVekNskCollection children;
    for (const char* caption : {"beta", "Alpha", "B", "alpha", "B"}) {
        auto node = std::make_unique<TVekNsk>(nullptr);
        node->Caption = caption;
        // Level records the insertion order (beta0 Alpha1 B2 alpha3 B4) so the result shows where
        // each item came from.
        node->Level = static_cast<int>(children.Items().size());
        AddNskChild(children, std::move(node));
    }
    const auto order = [&] {
        std::string out;
        for (int i = 0; i < children.Count(); ++i)
            out += NskChildAt(children, i)->Node()->Caption +
                   std::to_string(NskChildAt(children, i)->Node()->Level) + " ";
        return out;
    };
    SortNskChildren(children, true);
    // Upper case sorts before lower case, and the two "B" items keep insertion order (2 before 4)
    // in both directions.
    EXPECT_EQ(order(), "Alpha1 B2 B4 alpha3 beta0 ");
    SortNskChildren(children, false);
    EXPECT_EQ(order(), "beta0 alpha3 B2 B4 Alpha1 ");
    // Five items, so index 5 is one past the end and gives null.
    EXPECT_EQ(NskChildAt(children, 5), nullptr);
}

// Made where the desktop never made it; the home folder where it cannot be, never the program's.
TEST(NameHelpers, TheDocumentsFolderOrElseTheHomeFolder)
{
    {
        vek::test::TempHome home;
        // The second call returns the same folder the first one created.
        EXPECT_EQ(GetDocumentsFolder(), (home.root() / "Documents").string());
        EXPECT_TRUE(std::filesystem::is_directory(home.root() / "Documents"));
        EXPECT_EQ(GetDocumentsFolder(), (home.root() / "Documents").string());
    }
    vek::test::TempHome home;
    // A file at that path forces the fallback to the home folder itself.
    std::ofstream(home.root() / "Documents") << "a file where the folder would be";
    EXPECT_EQ(GetDocumentsFolder(), home.root().string());
}

} // namespace
