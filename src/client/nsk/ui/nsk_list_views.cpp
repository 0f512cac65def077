/*
 * Shows one source model through a sorting proxy in two stacked views, a QTreeView for Details and
 * a QListView for List. Both views share the proxy and the tree's selection model, so the current
 * row stays the same when the view changes. The proxy puts pictures in column 0 by an index role,
 * and sorts either by keys the model gives or by texts it caches per column, dropping that cache
 * on every source change. Activation, Enter and context-menu requests from either view are turned
 * into source rows before they are signalled, so users never handle proxy indexes. With no model
 * set, rows read as -1 and SelectRow only clears.
 */
#include "client/nsk/ui/nsk_list_views.h"

#include "client/nsk/users/select_id_logic.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <array>

namespace vek::nsk::ui {

namespace {

// The List view's items all take the size of the widest caption. A size of its own for each
// item would lay out every caption's text (thousands of aliases), and the size of one sample
// item would cut the longer captions short. The view asks once per layout.
class TWidestCaptionDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Every sibling row of the asked index is scanned, so each call costs one pass over all the
    // captions; the uniform item sizes set on the List view keep the calls rare.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QAbstractItemModel* model = index.model();
        // An index with no model (an invalid one) gets the default size.
        if (model == nullptr)
            return QStyledItemDelegate::sizeHint(option, index);
        // The characters' advances added up (Latin-1 text has no ligatures, and kerning mostly
        // narrows): the largest sum finds the widest caption and bounds the others.
        const QFontMetrics metrics(option.font);
        // Widths of codes 0 to 255 are measured once and kept, with -1 meaning not measured yet;
        // other characters are measured each time they occur.
        std::array<int, 256> advances;
        advances.fill(-1);
        const auto advance = [&](QChar c) {
            if (c.unicode() >= advances.size())
                return metrics.horizontalAdvance(c);
            int& known = advances[c.unicode()];
            if (known < 0)
                known = metrics.horizontalAdvance(c);
            return known;
        };
        // With no rows, widest stays the asked index and widestSum stays -1, which the max below
        // turns into no extra width.
        QModelIndex widest = index;
        int widestSum = -1;
        for (int row = 0; row < model->rowCount(index.parent()); ++row) {
            const QModelIndex at = model->index(row, 0, index.parent());
            int sum = 0;
            for (const QChar c : at.data().toString())
                sum += advance(c);
            // The strict comparison keeps the first of several captions with equal sums.
            if (sum > widestSum) {
                widestSum = sum;
                widest = at;
            }
        }
        // The style's size for the widest caption is widened by how much its summed advances
        // exceed its laid-out width, so shaping that narrowed it cuts no other caption short: a
        // sum of 120 measured at 116 adds 4 pixels.
        QSize size = QStyledItemDelegate::sizeHint(option, widest);
        size.rwidth() +=
            std::max(0, widestSum - metrics.horizontalAdvance(widest.data().toString()));
        return size;
    }
};

} // namespace

// An imageRole of -1, the default, turns the pictures off.
void TNskListSort::SetImages(std::vector<QIcon> images, int imageRole)
{
    images_ = std::move(images);
    imageRole_ = imageRole;
}

QVariant TNskListSort::data(const QModelIndex& index, int role) const
{
    // Only column 0 gets a picture, and only for an index inside images_; any other number falls
    // through to the source's own decoration.
    if (role == Qt::DecorationRole && index.column() == 0 && imageRole_ >= 0) {
        const int image = QSortFilterProxyModel::data(index, imageRole_).toInt();
        if (image >= 0 && image < static_cast<int>(images_.size()))
            return images_[static_cast<std::size_t>(image)];
    }
    return QSortFilterProxyModel::data(index, role);
}

bool TNskListSort::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Model keys decide only when both rows have one; otherwise the cached texts are compared.
    if (sortKeys_) {
        const QVariant leftKey = left.data(kSortKeyRole);
        const QVariant rightKey = right.data(kSortKeyRole);
        if (leftKey.isValid() && rightKey.isValid())
            return QVariant::compare(leftKey, rightKey) == QPartialOrdering::Less;
    }
    // The folded texts are compared with QString's operator<, so "abc" and "ABC" rank equal and
    // their order among themselves is left to the sort.
    if (left.column() == 0)
        return Key(left) < Key(right); // both folded: the order without case
    return CompareListTexts(left.column(), Key(left), Key(right)) < 0;
}

const QString& TNskListSort::Key(const QModelIndex& index) const
{
    // lessThan receives source indexes, so index.row() is a source row, which is how keys_ is
    // indexed; rows are read at the top level only, so the source must be flat.
    const QAbstractItemModel* model = sourceModel();
    const int rows = model ? model->rowCount() : 0;
    // The cache is rebuilt when another column is sorted or the row count differs. Edits that keep
    // the count are caught because the connected source signals reset keysColumn_.
    if (keysColumn_ != index.column() || static_cast<int>(keys_.size()) != rows) {
        keys_.assign(static_cast<std::size_t>(rows), QString());
        for (int r = 0; r < rows; ++r) {
            QString text = model->index(r, index.column()).data().toString();
            // Only column 0 is folded, which matches lessThan's plain comparison for that column.
            keys_[static_cast<std::size_t>(r)] = index.column() == 0 ? text.toCaseFolded() : text;
        }
        keysColumn_ = index.column();
    }
    return keys_[static_cast<std::size_t>(index.row())];
}

void TNskListSort::setSourceModel(QAbstractItemModel* model)
{
    // The old source is disconnected so its signals no longer drop this cache.
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Dropped before the proxy sorts the changed rows again.
    const auto drop = [this] { keysColumn_ = -1; };
    if (model) {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, drop);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, drop);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, drop);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, drop);
        connect(model, &QAbstractItemModel::dataChanged, this, drop);
    }
    // Reset before the base call, which may sort the new rows straight away through Key.
    keysColumn_ = -1;
    QSortFilterProxyModel::setSourceModel(model);
}

TNskListViews::TNskListViews(QWidget* parent) : QStackedWidget(parent)
{
    // Flat rows with nothing to expand and rows of one height; the last section does not stretch,
    // so the widths set by ApplyColumnWidths hold.
    details_ = new QTreeView(this);
    details_->setObjectName("lvDetails");
    details_->setRootIsDecorated(false);
    details_->setItemsExpandable(false);
    details_->setUniformRowHeights(true);
    details_->setAllColumnsShowFocus(true);
    details_->header()->setSectionsClickable(true);
    details_->header()->setSortIndicatorShown(true);
    details_->header()->setStretchLastSection(false);
    // Header clicks sort through ColumnClicked, which keeps this class's column and direction
    // state.
    connect(details_->header(), &QHeaderView::sectionClicked, this, &TNskListViews::ColumnClicked);

    list_ = new QListView(this);
    list_->setObjectName("lvList");
    // Captions run top to bottom and wrap into columns, reflowing when the view is resized.
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new TWidestCaptionDelegate(list_));

    sort_.setSortCaseSensitivity(Qt::CaseSensitive);
    details_->setModel(&sort_);
    list_->setModel(&sort_);
    // Must come after both setModel calls, since setModel gives each view a selection model of its
    // own.
    list_->setSelectionModel(details_->selectionModel()); // one selection for both
    connect(details_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit CurrentRowChanged(SourceRow(current)); });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(details_), static_cast<QAbstractItemView*>(list_)})
        Wire(view);
    // The List view goes in first and Details second; SetViewStyle then shows Details.
    addWidget(list_);
    addWidget(details_);
    SetViewStyle(ViewStyle::Details);
}

void TNskListViews::Wire(QAbstractItemView* view)
{
    // Whole rows, one at a time, with no editing; the filter installed here handles Enter, and
    // context menus go to RowMenuRequested.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setIconSize(QSize(16, 16));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->installEventFilter(this);
    connect(view, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { emit RowActivated(SourceRow(index)); });
    // The view is captured so the position maps from its own viewport; empty space gives an
    // invalid index and so row -1.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        emit RowMenuRequested(SourceRow(view->indexAt(at)), view->viewport()->mapToGlobal(at));
    });
}

bool TNskListViews::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter with no modifier is consumed even when no row is current, so it never
    // reaches the dialog.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            const int row = CurrentRow();
            if (row >= 0)
                emit RowActivated(row);
            return true;
        }
    }
    return QStackedWidget::eventFilter(watched, event);
}

void TNskListViews::SetModel(QAbstractItemModel* model)
{
    sort_.setSourceModel(model);
}

void TNskListViews::SetViewStyle(ViewStyle style)
{
    style_ = style;
    // Only the shown widget changes; the selection and the sort are shared, so they carry over.
    setCurrentWidget(style == ViewStyle::List ? static_cast<QWidget*>(list_) : details_);
}

QAbstractItemView* TNskListViews::CurrentView() const
{
    return style_ == ViewStyle::List ? static_cast<QAbstractItemView*>(list_) : details_;
}

int TNskListViews::SourceRow(const QModelIndex& index) const
{
    return index.isValid() ? sort_.mapToSource(index).row() : -1;
}

int TNskListViews::CurrentRow() const
{
    // Read from the shared selection model, so it is the same row whichever view is shown.
    return SourceRow(details_->selectionModel()->currentIndex());
}

void TNskListViews::SelectRow(int sourceRow)
{
    QItemSelectionModel* selection = details_->selectionModel();
    // A negative row, a missing model or a row past the end clears the selection and the current
    // row.
    if (sourceRow < 0 || !sort_.sourceModel() || sourceRow >= sort_.sourceModel()->rowCount()) {
        selection->clear();
        return;
    }
    // Source column 0 is mapped to its sorted place, and Rows selects the whole row around it.
    const QModelIndex index = sort_.mapFromSource(sort_.sourceModel()->index(sourceRow, 0));
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Only the view shown scrolls: the other one would lay out every row for nothing. A hidden
    // view scrolls to its current row when it is shown.
    CurrentView()->scrollTo(index);
}

void TNskListViews::ColumnClicked(int column)
{
    // Sorted ascending by column 1, a click on 1 reverses it to descending; a click on 2 then
    // sorts column 2 ascending.
    SortBy(column, column == sortColumn_ ? !ascending_ : true);
}

void TNskListViews::SortBy(int column, bool ascending)
{
    sortColumn_ = column;
    ascending_ = ascending;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    sort_.sort(column, order);
    // The indicator is set here by hand, because header clicks go through ColumnClicked rather
    // than the view's own sorting.
    details_->header()->setSortIndicator(column, order);
}

void TNskListViews::ApplyColumnWidths(int widthRole)
{
    // With no model, the widths stay as they are.
    QAbstractItemModel* model = sort_.sourceModel();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QVariant width = model->headerData(c, Qt::Horizontal, widthRole);
        // A column whose header gives no width for the role keeps its current width.
        if (width.isValid())
            details_->setColumnWidth(c, width.toInt());
    }
}

} // namespace vek::nsk::ui
