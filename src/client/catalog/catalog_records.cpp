// The catalog's records; see catalog_records.h.
#include "client/catalog/catalog_records.h"

#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace vek::catalog {

namespace {

// These prefixes are matched with StartsWithText, in any letter case, and only at the start of a
// line. INSTALL= and CREATION= end in "=", so among the catalog-level lines only a VEKGLOBAL_ line
// can lack one.
constexpr std::string_view kInstall = "INSTALL=";
constexpr std::string_view kGlobal = "VEKGLOBAL_";
constexpr std::string_view kCreation = "CREATION=";
// A record belongs to an entry when its first kIdLength characters equal the entry's id exactly.
// The same nine characters are what DecodeCatalogEntry slices into product, version and
// installation.
constexpr std::size_t kIdLength = 9;

// The maker's products by their two-letter code. The suite's own product is named; the other
// rows are placeholders until the maker's list is supplied.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kProducts = {{
    {"KV", "VEK Korvane"}, {"PA", "Product PA"}, {"PB", "Product PB"}, {"PC", "Product PC"},
    {"PD", "Product PD"},  {"PE", "Product PE"}, {"PF", "Product PF"}, {"PG", "Product PG"},
    {"PH", "Product PH"},  {"PI", "Product PI"}, {"PJ", "Product PJ"}, {"PK", "Product PK"},
    {"PL", "Product PL"},  {"PM", "Product PM"}, {"PN", "Product PN"}, {"PO", "Product PO"},
    {"PP", "Product PP"},  {"PQ", "Product PQ"}, {"PR", "Product PR"}, {"PS", "Product PS"},
    {"PT", "Product PT"},  {"PU", "Product PU"}, {"PV", "Product PV"}, {"PW", "Product PW"},
}};

// The text after the first occurrence of `key`; empty when the record lacks it.
bool ValueAfter(std::string_view record, std::string_view key, std::string& value)
{
    // The key may stand anywhere in the record, not only at its start. When it is absent, `value`
    // is left as it was, so a caller looping over several records keeps the last match it found.
    const std::size_t at = record.find(key);
    if (at == std::string_view::npos)
        return false;
    value = std::string(record.substr(at + key.size()));
    return true;
}

// Characters [from, from + count) of the id, as far as it has them.
std::string Part(std::string_view id, std::size_t from, std::size_t count)
{
    // std::string_view::substr clamps the count at the end but throws when `from` is past it, so
    // that case gives an empty text. Example: Part("KV10", 3, 2) gives "0" and Part("KV10", 6, 3)
    // gives "".
    return from < id.size() ? std::string(id.substr(from, count)) : std::string();
}

} // namespace

// The length check comes first, so the case-insensitive compare always covers the whole prefix and
// never a shortened record.
bool StartsWithText(std::string_view record, std::string_view prefix)
{
    return record.size() >= prefix.size() &&
           platform::SameText(record.substr(0, prefix.size()), prefix);
}

// `lines` is taken by value so that the second pass can move each record into its entry instead of
// copying it.
CatalogContents GroupCatalogRecords(std::vector<std::string> lines, std::string_view defaultId)
{
    CatalogContents contents;
    // Whether each line is one of the catalog's own (INSTALL=, VEKGLOBAL_, CREATION=), which no
    // entry owns, tested once.
    std::vector<bool> catalogLevel(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool install = StartsWithText(line, kInstall);
        const bool global =
            !install && (StartsWithText(line, kGlobal) || StartsWithText(line, kCreation));
        catalogLevel[i] = install || global;
        // A catalog-level line without "=" is neither an entry nor a global record, but it stays
        // marked in catalogLevel, so the second pass drops it too.
        if (!catalogLevel[i] || line.find('=') == std::string::npos)
            continue;
        if (install) {
            CatalogEntryData entry;
            entry.id = line.substr(kInstall.size());
            // The default id is compared exactly, in letter case as well, unlike the prefix tests.
            entry.isDefault = entry.id == defaultId;
            contents.entries.push_back(std::move(entry));
        } else {
            contents.globals.push_back(line);
            contents.hasGlobals = true;
        }
    }
    // The first entry of each id; a catalog of thousands of entries would otherwise compare
    // every record with every entry before it.
    std::unordered_map<std::string_view, CatalogEntryData*> owners;
    owners.reserve(contents.entries.size());
    for (CatalogEntryData& entry : contents.entries)
        owners.try_emplace(entry.id, &entry);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (catalogLevel[i])
            continue;
        // A line shorter than nine characters is compared whole, so it can only join an entry
        // whose id is that same short text.
        const auto owner = owners.find(std::string_view(lines[i]).substr(0, kIdLength));
        if (owner == owners.end())
            continue;
        // The line is moved out; `lines` is not read again after this pass.
        owner->second->records.push_back(std::move(lines[i]));
        owner->second->hasRecords = true;
    }
    return contents;
}

std::string CatalogProductName(std::string_view code)
{
    for (const auto& [c, name] : kProducts)
        if (c == code)
            return std::string(name);
    return std::string(code);
}

CatalogEntryTexts DecodeCatalogEntry(const CatalogRecords* records, std::string_view id)
{
    CatalogEntryTexts texts;
    if (!records)
        return texts;
    // Every record is searched for both keys, so the last record that holds a key decides that
    // column.
    for (const std::string& record : *records) {
        ValueAfter(record, "_SUBVOLUME=", texts[4]);
        ValueAfter(record, "_INSTALL=", texts[5]);
    }
    texts[0] = std::string(id);
    texts[1] = CatalogProductName(Part(id, 0, 2));
    // Example id "KV1010001": the product is CatalogProductName("KV") = "VEK Korvane", the version
    // is "1" + "." + "01" = "1.01", and the installation is "001". Character 5 is not shown in any
    // column. An id of exactly three characters such as "KV1" gives the version "1.".
    texts[2] = id.size() > 2 ? Part(id, 2, 1) + "." + Part(id, 3, 2) : std::string();
    texts[3] = Part(id, 6, 3);
    return texts;
}

std::string DecodeCatalogEntryId(const CatalogRecords* records, int field, std::string_view id)
{
    // Checked first, because the array index would otherwise be out of range.
    if (field < 0 || field >= kCatalogColumnCount)
        return {};
    return std::move(DecodeCatalogEntry(records, id)[static_cast<std::size_t>(field)]);
}

int CatalogColumnWidth(int column, const std::function<int(const QString&)>& textWidth,
                       const QString& now)
{
    switch (column) {
    case 0:
        return textWidth(QStringLiteral("MMMMM_MMM")) + 10;
    case 1:
        return textWidth(QStringLiteral("MMMMMMMMMMM")) + 10;
    case 2:
        return textWidth(QStringLiteral("Version")) + 20;
    case 3:
        return textWidth(QStringLiteral("Installation")) + 20;
    case 4:
        return textWidth(QStringLiteral("\\MMMMMMM.$MMMMMMM.MMMMMMMM")) + 10;
    case 5:
        return textWidth(now) + textWidth(QStringLiteral("MM")) + 10;
    default:
        return 50;
    }
}

// Another column first sets descending and the flip below makes it ascending. Example: column 0
// ascending, then a click on 2 gives 2 ascending; a second click on 2 gives 2 descending.
void CatalogSort::ColumnClick(int clicked)
{
    if (clicked != column) {
        column = clicked;
        ascending = false;
    }
    ascending = !ascending;
}

int CompareText(const QString& a, const QString& b)
{
    // Only a to z are folded; every other code unit, accented letters included, keeps its value.
    const auto upper = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - (u'a' - u'A')) : u;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (const char16_t x = upper(a[i]), y = upper(b[i]); x != y)
            return x < y ? -1 : 1;
    // When one text is a prefix of the other, the shorter sorts first: "abc" against "ABCD" gives
    // -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareCatalogItems(const QString& caption1, const QStringList& sub1, const QString& caption2,
                        const QStringList& sub2, const CatalogSort& sort)
{
    int result = 0;
    if (sort.column == 0) {
        result = CompareText(caption1, caption2);
    } else {
        // QStringList::value gives an empty text for a missing sub-item, so a short row sorts as
        // though that column were blank.
        const qsizetype at = sort.column - 1;
        result = CompareText(sub1.value(at), sub2.value(at));
    }
    return sort.ascending ? result : -result;
}

} // namespace vek::catalog
