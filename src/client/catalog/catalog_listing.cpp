// The printed listing; see catalog_listing.h.
#include "client/catalog/catalog_listing.h"

#include "client/catalog/catalog_records.h"

#include <algorithm>
#include <array>

namespace vek::catalog {

namespace {

// The widths of the six columns ("%-11.11s", "%-15.15s", ...).
constexpr std::array<int, kCatalogColumnCount> kWidths = {11, 15, 9, 14, 30, 21};
// Footer widths in characters; ListingWidth picks one, and Footer right-aligns the page number to
// it.
constexpr int kLandscapeFooter = 148;
constexpr int kPortraitFooter = 105;
const QString kListingLineEnd = QStringLiteral("\r\n");

// Cuts to `width` characters, then pads on the right with spaces: "ABCDEFGHIJKLM" at width 11
// gives "ABCDEFGHIJK", and "AB" gives "AB" plus 9 spaces.
QString Fixed(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString HeaderLine()
{
    QString line;
    for (int c = 0; c < kCatalogColumnCount; ++c)
        line += Fixed(QString::fromLatin1(kCatalogColumns[c].caption), kWidths[c]);
    return line;
}

QString Footer(int page, bool landscape)
{
    // Example: page 3 in portrait gives "Page: 3" after 98 spaces, 105 characters in all.
    const int width = ListingWidth(landscape);
    return QStringLiteral("Page: %1")
        .arg(page)
        .right(width)
        .rightJustified(width, QLatin1Char(' '));
}

} // namespace

int ListingPageCount(int rows)
{
    // Rounds up: 55 rows give 1 page, 56 give (56 + 54) / 55 = 2, and 0 or fewer give 0.
    return rows <= 0 ? 0 : (rows + kListingRowsPerPage - 1) / kListingRowsPerPage;
}

int ListingWidth(bool landscape)
{
    return landscape ? kLandscapeFooter : kPortraitFooter;
}

QString ListingLine(const QString& caption, const QStringList& subItems)
{
    QString line = Fixed(caption, kWidths[0]);
    // QStringList::value gives an empty string for a missing sub-item, so a row with fewer than 5
    // sub-items prints blank columns.
    for (int c = 1; c < kCatalogColumnCount; ++c)
        line += Fixed(subItems.value(c - 1), kWidths[c]);
    return line;
}

std::vector<QString> ListingPages(const std::vector<ListingRow>& rows,
                                  const std::vector<bool>& selected, const ListingRequest& request)
{
    std::vector<const ListingRow*> chosen;
    int page = 0;
    const int count = static_cast<int>(rows.size());
    switch (request.range) {
    case ListingRange::All:
        for (const ListingRow& row : rows)
            chosen.push_back(&row);
        break;
    case ListingRange::Selection:
        for (int i = 0; i < count; ++i)
            if (i < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(i)])
                chosen.push_back(&rows[static_cast<std::size_t>(i)]);
        break;
    case ListingRange::Pages: {
        // Example with 120 rows, pages 2 to 3: first = 55, last = min(119, 164) = 119, so 65 rows,
        // numbered from page 2. A toPage below fromPage takes just page fromPage.
        const int from = std::max(1, request.fromPage);
        const int first = (from - 1) * kListingRowsPerPage;
        const int last =
            std::min(count - 1, std::max(request.toPage, from) * kListingRowsPerPage - 1);
        for (int i = first; i <= last; ++i)
            chosen.push_back(&rows[static_cast<std::size_t>(i)]);
        page = from - 1;
        break;
    }
    }
    std::vector<QString> pages;
    if (chosen.empty())
        return pages;
    QString text;
    int onPage = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        // A full page is closed only when another row follows. Full pages therefore need no blank
        // padding, and the last page is padded below.
        if (onPage == kListingRowsPerPage) {
            ++page;
            pages.push_back(text + kListingLineEnd + Footer(page, request.landscape));
            text.clear();
            onPage = 0;
        }
        if (onPage == 0)
            text = HeaderLine() + kListingLineEnd;
        text += ListingLine(chosen[i]->caption, chosen[i]->subItems) + kListingLineEnd;
        ++onPage;
    }
    ++page;
    for (; onPage < kListingRowsPerPage; ++onPage)
        text += kListingLineEnd;
    pages.push_back(text + kListingLineEnd + Footer(page, request.landscape));
    return pages;
}

} // namespace vek::catalog
