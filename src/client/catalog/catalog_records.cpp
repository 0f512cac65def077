// The catalog's records; see catalog_records.h.
#include "client/catalog/catalog_records.h"

#include "platform/text.h"

#include <array>
#include <utility>

namespace vek::catalog {

namespace {

constexpr std::string_view kInstall = "INSTALL=";
constexpr std::string_view kGlobal = "VEKGLOBAL_";
constexpr std::string_view kCreation = "CREATION=";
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

bool IsCatalogLevel(std::string_view line)
{
    return StartsWithText(line, kGlobal) || StartsWithText(line, kInstall) ||
           StartsWithText(line, kCreation);
}

// The text after the first occurrence of `key`; empty when the record lacks it.
bool ValueAfter(std::string_view record, std::string_view key, std::string& value)
{
    const std::size_t at = record.find(key);
    if (at == std::string_view::npos)
        return false;
    value = std::string(record.substr(at + key.size()));
    return true;
}

// Characters [from, from + count) of the id, as far as it has them.
std::string Part(std::string_view id, std::size_t from, std::size_t count)
{
    return from < id.size() ? std::string(id.substr(from, count)) : std::string();
}

} // namespace

bool StartsWithText(std::string_view record, std::string_view prefix)
{
    return record.size() >= prefix.size() &&
           platform::SameText(record.substr(0, prefix.size()), prefix);
}

CatalogContents GroupCatalogRecords(const std::vector<std::string>& lines,
                                    std::string_view defaultId)
{
    CatalogContents contents;
    for (const std::string& line : lines) {
        if (line.find('=') == std::string::npos)
            continue;
        if (StartsWithText(line, kInstall)) {
            CatalogEntryData entry;
            entry.id = line.substr(kInstall.size());
            entry.isDefault = entry.id == defaultId;
            contents.entries.push_back(std::move(entry));
        } else if (StartsWithText(line, kGlobal) || StartsWithText(line, kCreation)) {
            contents.globals.push_back(line);
            contents.hasGlobals = true;
        }
    }
    for (const std::string& line : lines) {
        if (IsCatalogLevel(line))
            continue;
        const std::string_view owner = std::string_view(line).substr(0, kIdLength);
        for (CatalogEntryData& entry : contents.entries)
            if (entry.id == owner) {
                entry.records.push_back(line);
                entry.hasRecords = true;
                break;
            }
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

std::string DecodeCatalogEntryId(const CatalogRecords* records, int field, std::string_view id)
{
    if (!records)
        return {};
    std::string location;
    std::string installed;
    for (const std::string& record : *records) {
        ValueAfter(record, "_SUBVOLUME=", location);
        ValueAfter(record, "_INSTALL=", installed);
    }
    switch (field) {
    case 0:
        return std::string(id);
    case 1:
        return CatalogProductName(Part(id, 0, 2));
    case 2:
        return id.size() > 2 ? Part(id, 2, 1) + "." + Part(id, 3, 2) : std::string();
    case 3:
        return Part(id, 6, 3);
    case 4:
        return location;
    case 5:
        return installed;
    default:
        return {};
    }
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

void CatalogSort::ColumnClick(int clicked)
{
    if (clicked != column) {
        column = clicked;
        ascending = false;
    }
    ascending = !ascending;
}

int CompareCatalogItems(const QString& caption1, const QStringList& sub1, const QString& caption2,
                        const QStringList& sub2, const CatalogSort& sort)
{
    int result = 0;
    if (sort.column == 0) {
        result = QString::compare(caption1, caption2, Qt::CaseInsensitive);
    } else {
        const qsizetype at = sort.column - 1;
        result = QString::compare(sub1.value(at), sub2.value(at), Qt::CaseInsensitive);
    }
    return sort.ascending ? result : -result;
}

} // namespace vek::catalog
