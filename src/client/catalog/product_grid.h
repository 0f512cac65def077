// The name/data grids of the product window as a plain model. A grid always has at least one
// data row; an empty grid shows one empty row that is hidden, so only visible rows are data.
#pragma once

#include <QString>
#include <vector>

namespace vek::catalog {

struct GridRow {
    QString name;
    QString data;
    bool hidden = false;
};

class ProductGrid {
public:
    ProductGrid() { ResetGrid(); }

    // One hidden empty row.
    void ResetGrid();
    // Shows the hidden empty row with the pair, or appends a row; the row becomes current.
    void AddGridRow(const QString& name, const QString& data);
    // Deletes the data row at `row` (0-based); the only row is emptied and hidden instead.
    void DeleteGridRow(int row);
    void SetData(int row, const QString& data);

    // Every row, the hidden one included (as the grid lays them out below its header).
    const std::vector<GridRow>& Rows() const { return rows_; }
    // The visible rows: what the grid holds for the user, and all that is written back.
    std::vector<GridRow> DataRows() const;
    bool IsHidden(int row) const;
    int Current() const { return current_; }
    void SetCurrent(int row) { current_ = row; }

private:
    std::vector<GridRow> rows_;
    int current_ = 0;
};

// Splits "name = value" at its first "=", both parts trimmed; without "=" the whole trimmed text
// is the name.
void SplitNameValue(const QString& text, QString& name, QString& value);

} // namespace vek::catalog
