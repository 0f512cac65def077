// The item model over a node's children.
#include "client/nsk/nsk_column_model.h"

namespace vek::nsk {

NskColumnModel::NskColumnModel(QObject* parent) : QAbstractTableModel(parent) {}

void NskColumnModel::Show(TVekNsk* node)
{
    beginResetModel();
    shown_ = node;
    columns_.clear();
    if (node != nullptr)
        node->SetupColumns(*this);
    endResetModel();
}

TVekNsk* NskColumnModel::NodeAt(int row) const
{
    if (shown_ == nullptr)
        return nullptr;
    TVekNskItem* item = NskChildAt(shown_->Children, row);
    return item ? item->Node() : nullptr;
}

void NskColumnModel::ClearColumns()
{
    columns_.clear();
}

void NskColumnModel::AddColumn(std::string_view caption, int width, ColumnAlignment alignment)
{
    columns_.push_back({QString::fromLatin1(caption.data(), static_cast<qsizetype>(caption.size())),
                        width, alignment});
}

int NskColumnModel::rowCount(const QModelIndex& parent) const
{
    return (parent.isValid() || shown_ == nullptr) ? 0 : shown_->Children.Count();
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
        const std::string text =
            index.column() == 0 ? node->Caption : node->GetColumnText(index.column() - 1);
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::TextAlignmentRole:
        return columns_[static_cast<std::size_t>(index.column())].alignment ==
                       ColumnAlignment::Right
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case kImageIndexRole:
        return node->ImageIndex;
    default:
        return {};
    }
}

QVariant NskColumnModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
