// The printed listing's pages as golden text: the header line, fixed columns cut and padded by
// characters, 55 rows a page, the last page padded, the footer by orientation, and the ranges.
#include "client/catalog/catalog_listing.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::catalog;

// Rows numbered from 1 with seven-digit zero-padded ids, for example KV0000001. Every row has the
// same five other columns, so a row is known by its id alone.
std::vector<ListingRow> Rows(int n)
{
    std::vector<ListingRow> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(
            {QStringLiteral("KV%1").arg(i, 7, 10, QLatin1Char('0')),
             {QStringLiteral("VEK Korvane"), QStringLiteral("2.30"), QStringLiteral("001"),
              QStringLiteral("$DATA.KVINST"), QStringLiteral("2026-01-02")}});
    return rows;
}

// The header holds the column widths 11, 15, 9, 14, 30 and 21, 100 characters in all, and each
// title is padded to its width.
const QString kHeader =
    QStringLiteral("ID         Product        Version  Installation  Location                      "
                   "Installation Date    ");

QStringList LinesOf(const QString& page)
{
    // Lines on a page are separated by CRLF. A page that ends with a line end would give a
    // trailing empty element.
    return page.split(QStringLiteral("\r\n"));
}

TEST(CatalogListing, OnePageHasItsHeaderRowsPaddingAndFooter)
{
    const std::vector<QString> pages = ListingPages(Rows(2), {}, {ListingRange::All, 1, 1, false});
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = LinesOf(pages[0]);
    // header, 2 rows, 53 empty lines to 55 rows, the empty line before the footer, the footer
    ASSERT_EQ(lines.size(), 1 + 55 + 1 + 1);
    EXPECT_EQ(lines[0], kHeader);
    // Each value is padded with spaces to its column width, so the row is exactly 100 characters
    // long.
    EXPECT_EQ(lines[1], QStringLiteral("KV0000001  VEK Korvane    2.30     001           "
                                       "$DATA.KVINST                  2026-01-02           "));
    // lines[3] is the first padding line after the two rows, and lines[56] is the empty line just
    // before the footer.
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[56], QString());
    // A portrait footer is right-justified to 105 characters.
    EXPECT_EQ(lines[57], QStringLiteral("Page: 1").rightJustified(105));
}

TEST(CatalogListing, LandscapeFooterAndCutColumnsByCharacters)
{
    // The id of 12 characters and the long product name both exceed their columns, and the
    // location exceeds 30.
    std::vector<ListingRow> rows = {
        {QStringLiteral("KV230A001XYZ"),
         {QString::fromLatin1("Caf\xe9 product with a long name"), QStringLiteral("2.30"),
          QStringLiteral("001"), QStringLiteral("$DATA.") + QString(40, QLatin1Char('L')),
          QStringLiteral("x")}}};
    const std::vector<QString> pages = ListingPages(rows, {}, {ListingRange::All, 1, 1, true});
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = LinesOf(pages[0]);
    // The cut counts characters, not bytes: the 12-character id keeps 11 ("KV230A001XY"), and the
    // product keeps 15 characters, with "é" as one of them.
    EXPECT_EQ(lines[1].left(26), QString::fromLatin1("KV230A001XYCaf\xe9 product wi"));
    EXPECT_EQ(lines[1].size(), 11 + 15 + 9 + 14 + 30 + 21);
    // In landscape the footer is right-justified to 148 characters instead of 105.
    EXPECT_EQ(lines.last(), QStringLiteral("Page: 1").rightJustified(148));
}

TEST(CatalogListing, PagesOfFiftyFiveRowsAndRanges)
{
    const std::vector<ListingRow> rows = Rows(56);
    // The page count rounds up: 56 rows need two pages of 55, while 55 rows fill exactly one and 0
    // rows give none.
    EXPECT_EQ(ListingPageCount(56), 2);
    EXPECT_EQ(ListingPageCount(55), 1);
    EXPECT_EQ(ListingPageCount(0), 0);

    const std::vector<QString> all = ListingPages(rows, {}, {ListingRange::All, 1, 2, false});
    ASSERT_EQ(all.size(), 2u);
    QStringList first = LinesOf(all[0]);
    EXPECT_EQ(first.size(), 1 + 55 + 2);
    EXPECT_TRUE(first[55].startsWith(QStringLiteral("KV0000055")));
    EXPECT_EQ(first.last().trimmed(), QStringLiteral("Page: 1"));
    QStringList second = LinesOf(all[1]);
    EXPECT_EQ(second.size(), 1 + 55 + 2);
    EXPECT_EQ(second[0], kHeader);
    EXPECT_TRUE(second[1].startsWith(QStringLiteral("KV0000056")));
    EXPECT_EQ(second[2], QString());
    EXPECT_EQ(second.last().trimmed(), QStringLiteral("Page: 2"));

    // Pages 1 to 1: exactly the first 55 rows.
    const std::vector<QString> one = ListingPages(rows, {}, {ListingRange::Pages, 1, 1, false});
    ASSERT_EQ(one.size(), 1u);
    // Every row id starts with "KV00000" for these 56 rows, so the filter counts rows only.
    EXPECT_EQ(LinesOf(one[0]).filter(QStringLiteral("KV00000")).size(), 55);

    // Pages 2 to 2: the last row, numbered 2.
    const std::vector<QString> two = ListingPages(rows, {}, {ListingRange::Pages, 2, 2, false});
    ASSERT_EQ(two.size(), 1u);
    // A range that starts at page 2 skips the first 55 rows but keeps the real page number in the
    // footer.
    EXPECT_TRUE(LinesOf(two[0])[1].startsWith(QStringLiteral("KV0000056")));
    EXPECT_EQ(LinesOf(two[0]).last().trimmed(), QStringLiteral("Page: 2"));

    // The selection, in list order.
    std::vector<bool> selected(56, false);
    // Rows are given by their list index, so index 3 is KV0000004 and index 40 is KV0000041. They
    // come out in list order, not in the order they were chosen.
    selected[40] = selected[3] = true;
    const std::vector<QString> chosen =
        ListingPages(rows, selected, {ListingRange::Selection, 1, 1, false});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_TRUE(LinesOf(chosen[0])[1].startsWith(QStringLiteral("KV0000004")));
    EXPECT_TRUE(LinesOf(chosen[0])[2].startsWith(QStringLiteral("KV0000041")));
    EXPECT_EQ(LinesOf(chosen[0])[3], QString());

    // No rows and a default range give no pages at all, not an empty page.
    EXPECT_TRUE(ListingPages({}, {}, {}).empty());
}

} // namespace
