// The Guardian dialogs' list: one model of a node's children shown in either of two views,
// Details (a report with the node's columns) and List (the captions with their pictures, in
// columns), sharing one selection and one sort order. Column 0 sorts by caption without case;
// other columns compare numbers as numbers and any other text with case, unless the model gives
// sort keys of its own (kSortKeyRole, turned on by SetSortKeys).
#pragma once

#include <QIcon>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <vector>

class QAbstractItemView;
class QListView;
class QTreeView;

namespace vek::nsk::ui {

class TNskListSort : public QSortFilterProxyModel {
public:
    static constexpr int kSortKeyRole = Qt::UserRole + 20;
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Whether the model gives sort keys of its own (kSortKeyRole); off, the texts are compared.
    void SetSortKeys(bool on) { sortKeys_ = on; }
    // Pictures for column 0 by the number the model gives in `imageRole`.
    void SetImages(std::vector<QIcon> images, int imageRole);
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // The texts of the sorted column, read once per sort rather than at every comparison, with
    // column 0's folded to one case; dropped whenever the source changes.
    const QString& Key(const QModelIndex& index) const;

    std::vector<QIcon> images_;
    int imageRole_ = -1;
    bool sortKeys_ = false;
    mutable std::vector<QString> keys_;
    mutable int keysColumn_ = -1;
};

class TNskListViews : public QStackedWidget {
    Q_OBJECT

public:
    enum class ViewStyle { List, Details };

    explicit TNskListViews(QWidget* parent = nullptr);

    // Shows `model` (rows of children, column 0 the caption); the views never own it.
    void SetModel(QAbstractItemModel* model);
    QAbstractItemModel* SourceModel() const { return sort_.sourceModel(); }
    void SetImages(std::vector<QIcon> images, int imageRole)
    {
        sort_.SetImages(std::move(images), imageRole);
    }
    // Whether the model's own sort keys decide (TNskListSort::SetSortKeys).
    void SetSortKeys(bool on) { sort_.SetSortKeys(on); }

    void SetViewStyle(ViewStyle style);
    ViewStyle Style() const { return style_; }
    // The view shown now.
    QAbstractItemView* CurrentView() const;
    QTreeView* Details() const { return details_; }
    QListView* List() const { return list_; }

    // The source row of the current item, -1 for none.
    int CurrentRow() const;
    // Makes the source row current (selected and scrolled into view); -1 clears.
    void SelectRow(int sourceRow);

    // The sort: the same column again reverses it, another column sorts ascending.
    void ColumnClicked(int column);
    void SortBy(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return ascending_; }
    // The Details view's column widths from the model's header (kColumnWidthRole).
    void ApplyColumnWidths(int widthRole);

signals:
    void CurrentRowChanged(int sourceRow);
    // A double-click or Enter on a row.
    void RowActivated(int sourceRow);
    // The context menu asked for over a row (-1: not over a row), at a global position.
    void RowMenuRequested(int sourceRow, const QPoint& globalPos);

protected:
    // Enter on a row opens it, as a double-click does, and goes no further (not to a dialog's
    // default button).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Wire(QAbstractItemView* view);
    int SourceRow(const QModelIndex& index) const;

    TNskListSort sort_;
    QTreeView* details_;
    QListView* list_;
    ViewStyle style_ = ViewStyle::Details;
    int sortColumn_ = 0;
    bool ascending_ = true;
};

} // namespace vek::nsk::ui
