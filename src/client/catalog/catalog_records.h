// What the catalog's records mean: the grouping of a catalog's lines into installation entries
// and global records, the texts an entry's columns show (decoded from its id and records), the
// columns of the entry list with their default widths, and the list's sort order.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::catalog {

// An entry's or a catalog file's records: each a host text of at most 255 characters.
using CatalogRecords = std::vector<std::string>;

struct CatalogEntryData {
    std::string id; // the caption: the text after "INSTALL="
    bool isDefault = false;
    bool hasRecords = false;
    CatalogRecords records;
};

struct CatalogContents {
    std::vector<CatalogEntryData> entries; // in the order of their INSTALL= lines
    bool hasGlobals = false;
    CatalogRecords globals; // the VEKGLOBAL_ and CREATION= lines
};

// The two passes over a catalog's lines: first the INSTALL= lines make the entries (the one
// whose id equals `defaultId` is the default) and the VEKGLOBAL_ and CREATION= lines become the
// global records (these three tests ignore case, and only lines with "=" count); then every
// other line goes to the first entry whose id equals its first nine characters exactly, or is
// dropped.
CatalogContents GroupCatalogRecords(std::vector<std::string> lines, std::string_view defaultId);

// Whether the record starts with the prefix, in any letter case.
bool StartsWithText(std::string_view record, std::string_view prefix);

inline constexpr int kCatalogColumnCount = 6;

// The column texts of an entry: 0 the id, 1 the product, 2 the version, 3 the installation,
// 4 the location (_SUBVOLUME=), 5 the installation date (_INSTALL=). Without records, and for
// any other field, the text is empty. Ids shorter than nine characters give what they hold.
std::string DecodeCatalogEntryId(const CatalogRecords* records, int field, std::string_view id);
// All six at once, from one pass over the records.
using CatalogEntryTexts = std::array<std::string, kCatalogColumnCount>;
CatalogEntryTexts DecodeCatalogEntry(const CatalogRecords* records, std::string_view id);
// The product's name for a two-letter code; the code itself when the table has no row for it.
std::string CatalogProductName(std::string_view code);

// The entry list's columns, their keys in FORM.ctx and the texts their default widths are
// measured by.
struct CatalogColumn {
    const char* caption;
    const char* ctxKey;
};
inline constexpr CatalogColumn kCatalogColumns[] = {
    {"ID", "colID"},
    {"Product", "colProduct"},
    {"Version", "colVersion"},
    {"Installation", "colInstall"},
    {"Location", "colLocation"},
    {"Installation Date", "colInstallDate"},
};
inline constexpr const char* kCatalogCtxSection = "Catalog Administration";

// The default width of a column in pixels: the width of its sample text in the list's font (by
// `textWidth`) plus its margin; `now` is the current date and time in the short format.
int CatalogColumnWidth(int column, const std::function<int(const QString&)>& textWidth,
                       const QString& now);

// The list's order: the sort column and direction. A click on another column starts it
// ascending; a click on the sort column flips the direction.
struct CatalogSort {
    int column = 0;
    bool ascending = true;
    void ColumnClick(int clicked);
};

// The texts' order with ASCII letters taken as upper case and every other character by its
// code, so "A_1" sorts after "AB" and "É" before "é": below 0, 0 or above 0.
int CompareText(const QString& a, const QString& b);
// The compare of two rows (caption, then sub-items): column 0 the captions, column n sub-item
// n - 1, by CompareText; negated when descending.
int CompareCatalogItems(const QString& caption1, const QStringList& sub1, const QString& caption2,
                        const QStringList& sub2, const CatalogSort& sort);

} // namespace vek::catalog
