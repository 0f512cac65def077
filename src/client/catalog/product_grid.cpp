// The product window's grid model; see product_grid.h.
#include "client/catalog/product_grid.h"

namespace vek::catalog {

void ProductGrid::ResetGrid()
{
    // The empty grid is one hidden placeholder row, and that row is current.
    rows_.assign(1, GridRow{{}, {}, true});
    current_ = 0;
}

void ProductGrid::AddGridRow(const QString& name, const QString& data)
{
    // The hidden row can only exist as the sole row, so it is filled only in that case. Otherwise
    // the pair is appended.
    if (rows_.size() == 1 && rows_.front().hidden)
        rows_.front() = GridRow{name, data, false};
    else
        rows_.push_back(GridRow{name, data, false});
    current_ = static_cast<int>(rows_.size()) - 1;
}

void ProductGrid::DeleteGridRow(int row)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    // Deleting the last remaining row, visible or already hidden, brings back the hidden
    // placeholder instead of leaving no rows.
    if (rows_.size() == 1) {
        ResetGrid();
        return;
    }
    rows_.erase(rows_.begin() + row);
    // The current row is clamped so it still names a row after the erase, for example 4 becomes 3
    // when four rows remain.
    current_ = std::min(current_, static_cast<int>(rows_.size()) - 1);
}

void ProductGrid::SetData(int row, const QString& data)
{
    // The hidden placeholder never takes data, so it cannot turn into a written row.
    if (row >= 0 && row < static_cast<int>(rows_.size()) &&
        !rows_[static_cast<std::size_t>(row)].hidden)
        rows_[static_cast<std::size_t>(row)].data = data;
}

std::vector<GridRow> ProductGrid::DataRows() const
{
    std::vector<GridRow> rows;
    for (const GridRow& row : rows_)
        if (!row.hidden)
            rows.push_back(row);
    return rows;
}

bool ProductGrid::IsHidden(int row) const
{
    return row < 0 || row >= static_cast<int>(rows_.size()) ||
           rows_[static_cast<std::size_t>(row)].hidden;
}

void SplitNameValue(const QString& text, QString& name, QString& value)
{
    const QString trimmed = text.trimmed();
    // Only the first "=" splits, so "a = b=c" gives the name "a" and the value "b=c".
    const qsizetype at = trimmed.indexOf(QLatin1Char('='));
    if (at < 0) {
        name = trimmed;
        value.clear();
        return;
    }
    name = trimmed.left(at).trimmed();
    value = trimmed.mid(at + 1).trimmed();
}

} // namespace vek::catalog
