// The printed listing of a catalog's entries: fixed columns, 55 rows a page under a header line
// of the column captions, and a right-aligned page number as the footer. Texts are padded and
// cut by characters (host texts are 8-bit), so the columns line up in a fixed-pitch font.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vek::catalog {

inline constexpr int kListingRowsPerPage = 55;
// The lines of a page: the header line, the rows, a blank line and the footer.
inline constexpr int kListingLinesPerPage = kListingRowsPerPage + 3;

struct ListingRow {
    QString caption;
    QStringList subItems; // 1 to 5
};

// Which rows a listing holds: all of them, the selected ones, or the pages from..to (1-based)
// of the whole list.
enum class ListingRange { All, Selection, Pages };

struct ListingRequest {
    ListingRange range = ListingRange::All;
    int fromPage = 1;
    int toPage = 1;
    bool landscape = false;
};

// Pages a listing of `rows` rows takes: rows / 55 rounded up.
int ListingPageCount(int rows);

// The texts of the pages as they are drawn, each line ended by CR LF. `rows` are the list's rows
// in list order; `selected` says which are selected (used for the selection range). No rows:
// no pages. Page numbers start at `fromPage` for a page range, else at 1.
std::vector<QString> ListingPages(const std::vector<ListingRow>& rows,
                                  const std::vector<bool>& selected, const ListingRequest& request);

// The characters across a page, to the footer's right end.
int ListingWidth(bool landscape);

// One row formatted as the listing prints it, without its line end.
QString ListingLine(const QString& caption, const QStringList& subItems);

} // namespace vek::catalog
