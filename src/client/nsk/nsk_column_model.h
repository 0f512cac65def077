// A node's children as a Qt table model: the columns the node sets up through the column sink,
// one row per child with its caption and its column texts. The Guardian dialogs' Details and
// List views show it.
#pragma once

#include "client/nsk/vek_nsk.h"

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

namespace vek::nsk {

class NskColumnModel final : public QAbstractTableModel, public NskColumnSink {
    Q_OBJECT

public:
    static constexpr int kImageIndexRole = Qt::UserRole + 1;  // the row node's ImageIndex
    static constexpr int kColumnWidthRole = Qt::UserRole + 2; // header: the width in pixels
    static constexpr int kSortKeyRole = Qt::UserRole + 20;    // the node's GetSortKey, if any

    // Which children a Show lists (all when unset).
    using TRowFilter = std::function<bool(const TVekNsk& child)>;
    // The picture a row shows in place of its node's ImageIndex (unset: the node's own).
    std::function<int(const TVekNsk& node)> ImageOf;

    explicit NskColumnModel(QObject* parent = nullptr);

    // Shows the children of `node` (none: an empty list with no columns) in the columns the
    // node sets up. Call it again after the node's children changed.
    void Show(TVekNsk* node, TRowFilter keep = {});
    // The picture of a node as the rows show it.
    int ImageIndexOf(const TVekNsk& node) const;
    TVekNsk* Shown() const { return shown_; }
    TVekNsk* NodeAt(int row) const;

    void ClearColumns() override;
    void AddColumn(std::string_view caption, int width, ColumnAlignment alignment) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    struct Column {
        QString caption;
        int width = 0;
        ColumnAlignment alignment = ColumnAlignment::Left;
    };
    TVekNsk* shown_ = nullptr;
    std::vector<Column> columns_;
    std::vector<int> rows_; // the children listed, by their index among the node's children
};

} // namespace vek::nsk
