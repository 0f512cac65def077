// Real widgets in the control-state store: grid column widths by caption, a splitter panel's
// share, tool buttons, and a window saved on a screen that is gone.
#include "common/window/ui/ctx_controls.h"

#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vek::common::ui {
namespace {

// Each grid is written under a section for its kind and a key of window name dot object name. The
// value lists caption:width pairs joined by "|".
TEST(WidgetCtxControl, GridColumnsRoundTripByCaption)
{
    QDialog window;
    window.setObjectName("FormGrid");
    auto* view = new QTableView(&window);
    view->setObjectName("dbgFiles");
    // A model with no rows still has three header captions, and those name the DBGrid columns.
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({"Name", "Size", "Type"});
    view->setModel(&model);
    auto* strings = new QTableWidget(1, 3, &window);
    strings->setObjectName("sgProps");
    for (int c = 0; c < 3; ++c)
        strings->setItem(0, c, new QTableWidgetItem(QStringLiteral("C%1").arg(c)));

    platform::IniDocument ini;
    ComponentCtx ctx(ini);
    view->setColumnWidth(0, 120);
    view->setColumnWidth(1, 60);
    view->setColumnWidth(2, 40);
    strings->setColumnWidth(1, 77);
    strings->setColumnWidth(2, 88);
    const WidgetCtxControl grid(view), stringGrid(strings);
    EXPECT_EQ(grid.Kind(), CtxKind::DataGrid);
    EXPECT_EQ(stringGrid.Kind(), CtxKind::StringGrid);
    ctx.Write({&grid, &stringGrid});
    EXPECT_EQ(ini.Value("DBGrid", "FormGrid.dbgFiles"), "Name:120|Size:60|Type:40");
    // Only the start of the string grid's value is checked.
    EXPECT_EQ(ini.Value("StringGrid", "FormGrid.sgProps").value_or("").rfind("C1:77|C2:88", 0), 0u);

    // The widths are changed after writing. Reading through fresh controls must bring back the
    // written values, 120 and 88, from the document.
    view->setColumnWidth(0, 10);
    strings->setColumnWidth(2, 10);
    WidgetCtxControl gridAgain(view), stringsAgain(strings);
    ctx.Read({&gridAgain, &stringsAgain});
    EXPECT_EQ(view->columnWidth(0), 120);
    EXPECT_EQ(strings->columnWidth(2), 88);
}

TEST(WidgetCtxControl, SplitterPanelAndToolButton)
{
    QDialog window;
    window.setObjectName("FormMain");
    auto* splitter = new QSplitter(&window);
    auto* left = new QFrame(splitter);
    left->setObjectName("plLeft");
    new QFrame(splitter);
    splitter->resize(600, 300);
    auto* button = new QToolButton(&window);
    button->setObjectName("tbFilter");
    button->setCheckable(true);

    // A frame inside a splitter counts as a Panel. Its name is qualified by the window, not by the
    // splitter.
    WidgetCtxControl panel(left), tool(button);
    EXPECT_EQ(panel.Kind(), CtxKind::Panel);
    EXPECT_EQ(ComponentCtx::GetIndentName(panel), "FormMain.plLeft");
    // The window is shown before the geometry is set, so the splitter already has its layout. The
    // width 200 then becomes the first splitter size.
    window.show();
    panel.SetGeometry({.left = 0, .top = 0, .width = 200, .height = 10});
    EXPECT_EQ(splitter->sizes().front(), 200) << "a splitter panel gets its share";

    EXPECT_EQ(tool.Kind(), CtxKind::ToolButton);
    // On a checkable tool button, SetDown checks it.
    tool.SetDown(true);
    EXPECT_TRUE(button->isChecked());
}

// Both geometries are set while the window is still hidden, over sizes of 277 and 340. The
// splitter is resized to both widths plus its handle, so after the first layout it reports exactly
// 300 and 319.
TEST(WidgetCtxControl, SplitterPanelsReadBeforeTheFirstLayoutKeepTheirShares)
{
    QDialog window;
    window.setObjectName("FormMain");
    auto* splitter = new QSplitter(&window);
    auto* left = new QFrame(splitter);
    left->setObjectName("plLeft");
    auto* right = new QFrame(splitter);
    right->setObjectName("plRight");
    splitter->setSizes({277, 340});
    WidgetCtxControl l(left), r(right);
    l.SetGeometry({.left = 0, .top = 0, .width = 300, .height = 10});
    r.SetGeometry({.left = 304, .top = 0, .width = 319, .height = 10});
    splitter->resize(300 + 319 + splitter->handleWidth(), 100);
    window.show();
    EXPECT_EQ(splitter->sizes(), (QList<int>{300, 319}));
}

// A top-level window without an owner is named under NoOwner.
TEST(WidgetCtxControl, WindowSavedOffEveryScreenComesBack)
{
    QDialog window;
    window.setObjectName("FormMain");
    WidgetCtxControl form(&window);
    EXPECT_EQ(form.Kind(), CtxKind::Form);
    EXPECT_EQ(ComponentCtx::GetIndentName(form), "NoOwner.FormMain");
    const auto screens = AvailableScreens();
    ASSERT_FALSE(screens.empty());
    // This position is off any screen, while the size is ordinary.
    form.SetGeometry({.left = 50000, .top = 40000, .width = 300, .height = 200});
    const FormRect at = form.Geometry();
    EXPECT_EQ(at.width, 300);
    EXPECT_EQ(at.height, 200);
    // Moving the read geometry onto the screens changes nothing, so the window was already brought
    // back onto a screen. Its size is kept.
    EXPECT_EQ(MoveOntoScreens(at, screens), at) << "on a screen now";
}

} // namespace
} // namespace vek::common::ui
