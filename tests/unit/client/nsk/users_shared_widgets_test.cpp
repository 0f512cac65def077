// The widgets the Guardian dialogs share, offscreen: the path box's entries with their levels
// and indents, and the two list views over one model with one selection and one sort.
#include "client/nsk/ui/nsk_browser.h"
#include "client/nsk/ui/nsk_list_views.h"
#include "client/nsk/ui/nsk_path_combo.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace vek::nsk::ui {
namespace {

TEST(NskPathCombo, EntriesHoldTheirNodesAndAreIndentedByLevel)
{
    // The nodes are the addresses of local ints, so every check below compares pointers, and each
    // entry must hand back the exact address it was given.
    TNskPathCombo box;
    int root = 0;
    int system = 0;
    int category = 0;
    box.InsertEntry(0, QIcon(), "NSK Neighborhood", 0, &root);
    // Index 9 is past the end of a one-entry box, so \N1 lands at index 1. Aliases, inserted at 1
    // next, pushes it to 2, and the Node, Level and IndexOf checks below follow that order.
    box.InsertEntry(9, QIcon(), "\\N1", 1, &system);
    box.InsertEntry(1, QIcon(), "Aliases", 2, &category);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.Node<int>(1), &category) << "inserted after the root";
    EXPECT_EQ(box.Level(2), 1);
    EXPECT_EQ(box.IndexOf(&system), 2);
    // A pointer that no entry holds gives -1 rather than a match.
    EXPECT_EQ(box.IndexOf(nullptr), -1);

    // Both pairs fit an indent of 2 plus the level times the step: 2 + 0×16 = 2 and 2 + 2×16 = 34.
    EXPECT_EQ(TNskPathDelegate::Indent(0, 16), 2);
    EXPECT_EQ(TNskPathDelegate::Indent(2, 16), 34);
    TNskPathDelegate delegate;
    QStyleOptionViewItem option;
    // The option carries the box's font metrics, so the hints measure captions with the same font
    // whose advances the width check below subtracts.
    option.fontMetrics = box.fontMetrics();
    const QSize shallow = delegate.sizeHint(option, box.model()->index(0, 0));
    const QSize deep = delegate.sizeHint(option, box.model()->index(1, 0));
    EXPECT_GE(shallow.height(), TNskPathCombo::kEntryHeight);
    // Taking each caption's advance off its hint leaves the indent and the fixed parts. The
    // level-2 entry must therefore keep more width than the level-0 root.
    EXPECT_GT(deep.width() - box.fontMetrics().horizontalAdvance("Aliases"),
              shallow.width() - box.fontMetrics().horizontalAdvance("NSK Neighborhood"))
        << "a deeper entry is drawn further in";
}

// The group IDs are strings. As text "10" < "100" < "9"; as numbers 9 < 10 < 100. So a sort by
// column 1 that puts Alpha first and gamma last has compared them as numbers. The model is
// parented to the given object, which deletes it.
QStandardItemModel* Rows(QObject* parent)
{
    auto* model = new QStandardItemModel(0, 2, parent);
    model->setHorizontalHeaderLabels({"User", "Group ID"});
    for (const auto& [name, group] :
         {std::pair{"beta", "10"}, std::pair{"Alpha", "9"}, std::pair{"gamma", "100"}})
        model->appendRow({new QStandardItem(name), new QStandardItem(group)});
    return model;
}

TEST(NskListViews, BothViewsShareTheModelTheSelectionAndTheSort)
{
    TNskListViews views;
    // The model's parent is the views widget, so it lives exactly as long as the widget under
    // test.
    views.SetModel(Rows(&views));
    EXPECT_EQ(views.Details()->model(), views.List()->model());

    views.SortBy(0, true);
    const auto caption = [&](int row) {
        return views.Details()->model()->index(row, 0).data().toString();
    };
    EXPECT_EQ(caption(0), "Alpha") << "captions without case";
    // A first click on a new column sorts it ascending: 9 (Alpha), 10 (beta), 100 (gamma).
    views.ColumnClicked(1);
    EXPECT_EQ(caption(0), "Alpha") << "9 before 10 and 100";
    EXPECT_EQ(caption(2), "gamma");
    views.ColumnClicked(1);
    EXPECT_EQ(caption(0), "gamma") << "the same column again reverses";
    EXPECT_FALSE(views.SortAscending());

    // -2 differs from every row and from -1, so the check fails both when the signal never fires
    // and when it reports no row.
    int changed = -2;
    QObject::connect(&views, &TNskListViews::CurrentRowChanged, [&](int row) { changed = row; });
    // Rows are model rows. After the descending sort gamma stands first in the view, yet it is
    // selected as 2 and reported as 2.
    views.SelectRow(2); // gamma in the model
    EXPECT_EQ(changed, 2);
    views.SetViewStyle(TNskListViews::ViewStyle::List);
    EXPECT_EQ(views.currentWidget(), views.List());
    // The List view's current index was never set directly; it follows the selection made while
    // the Details view was showing.
    EXPECT_EQ(views.List()->currentIndex().data().toString(), "gamma") << "one selection";
    EXPECT_EQ(views.CurrentRow(), 2);

    int activated = -1;
    QObject::connect(&views, &TNskListViews::RowActivated, [&](int row) { activated = row; });
    // The widget is shown and the list focused so that the key press goes through the list's own
    // key handling.
    views.show();
    views.List()->setFocus();
    QTest::keyClick(views.List(), Qt::Key_Return);
    EXPECT_EQ(activated, 2) << "Enter opens the current row";
}

// Whether every caption of the List view fits its item, and the current one is in sight.
void ExpectCaptionsFit(const TNskListViews& views, const char* when)
{
    QListView* list = views.List();
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        // Each item's rectangle must be at least as wide as its caption measured in the list's
        // font, or the caption would be cut.
        EXPECT_GE(list->visualRect(index).width(),
                  metrics.horizontalAdvance(index.data().toString()))
            << when << ": " << index.data().toString().toStdString();
    }
    // An invalid current index has an empty rectangle, which intersects nothing, so losing the
    // current row fails here as well.
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())))
        << when;
}

TEST(NskListViews, TheListViewFitsItsWidestCaptionAndShowsTheCurrentRow)
{
    TNskListViews views;
    QStandardItemModel* model = Rows(&views);
    // Three hundred short captions give the List view more items than 400 by 200 pixels can show,
    // so the current item has to be scrolled into sight.
    for (int i = 0; i < 300; ++i)
        model->appendRow({new QStandardItem(QString("u%1").arg(i)), new QStandardItem("1")});
    model->appendRow(
        {new QStandardItem("john.smith-2 of the longest name"), new QStandardItem("1")});
    model->appendRow({new QStandardItem("zz"), new QStandardItem("1")});
    views.SetModel(model);
    views.resize(400, 200);
    views.show();
    views.SortBy(0, true);
    // zz is the last model row and, being the largest caption, also sorts last ascending, so it
    // starts out of view.
    views.SelectRow(model->rowCount() - 1); // zz, far down the Details view
    views.SetViewStyle(TNskListViews::ViewStyle::List);
    // Pending layout and scrolling run here, before any geometry is read.
    QCoreApplication::processEvents();
    ExpectCaptionsFit(views, "shown");

    // The rows change: the items take the size of the new widest caption.
    model->appendRow(
        {new QStandardItem("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"), new QStandardItem("2")});
    QCoreApplication::processEvents();
    ExpectCaptionsFit(views, "a row added");
    // setRowCount(3) keeps the first three model rows (beta, Alpha, gamma) and drops zz and the
    // long captions. Row 1's new caption is then the widest, so the items must shrink to it.
    model->setRowCount(3);
    model->setItem(1, 0, new QStandardItem("a caption longer than the others were"));
    QCoreApplication::processEvents();
    ExpectCaptionsFit(views, "rows removed and changed");
}

TEST(NskBrowser, TheListTakesTheWholeWidthUnlessASideBarStandsBesideIt)
{
    TNskBrowser browser({}, QIcon(), QIcon(), QIcon(), nullptr);
    browser.resize(560, 300);
    browser.show();
    QCoreApplication::processEvents();
    // Without a side bar, the list's left edge lines up with the "Look in:" label's left edge.
    EXPECT_EQ(browser.lvMain->geometry().left(), browser.lblLookIn->geometry().left())
        << "no empty strip under \"Look in:\"";

    auto* bar = new QWidget(&browser);
    bar->setFixedSize(80, 200);
    browser.SetSideBar(bar);
    QCoreApplication::processEvents();
    // A side bar shifts the list so that it starts at or past the bar's right edge.
    EXPECT_GE(browser.lvMain->geometry().left(), bar->geometry().right());
}

} // namespace
} // namespace vek::nsk::ui
