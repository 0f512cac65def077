// The catalog's records: the two passes that group a catalog's lines, the decoding of an entry's
// columns, the list's sort, the default column widths, and the paged reads of 23 and 42 against
// a scripted host, well-behaved and not.
#include "catalog_replies.h"
#include "client/catalog/catalog_messages.h"
#include "client/catalog/catalog_records.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::catalog;
using namespace vek::catalog::test;
using vek::nsk::test::FakeNskEngine;

// Three INSTALL lines make three entries in their order, the repeated KV230A001 included. A record
// goes only to the first entry whose id begins it, and the globals keep the order they came in.
TEST(CatalogGrouping, FirstPassMakesEntriesAndGlobalsSecondPassHandsOutRecords)
{
    const std::vector<std::string> lines = {
        "CREATION=2026-01-02",
        "install=KV230A001",      // the prefix ignores case
        "VEKGLOBAL_HOME=$SYSTEM", // global
        "vekglobal_LOG=ON",       // global, any case
        "KV230A001_SUBVOLUME=$DATA.KVINST",
        "INSTALL=PA110A002",
        "PA110A002_CONFIG=$DATA.PA.CONF",
        "KV230A001_INSTALL=2026-03-04",
        "kv230a001_POLICY=X",           // ids compare exactly: dropped
        "ZZ999A999_SUBVOLUME=$NOWHERE", // no such entry: dropped
        "VEKGLOBAL_NOEQUALS",           // neither global (no "=") nor anyone's record
        "INSTALL=KV230A001",            // a second entry of the same id gets nothing
    };
    // The second argument picks the default entry: the entry whose id equals PA110A002 is marked
    // isDefault, and KV230A001 is not.
    const CatalogContents c = GroupCatalogRecords(lines, "PA110A002");
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.entries[0].id, "KV230A001");
    EXPECT_FALSE(c.entries[0].isDefault);
    // Each entry's records keep the catalog's order, SUBVOLUME before INSTALL. The lower-case and
    // unknown-id lines are absent from every entry.
    EXPECT_EQ(c.entries[0].records,
              (CatalogRecords{"KV230A001_SUBVOLUME=$DATA.KVINST", "KV230A001_INSTALL=2026-03-04"}));
    EXPECT_EQ(c.entries[1].id, "PA110A002");
    EXPECT_TRUE(c.entries[1].isDefault);
    EXPECT_EQ(c.entries[1].records, (CatalogRecords{"PA110A002_CONFIG=$DATA.PA.CONF"}));
    // The third entry is the repeated KV230A001, whose records all went to the first one.
    EXPECT_FALSE(c.entries[2].hasRecords);
    EXPECT_TRUE(c.hasGlobals);
    // CREATION carries no entry's id and lands among the globals, beside both VEKGLOBAL lines
    // whatever their case. The VEKGLOBAL line without '=' is left out.
    EXPECT_EQ(c.globals, (CatalogRecords{"CREATION=2026-01-02", "VEKGLOBAL_HOME=$SYSTEM",
                                         "vekglobal_LOG=ON"}));
}

// An id read from a lower-case INSTALL line stays lower case. Only the record spelled the same way
// is kept, and the upper-case one matches nothing.
TEST(CatalogGrouping, LowerCaseIdsKeepTheirRecordsOnlyWhenSpelledAlike)
{
    const CatalogContents c = GroupCatalogRecords(
        {"install=kv230a001", "kv230a001_SUBVOLUME=$A", "KV230A001_SUBVOLUME=$B"}, "");
    ASSERT_EQ(c.entries.size(), 1u);
    EXPECT_EQ(c.entries[0].records, (CatalogRecords{"kv230a001_SUBVOLUME=$A"}));
    // With no global line at all the flag stays false.
    EXPECT_FALSE(c.hasGlobals);
}

// Fields 0 to 5 decode as follows: 0 is the id and 1 a name looked up from its first two letters.
// 2 is a version built from the third to fifth characters, and 3 is everything from the seventh. 4
// and 5 are the SUBVOLUME and INSTALL values from the records.
TEST(CatalogEntryId, DecodesEachFieldBoundedByWhatTheIdHolds)
{
    const CatalogRecords records = {"KV230A001_SUBVOLUME=$SYSTEM.OLD", "KV230A001_INSTALL=2025",
                                    "KV230A001_SUBVOLUME=$SYSTEM.KVINST",
                                    "KV230A001_INSTALL=2026-05-06 10:11"};
    struct Case {
        const char* id;
        int field;
        const char* expected;
    };
    // A short id yields only what it holds. KV2 gives 2. because the dot follows the first version
    // digit, and KV23 gives 2.3. KV gives nothing, since the version would start past its end.
    const Case cases[] = {
        {"KV230A001", 0, "KV230A001"},
        {"KV230A001", 1, "VEK Korvane"},
        {"PA230A001", 1, "Product PA"},
        {"XY230A001", 1, "XY"}, // not in the table: its letters
        {"KV230A001", 2, "2.30"},
        {"KV230A001", 3, "001"},
        {"KV230A001", 4, "$SYSTEM.KVINST"}, // the later record wins
        {"KV230A001", 5, "2026-05-06 10:11"},
        {"KV230A001", 6, ""},
        {"KV230A001", -1, ""},
        {"KV2", 2, "2."},
        {"KV23", 2, "2.3"},
        {"KV23", 3, ""},
        {"KV230A0", 3, "0"},
        {"K", 1, "K"},
        {"KV", 2, ""},
        {"", 1, ""},
        {"", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeCatalogEntryId(&records, c.field, c.id), c.expected)
            << c.id << " field " << c.field;
    // Without records every field decodes empty, even field 0, which needs only the id.
    EXPECT_EQ(DecodeCatalogEntryId(nullptr, 2, "KV230A001"), "");
    EXPECT_EQ(DecodeCatalogEntryId(nullptr, 0, "KV230A001"), "");
}

TEST(CatalogSortOrder, ANewColumnStartsAscendingAndTheSameColumnFlips)
{
    CatalogSort sort;
    // Clicking a column other than the current one selects it ascending; each further click on the
    // same column flips the direction.
    sort.ColumnClick(2);
    EXPECT_EQ(sort.column, 2);
    EXPECT_TRUE(sort.ascending);
    sort.ColumnClick(2);
    EXPECT_FALSE(sort.ascending);
    sort.ColumnClick(2);
    EXPECT_TRUE(sort.ascending);
    sort.ColumnClick(0);
    EXPECT_EQ(sort.column, 0);
    EXPECT_TRUE(sort.ascending);
}

TEST(CatalogSortOrder, ComparesCaptionsOrSubItemsWithoutCaseNegatedWhenDescending)
{
    const QStringList a = {"Product PA", "2.30"};
    const QStringList b = {"product pb", "1.10"};
    // Column 0 compares the captions, and column n above 0 compares sub-item n-1. So column 1 sets
    // Product PA against product pb, and column 2 sets 2.30 against 1.10.
    CatalogSort sort{0, true};
    EXPECT_LT(CompareCatalogItems("kv1", a, "KV2", b, sort), 0);
    sort.ascending = false;
    EXPECT_GT(CompareCatalogItems("kv1", a, "KV2", b, sort), 0);
    sort = {1, true};
    // The captions z and a would order the other way, so column 1 ignores them.
    EXPECT_LT(CompareCatalogItems("z", a, "a", b, sort), 0);
    sort = {2, true};
    // The versions compare as text: '2' is above '1' at the first character.
    EXPECT_GT(CompareCatalogItems("a", a, "b", b, sort), 0);
    sort = {5, true}; // a missing sub-item is empty
    EXPECT_EQ(CompareCatalogItems("a", a, "b", b, sort), 0);
    // Equal texts give 0 in either direction, since negating zero leaves zero.
    EXPECT_EQ(CompareCatalogItems("Same", a, "sAME", a, {0, false}), 0);
}

TEST(CatalogSortOrder, TextsCompareWithAsciiLettersInUpperCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // After upper-casing, '_' (0x5F) sorts above 'B' (0x42), and a_1 against ab gives the same.
    // Folding to lower case instead would put '_' below 'b' (0x62). '$' (0x24) is below '\'
    // (0x5C), and 2.30 follows 10.1 because digits are not read as numbers.
    const Case cases[] = {
        {"kv230a001", "KV230A001", 0},
        {"AB", "ABC", -1},
        {"", "A", -1},
        {"A_1", "AB", 1}, // "_" comes after the upper-case letters
        {"a_1", "ab", 1},
        {"$DATA.KVINST", "\\SYS1", -1},
        {"2.30", "10.1", 1},
    };
    // The result is folded to -1, 0 or 1 so each case states only the direction. Each pair is also
    // checked swapped, which shows the order is antisymmetric.
    const auto sign = [](const char* a, const char* b) {
        const int r = CompareText(QString::fromLatin1(a), QString::fromLatin1(b));
        return (r > 0) - (r < 0);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(c.a, c.b), c.sign) << c.a << " : " << c.b;
        EXPECT_EQ(sign(c.b, c.a), -c.sign) << c.b << " : " << c.a;
    }
    // Letters beyond ASCII keep their case: the host's Latin-1 capital sorts first.
    EXPECT_LT(CompareText(QString::fromLatin1("\xC9"), QString::fromLatin1("\xE9")), 0);
}

TEST(CatalogColumns, DefaultWidthsMeasureTheirSampleTexts)
{
    // Each character is 7 wide, so every expected width reads as sample length times 7 plus
    // padding.
    const auto width = [](const QString& text) { return static_cast<int>(text.size()) * 7; };
    const QString now = QStringLiteral("16/12/2026 08:00");
    // The samples are 9, 11, 7, 12 and 26 characters long. Columns 0, 1 and 4 pad by 10, and
    // columns 2 and 3 by 20. Column 5 measures the given time text plus two characters, 16 + 2
    // here, and an unknown column gets a fixed 50.
    EXPECT_EQ(CatalogColumnWidth(0, width, now), 9 * 7 + 10);
    EXPECT_EQ(CatalogColumnWidth(1, width, now), 11 * 7 + 10);
    EXPECT_EQ(CatalogColumnWidth(2, width, now), 7 * 7 + 20);
    EXPECT_EQ(CatalogColumnWidth(3, width, now), 12 * 7 + 20);
    EXPECT_EQ(CatalogColumnWidth(4, width, now), 26 * 7 + 10);
    EXPECT_EQ(CatalogColumnWidth(5, width, now), 16 * 7 + 2 * 7 + 10);
    EXPECT_EQ(CatalogColumnWidth(9, width, now), 50);
}

TEST(CatalogFileName, ABackslashNameLosesItsSystem)
{
    // A name starting with a backslash loses everything up to and including its first '.'. A bare
    // system name with no dot is kept whole.
    EXPECT_EQ(CatalogFileCaption("\\SYS1.$DATA.VEKCAT.CATALOG"), "$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(CatalogFileCaption("$DATA.VEKCAT.CATALOG"), "$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(CatalogFileCaption("\\SYS1"), "\\SYS1");

    FakeNskEngine engine;
    // The reply's name field from offset 22 is filled without a terminator, and the reader returns
    // at most 49 characters of it.
    engine.answer = [](const SentRequest&) {
        auto bytes = Reply(kMsgCatalogFileName, sizeof(TCatalogFileNameReply));
        std::fill(bytes.begin() + 22, bytes.end(), std::uint8_t{'X'}); // no NUL anywhere
        return ScriptedReply{bytes, true};
    };
    EXPECT_EQ(ReadCatalogFileName(engine, "\\SYS1"), std::string(49, 'X'));
    ASSERT_EQ(engine.sent.size(), 1u);
    // The request is only 22 bytes long and goes to the node passed in.
    EXPECT_EQ(engine.sent[0].bytes.size(), 22u);
    EXPECT_EQ(engine.sent[0].node, "\\SYS1");
}

// A catalog host that pages like the real one: later pages repeat the previous page's last line.
std::vector<std::string> Lines(int n)
{
    std::vector<std::string> lines;
    // Lengths cycle through 0 to 6 x's, so neighbouring lines differ.
    for (int i = 0; i < n; ++i)
        lines.push_back("LINE" + std::to_string(i) + "=" +
                        std::string(static_cast<std::size_t>(i % 7), 'x'));
    return lines;
}

TEST(CatalogPaging, A130LineCatalogComesInThreePagesWithRepeatedLines)
{
    const std::vector<std::string> all = Lines(130);
    FakeNskEngine engine;
    // The host reads its page number from the second character of the context it handed out (P1,
    // P2). Each later page starts one line before the previous one ended: page 0 holds 0-59, page
    // 1 holds 59-118 and page 2 holds 118-129. The reader must drop the 2 repeated lines to return
    // exactly 130.
    engine.answer = [&](const SentRequest& r) {
        const std::string context = Text(r, 280, 50);
        const int page = context.empty() ? 0 : context[1] - '0';
        const std::size_t start = page == 0 ? 0 : 60 + (page - 1) * 59 - 1;
        const std::size_t end = std::min<std::size_t>(all.size(), start + 60);
        return CatalogPage(kMsgCatalogPage,
                           {all.begin() + static_cast<std::ptrdiff_t>(start),
                            all.begin() + static_cast<std::ptrdiff_t>(end)},
                           end < all.size(), "P" + std::to_string(page + 1), "KV230A001");
    };
    const CatalogPages pages = ReadCatalogPages(engine, "\\SYS1");
    EXPECT_EQ(pages.lines, all);
    EXPECT_EQ(pages.defaultId, "KV230A001");
    // Every request asks for 60 lines in a 330-byte message. The first sends an empty resume line
    // and context. Each later one sends the last line received, at 24, and the context the host
    // returned, at 280.
    ASSERT_EQ(engine.sent.size(), 3u);
    for (const SentRequest& r : engine.sent) {
        EXPECT_EQ(r.code, kMsgCatalogPage);
        EXPECT_EQ(r.bytes.size(), 330u);
        EXPECT_EQ(Word(r, 22), 60);
    }
    EXPECT_EQ(Text(engine.sent[0], 24, 256), "");
    EXPECT_EQ(Text(engine.sent[0], 280, 50), "");
    EXPECT_EQ(Text(engine.sent[1], 24, 256), all[59]);
    EXPECT_EQ(Text(engine.sent[1], 280, 50), "P1");
    EXPECT_EQ(Text(engine.sent[2], 24, 256), all[118]);
    EXPECT_EQ(Text(engine.sent[2], 280, 50), "P2");
}

TEST(CatalogPaging, StopsWhereAHostWouldKeepTheReaderForEver)
{
    struct Case {
        const char* what;
        std::function<ScriptedReply(int page)> page;
        std::size_t requests;
        std::size_t lines;
    };
    // A page holding only the repeated line adds nothing and ends the read, even with more set. An
    // empty page ends it at once, and a count of 500 is cut to 60. A failed reply ends the read,
    // keeping what earlier pages gave.
    const Case cases[] = {
        {"only the repeated line, more said",
         [](int page) {
             return page == 0 ? CatalogPage(kMsgCatalogPage, {"A=1", "B=2"}, true)
                              : CatalogPage(kMsgCatalogPage, {"B=2"}, true);
         },
         2, 2},
        {"no lines, more said", [](int) { return CatalogPage(kMsgCatalogPage, {}, true); }, 1, 0},
        {"a count beyond 60 counts as 60",
         [](int) { return CatalogPage(kMsgCatalogPage, Lines(60), false, {}, {}, 500); }, 1, 60},
        {"the first page fails",
         [](int) {
             return ScriptedReply{{}, false};
         },
         1, 0},
        {"the second page fails",
         [](int page) {
             return page == 0 ? CatalogPage(kMsgCatalogPage, {"A=1"}, true)
                              : ScriptedReply{{}, false};
         },
         2, 1},
    };
    for (const Case& c : cases) {
        FakeNskEngine engine;
        int page = 0;
        // page is captured by reference and advanced on each request, so the script sees the
        // request's index; each case gets a fresh engine.
        engine.answer = [&](const SentRequest&) { return c.page(page++); };
        const CatalogPages pages = ReadCatalogPages(engine, "\\SYS1");
        EXPECT_EQ(engine.sent.size(), c.requests) << c.what;
        EXPECT_EQ(pages.lines.size(), c.lines) << c.what;
    }
}

TEST(CatalogPaging, GlobalsSkipALineThatRepeatsTheResumeLineAndSendTheNameEveryTime)
{
    FakeNskEngine engine;
    int page = 0;
    // Page 1 starts with the line page 0 ended on and loses it. Page 2 starts elsewhere and keeps
    // all it holds, so only a first line equal to the resume line is skipped.
    engine.answer = [&](const SentRequest&) {
        switch (page++) {
        case 0:
            return CatalogPage(kMsgCatalogGlobals, {"VEKGLOBAL_A=1", "VEKGLOBAL_B=2"}, true);
        case 1: // repeats B
            return CatalogPage(kMsgCatalogGlobals, {"VEKGLOBAL_B=2", "VEKGLOBAL_C=3"}, true);
        default: // does not repeat
            return CatalogPage(kMsgCatalogGlobals, {"VEKGLOBAL_D=4"}, false, {}, "PA110A002");
        }
    };
    const CatalogPages pages =
        ReadCatalogGlobalPages(engine, "\\SYS1", "\\SYS1.$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(pages.lines, (std::vector<std::string>{"VEKGLOBAL_A=1", "VEKGLOBAL_B=2",
                                                     "VEKGLOBAL_C=3", "VEKGLOBAL_D=4"}));
    // The default id is the one the final page gave; the earlier pages left it empty.
    EXPECT_EQ(pages.defaultId, "PA110A002");
    ASSERT_EQ(engine.sent.size(), 3u);
    for (const SentRequest& r : engine.sent) {
        EXPECT_EQ(r.code, kMsgCatalogGlobals);
        // The catalog file name goes at 280 on every request, the offset where the page reader
        // sends its context.
        EXPECT_EQ(Text(r, 280, 50), "\\SYS1.$DATA.VEKCAT.CATALOG");
    }
    // The third request resumes from VEKGLOBAL_C=3, the last line of page 1.
    EXPECT_EQ(Text(engine.sent[2], 24, 256), "VEKGLOBAL_C=3");
}

} // namespace
