// The item model over a node's children.
#include "client/nsk/nsk_column_model.h"

#include "common/bridge/qt_text.h"

namespace vek::nsk {

NskColumnModel::NskColumnModel(QObject* parent) : QAbstractTableModel(parent) {}

void NskColumnModel::Show(TVekNsk* node, TRowFilter keep)
{
    // The reset brackets every change below, so views drop their old rows and columns together.
    beginResetModel();
    shown_ = node;
    columns_.clear();
    rows_.clear();
    if (node != nullptr) {
        // The node calls back into ClearColumns and AddColumn here.
        node->SetupColumns(*this);
        for (int i = 0; i < node->Children.Count(); ++i) {
            const TVekNsk* child = NskChildAt(node->Children, i)->Node();
            // `rows_` keeps child positions, not pointers, so rows stay valid only until the
            // node's children change.
            if (!keep || keep(*child))
                rows_.push_back(i);
        }
    }
    endResetModel();
}

TVekNsk* NskColumnModel::NodeAt(int row) const
{
    // Maps a view row through `rows_` to the child's position; an out-of-range row gives null.
    if (shown_ == nullptr || row < 0 || row >= static_cast<int>(rows_.size()))
        return nullptr;
    TVekNskItem* item = NskChildAt(shown_->Children, rows_[static_cast<std::size_t>(row)]);
    return item ? item->Node() : nullptr;
}

int NskColumnModel::ImageIndexOf(const TVekNsk& node) const
{
    // The `ImageOf` hook, when set, takes precedence over the node's own ImageIndex.
    return ImageOf ? ImageOf(node) : node.ImageIndex;
}

void NskColumnModel::ClearColumns()
{
    columns_.clear();
}

void NskColumnModel::AddColumn(std::string_view caption, int width, ColumnAlignment alignment)
{
    // Captions arrive as host text and are converted once here.
    columns_.push_back({common::FromHostText(caption), width, alignment});
}

int NskColumnModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || shown_ == nullptr) ? 0 : static_cast<int>(rows_.size());
}

int NskColumnModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant NskColumnModel::data(const QModelIndex& index, int role) const
{
    TVekNsk* node = index.isValid() ? NodeAt(index.row()) : nullptr;
    if (node == nullptr || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // Column 0 is the node's caption, and view column n shows the node's column n - 1.
        const std::string text =
            index.column() == 0 ? node->Caption : node->GetColumnText(index.column() - 1);
        return common::FromHostText(text);
    }
    case Qt::TextAlignmentRole:
        return columns_[static_cast<std::size_t>(index.column())].alignment ==
                       ColumnAlignment::Right
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case kImageIndexRole:
        return ImageIndexOf(*node);
    case kSortKeyRole: {
        // The caption column has no sort key; an invalid value is returned.
        if (index.column() == 0)
            return {};
        const std::optional<std::int64_t> key = node->GetSortKey(index.column() - 1);
        return key ? QVariant(static_cast<qlonglong>(*key)) : QVariant();
    }
    case Qt::EditRole:
        // Only the caption column yields an edit value.
        return index.column() == 0 ? common::FromHostText(node->Caption) : QVariant();
    default:
        return {};
    }
}

QVariant NskColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers inside the columns set up by the node have data.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const Column& column = columns_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    case kColumnWidthRole:
        return column.width;
    case Qt::TextAlignmentRole:
        return column.alignment == ColumnAlignment::Right
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

} // namespace vek::nsk
