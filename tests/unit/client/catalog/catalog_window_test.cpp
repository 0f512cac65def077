// The catalog's windows offscreen over a scripted host: the explorer from the systems down to a
// catalog's entries (captions, columns, pictures, menus, sort by header clicks, what Properties
// opens, what FORM.ctx keeps), the column chooser's "at least one column" check, and the product
// window in entry, read-only and global mode with its entry dialog.
// VEK_CATALOG_SHOTS=<folder> saves pictures of the windows there.
#include "client/catalog/ui/catalog_explorer.h"
#include "client/catalog/ui/catalog_product_window.h"
#include "client/catalog/ui/unhide_cols.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "fake_catalog_host.h"
#include "platform/files/ini_file.h"
#include "support/keyboard_walk.h"
#include "support/shown_tooltip.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using namespace vek::catalog;
using namespace vek::catalog::test;
using vek::explorer::TfrmVekExplorer;
using vek::nsk::test::FakeNskEngine;

// VEK_CATALOG_SHOTS: the window's own picture; with VEK_CATALOG_SCREEN too, the whole screen
// as a window manager shows it (run under Xvfb with QT_QPA_PLATFORM=xcb).
void Shoot(QWidget& window, const char* name)
{
    // With VEK_CATALOG_SHOTS unset every call does nothing, so the tests run the same with or
    // without pictures.
    const char* folder = std::getenv("VEK_CATALOG_SHOTS");
    if (!folder)
        return;
    const QString file = QString::fromLocal8Bit(folder) + "/" + name + ".png";
    // Without VEK_CATALOG_SCREEN the widget paints itself into a pixmap, which works offscreen and
    // without showing the window.
    if (!std::getenv("VEK_CATALOG_SCREEN")) {
        window.grab().save(file);
        return;
    }
    // The whole-screen path needs a real, exposed and active window; the 400 ms wait lets the
    // window manager finish drawing before the ImageMagick import command grabs the root window,
    // and its exit code is not checked.
    window.show();
    window.raise();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(400);
    QProcess::execute(QStringLiteral("import"), {"-window", "root", file});
}

class CatalogWindows : public ::testing::Test {
protected:
    // Loaded once for the whole suite, before any window is built, so the ImageIndex and
    // HeaderImage values the tests compare come from the same bundle.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    void SetUp() override
    {
        // Each test gets a fresh temporary folder, so no test sees a FORM.ctx written by another.
        ASSERT_TRUE(home.isValid());
        // FORM.ctx goes into this test's folder instead of the real data folder.
        vek::common::ui::SetCtxDataFolder(
            [this] { return std::filesystem::path(home.path().toStdString()); });
        // From here on every request the engine sends is answered by FakeCatalogHost::Answer.
        host.Install(engine);
    }
    void TearDown() override
    {
        // Tests that delete the window themselves set it to null, so it is not freed twice here.
        if (window) {
            window->close();
            delete window;
        }
        // The folder is reset to an empty function, so nothing later writes into the deleted
        // temporary folder.
        vek::common::ui::SetCtxDataFolder({});
    }

    void Open()
    {
        // Grid lines are read and written through the fixture's gridLines, so a test can set the
        // starting state and check what the window stores.
        window = ui::OpenCatalogAdministration(
            nullptr, nullptr,
            {&engine, [this] { return gridLines; }, [this](bool on) { gridLines = on; }});
        ASSERT_NE(window, nullptr);
        catalogHost = ui::CatalogHostOf(*window);
        // Properties only records the request here; no product window opens, and tests read
        // `opened` instead.
        catalogHost->showProduct = [this](const ProductRequest& r) { opened.push_back(r); };
    }

    vek::explorer::TVekShellNode* Node(const QString& caption,
                                       vek::explorer::TVekShellNode* from = nullptr)
    {
        vek::explorer::TVekShellNode* parent = from ? from : window->Model().Root();
        // Enumerating first fills in children the model has not loaded yet, so a node can be found
        // without expanding it in the tree.
        window->Model().Enumerate(parent);
        return vek::explorer::ChildByCaption(parent, caption);
    }

    QStringList ListRow(int row) const
    {
        QStringList texts;
        // Reads the display text of every column, so a row compares as the user would read it.
        for (int c = 0; c < window->ListModel().columnCount(); ++c)
            texts << window->ListModel().index(row, c).data().toString();
        return texts;
    }

    QStringList Captions() const
    {
        QStringList out;
        // Follows the list model's current row order, so after a sort it shows the new order.
        for (int row = 0; row < window->ListModel().rowCount(); ++row)
            out << window->ListModel().NodeAt(row)->Caption;
        return out;
    }

    void ClickHeader(int column)
    {
        QHeaderView* header = window->lvDetails->header();
        // The middle of the section in viewport coordinates; for a section at 100 with width 80
        // the click lands at x=140. The window must be shown for the click to reach the header.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    vek::explorer::TVekShellNode* ShowCatalog()
    {
        // The system must be selected first so its children are enumerated; selecting the
        // catalog's node then loads its entries into the list.
        vek::explorer::TVekShellNode* system = Node("\\SYS1");
        window->SelectTreeNode(system);
        vek::explorer::TVekShellNode* file = Node("$DATA.VEKCAT.CATALOG", system);
        window->SelectTreeNode(file);
        return file;
    }

    QTemporaryDir home;
    FakeNskEngine engine;
    FakeCatalogHost host;
    bool gridLines = true;
    // Owned by the fixture and deleted in TearDown; a test that deletes it earlier must null it.
    TfrmVekExplorer* window = nullptr;
    ui::CatalogExplorerHost* catalogHost = nullptr;
    // One entry per Properties request, in call order.
    std::vector<ProductRequest> opened;
};

TEST_F(CatalogWindows, ExplorerShowsSystemsTheirCatalogAndItsEntries)
{
    Open();
    EXPECT_EQ(window->windowTitle(), "Catalog Administration");
    EXPECT_EQ(window->mnuFile->title(), "&Catalog");
    // The explorer's New and Delete have no use for catalogs and stay hidden.
    EXPECT_FALSE(window->mnuFileNew->isVisible());
    EXPECT_FALSE(window->tbbDelete->isVisible());
    EXPECT_EQ(window->HelpContext(), 5550);
    const QList<QAction*> view = window->mnuView->actions();
    // Columns and Gridlines are found relative to the Tree item: the three actions before it are
    // Columns, Gridlines and a separator.
    const qsizetype tree = view.indexOf(window->mnuViewTree);
    ASSERT_GE(tree, 3);
    EXPECT_EQ(view[tree - 3]->text(), "&Columns...");
    // Columns stays disabled until a catalog's entries are shown (enabled again further down).
    EXPECT_FALSE(view[tree - 3]->isEnabled());
    // "Refresh" has Alt+R in this menu, so the grid lines go by Alt+G.
    EXPECT_EQ(view[tree - 2]->text(), "&Gridlines");
    // Checked because gridLines starts true in the fixture.
    EXPECT_TRUE(view[tree - 2]->isChecked());
    EXPECT_TRUE(view[tree - 1]->isSeparator());
    // The host lists \SYS2 before \SYS1, yet the list shows \SYS1 first.
    EXPECT_EQ(Captions(), (QStringList{"\\SYS1", "\\SYS2"}));
    EXPECT_TRUE(window->mnuFileProperties->isEnabled());

    vek::explorer::TVekShellNode* system = Node("\\SYS1");
    window->SelectTreeNode(system);
    EXPECT_EQ(window->windowTitle(), "Catalog Administration - \\SYS1");
    EXPECT_EQ(Captions(), (QStringList{"$DATA.VEKCAT.CATALOG"}));
    // Selecting a system puts its Properties entry first in the tree's popup menu.
    EXPECT_EQ(window->pumTreeView->actions().value(0)->text(), "P&roperties");
    window->SelectTreeNode(Node("\\SYS2"));
    EXPECT_TRUE(Captions().isEmpty()) << "a failed 31 makes no catalog";
    int properties = 0;
    for (const QAction* a : window->pumTreeView->actions())
        properties += a->text() == "P&roperties" ? 1 : 0;
    EXPECT_EQ(properties, 1) << "each system's entry replaces the one before";

    vek::explorer::TVekShellNode* file = ShowCatalog();
    ASSERT_NE(file, nullptr);
    // The catalog's entries appear only in the list, never as tree children.
    EXPECT_FALSE(file->HasChildren);
    EXPECT_EQ(window->windowTitle(), "Catalog Administration - \\SYS1.$DATA.VEKCAT.CATALOG");
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());
    EXPECT_TRUE(catalogHost->mnuViewColumns->isEnabled());
    EXPECT_EQ(window->lvDetails->styleSheet().isEmpty(), false) << "grid lines from GridLines_CT";
    // Sorted by the id, ascending.
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    EXPECT_EQ(ListRow(0), (QStringList{"KV230A001", "VEK Korvane", "2.30", "001", "$DATA.KVINST",
                                       "2026-02-03"}));
    EXPECT_EQ(ListRow(1), (QStringList{"PA110A002", "Product PA", "1.10", "002", "$DATA.PAINST",
                                       "2025-12-01"}));
    // XY1 has only its INSTALL= line in the catalog, so every column but the id is empty.
    EXPECT_EQ(ListRow(2), (QStringList{"XY1", "", "", "", "", ""}));
    // KV230A001 is the host's defaultId, which gets the default entry's picture.
    EXPECT_EQ(window->ListModel().NodeAt(0)->ImageIndex, kImageDefaultEntry);
    EXPECT_EQ(window->ListModel().NodeAt(1)->ImageIndex, kImageEntry);
    EXPECT_EQ(window->ListModel().headerData(5, Qt::Horizontal).toString(), "Installation Date");
    // The sort column's header shows the catalog's up arrow (ascending), the others nothing.
    EXPECT_EQ(window->ListModel().HeaderImage(0), kImageSortUp);
    EXPECT_FALSE(window->ListModel().headerData(0, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_TRUE(window->ListModel().headerData(5, Qt::Horizontal, Qt::DecorationRole).isNull());
    EXPECT_FALSE(window->lvDetails->header()->isSortIndicatorShown()) << "no second mark";
    Shoot(*window, "catalog-explorer");

    // The Installation Date header: ascending, then descending.
    window->show();
    // Ascending by date puts the empty date of XY1 first, then 2025-12-01, then 2026-02-03.
    ClickHeader(5);
    EXPECT_EQ(Captions(), (QStringList{"XY1", "PA110A002", "KV230A001"}));
    EXPECT_EQ(window->ListModel().HeaderImage(5), kImageSortUp);
    EXPECT_EQ(window->ListModel().HeaderImage(0), -1) << "the old sort column loses its arrow";
    // A second click on the same header turns the order round.
    ClickHeader(5);
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    EXPECT_EQ(window->ListModel().HeaderImage(5), kImageSortDown);

    // Leaving the catalog keeps the order and the widths in FORM.ctx.
    window->lvDetails->header()->resizeSection(4, 222);
    // Leaving the catalog is what writes FORM.ctx, so the file is read only after this selection.
    window->SelectTreeNode(system);
    const auto ini = vek::platform::LoadIniFile(window->CtxFilePath());
    EXPECT_EQ(ini.ReadInteger("Catalog Administration", "sortColumn", -1), 5);
    // 0 because the second click on Installation Date left the sort descending.
    EXPECT_EQ(ini.ReadInteger("Catalog Administration", "sortAsc", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Catalog Administration", "colLocation", -1), 222);
    // Without a catalog shown, the grid lines' style sheet is cleared and Print is disabled.
    EXPECT_TRUE(window->lvDetails->styleSheet().isEmpty());
    EXPECT_FALSE(window->mnuFilePrint->isEnabled());
    // Coming back reads FORM.ctx: the descending date order and the 222 width return.
    window->SelectTreeNode(file);
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    EXPECT_EQ(window->lvDetails->header()->sectionSize(4), 222);
}

TEST_F(CatalogWindows, PropertiesOpenTheProductWindowOrSaySorry)
{
    Open();
    vek::explorer::TVekShellNode* file = ShowCatalog();
    // Opening an entry with records sends an Entry request to showProduct.
    window->ListModel().NodeAt(0)->OpenItem(nullptr, window->ListModel().NodeAt(0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].mode, ProductMode::Entry);
    EXPECT_EQ(opened[0].caption, "\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001");
    EXPECT_EQ(opened[0].idText, "KV230A001");
    EXPECT_EQ(opened[0].system, "\\SYS1");
    ASSERT_NE(opened[0].records, nullptr);
    // Three records: the host's KV230A001_SUBVOLUME, _INSTALL and _CONFIG lines.
    EXPECT_EQ(opened[0].records->size(), 3u);

    // XY1 has no records, so a message is shown and no request is added; the size check of 2 below
    // confirms that.
    window->ListModel().NodeAt(2)->OpenItem(nullptr, window->ListModel().NodeAt(2));
    EXPECT_EQ(engine.messages.shown(),
              (std::vector<std::string>{
                  "Product: XY1: Sorry, but there is no information available for this product."}));

    // Opening the catalog's own node asks for the global settings.
    file->OpenItem(nullptr, nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].mode, ProductMode::Global);
    EXPECT_EQ(opened[1].caption, "\\SYS1.$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(opened[1].file, "$DATA.VEKCAT.CATALOG");
    // These are the two lines that come before the first INSTALL= in the host's catalog.
    EXPECT_EQ(*opened[1].records,
              (CatalogRecords{"CREATION=2026-01-02 03:04", "VEKGLOBAL_HOME=$SYSTEM.VEK"}));
}

TEST_F(CatalogWindows, TheColumnChooserKeepsAtLeastOneColumn)
{
    Open();
    ShowCatalog();
    bool ran = false;
    // The hook runs in place of the modal run, so the test can drive the dialog and still return
    // into ShowCatalogColumns.
    catalogHost->runColumnChooser = [&](QDialog& dialog) {
        ran = true;
        auto& chooser = static_cast<ui::TfrmVekUnhideCols&>(dialog);
        // Shown so that isVisible can tell an accepted close from a refused one.
        dialog.show();
        EXPECT_EQ(chooser.windowTitle(), "View Columns");
        // One check box per list column, all checked while every column is visible.
        ASSERT_EQ(chooser.clstColumns->count(), 6);
        EXPECT_EQ(chooser.clstColumns->item(1)->text(), "Product");
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(chooser.clstColumns->item(row)->checkState(), Qt::Checked);
        // Unchecking takes effect at once, hiding the column by giving it width 0, and checking it
        // again restores it.
        chooser.clstColumns->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(window->lvDetails->header()->sectionSize(1), 0);
        chooser.clstColumns->item(1)->setCheckState(Qt::Checked);
        EXPECT_GT(window->lvDetails->header()->sectionSize(1), 0);
        for (int row = 0; row < 6; ++row)
            chooser.clstColumns->item(row)->setCheckState(Qt::Unchecked);
        Shoot(chooser, "catalog-columns");
        // With every box unchecked, Close is refused: the dialog stays open and an error is shown.
        QTest::mouseClick(chooser.cmdClose, Qt::LeftButton);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_EQ(engine.messages.shown(),
                  (std::vector<std::string>{"Error: At least one column must be visible, but you "
                                            "have unselected all columns"}));
        // One checked column is enough for Close to accept.
        chooser.clstColumns->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(chooser.cmdClose, Qt::LeftButton);
        EXPECT_FALSE(chooser.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    ui::ShowCatalogColumns(*window);
    // Proves the hook was used rather than a modal dialog.
    EXPECT_TRUE(ran);
}

TEST_F(CatalogWindows, GridLinesFollowTheSwitchAndAreStored)
{
    // Set before Open so the window starts from the stored "off" state.
    gridLines = false;
    Open();
    ShowCatalog();
    EXPECT_TRUE(window->lvDetails->styleSheet().isEmpty());
    // The menu item writes the new state through the setter and draws the lines at once.
    catalogHost->mnuViewGridlines->trigger();
    EXPECT_TRUE(gridLines);
    EXPECT_FALSE(window->lvDetails->styleSheet().isEmpty());
}

TEST_F(CatalogWindows, TheExplorerFirstOpensOverTheProgramsWindow)
{
    QWidget program;
    program.setGeometry(60, 40, 700, 520);
    program.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program));
    // Empty grid-line callbacks; the test checks only placement.
    window = ui::OpenCatalogAdministration(&program, nullptr, {&engine, {}, {}});
    ASSERT_NE(window, nullptr);
    // The program's window stays enabled, so the explorer is not modal over it.
    EXPECT_TRUE(program.isEnabled());
    const QPoint offset = window->frameGeometry().center() - program.frameGeometry().center();
    // Centred over the program's window within 40 pixels, counted as |dx|+|dy|.
    EXPECT_LE(offset.manhattanLength(), 40) << offset.x() << "," << offset.y();
    // The program's window owns the explorer, so the explorer goes first.
    window->close();
    delete window;
    // `program` is destroyed at the end of this body, before TearDown, so the pointer must not
    // survive it.
    window = nullptr;
}

// A command that disables the explorer while it runs (Properties from the menu, a sort by a
// header, Refresh) gives the keyboard focus back to the control that had it.
TEST_F(CatalogWindows, TheKeyboardKeepsItsControlAcrossCommandsThatDisableTheWindow)
{
    Open();
    ShowCatalog();
    window->show();
    window->activateWindow();
    // Focus changes are only real in an active window, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    window->lvDetails->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window->lvDetails);
    // Properties needs a selected entry to act on.
    window->SelectListItem(window->ListModel().NodeAt(0));
    window->mnuFileProperties->trigger();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->lvDetails) << "after Properties";
    ClickHeader(2);
    EXPECT_EQ(QApplication::focusWidget(), window->lvDetails) << "after a sort";
    window->tbbRefresh->trigger();
    EXPECT_EQ(QApplication::focusWidget(), window->lvDetails) << "after Refresh";
}

// Showing a catalog sorts it, which rebuilds the tree's index mapping while the window is still
// selecting the catalog's tree node; a window opened again walks back to the catalog its
// predecessor closed on (FORM.ctx) and goes through the same selection. The freed mapping is
// read inside Qt, which the address sanitizer does not watch, so the tests run with freed memory
// overwritten (ASAN_OPTIONS in CMakeLists.txt) and a stale read crashes.
TEST_F(CatalogWindows, AnExplorerOpenedAgainWalksBackToTheCatalogAndSortsIt)
{
    // The first window closes on the catalog, which FORM.ctx keeps for the next window.
    Open();
    ShowCatalog();
    window->close();
    delete window;
    window = nullptr;

    Open();
    // The second window has already walked back to the catalog during Open.
    vek::explorer::TVekShellNode* file = window->SelectedTreeNode();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Caption, "$DATA.VEKCAT.CATALOG");
    // The tree's current index must be the catalog's node itself after the sort has rebuilt the
    // mapping.
    EXPECT_EQ(window->tvMain->currentIndex(), window->TreeModel().IndexOf(file));
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    window->show();
    // By product: "" (no records), "Product PA", "VEK Korvane"; then the other way.
    ClickHeader(1);
    EXPECT_EQ(Captions(), (QStringList{"XY1", "PA110A002", "KV230A001"}));
    ClickHeader(1);
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    // Column 3 ascending: XY1's empty value, then 001, then 002.
    ClickHeader(3);
    EXPECT_EQ(Captions(), (QStringList{"XY1", "KV230A001", "PA110A002"})) << "by installation";
    // The user's way back: a click on the catalog's tree node, which sorts it as it shows, and
    // a header.
    window->SelectTreeNode(file->Parent());
    const QRect node = window->tvMain->visualRect(window->TreeModel().IndexOf(file));
    QTest::mouseClick(window->tvMain->viewport(), Qt::LeftButton, {}, node.center());
    EXPECT_EQ(window->SelectedTreeNode(), file);
    EXPECT_EQ(window->tvMain->currentIndex(), window->TreeModel().IndexOf(file));
    // The sort by column 3 that the catalog kept is applied again as it shows.
    EXPECT_EQ(Captions(), (QStringList{"XY1", "KV230A001", "PA110A002"}));
    ClickHeader(3);
    // The second click on column 3 gives descending order: 002, 001, then the empty value.
    EXPECT_EQ(Captions(), (QStringList{"PA110A002", "KV230A001", "XY1"}));
}

// The user's own way onto a catalog: its first letter typed in the tree, whose keyboard search
// makes the catalog's node current with a plain index and keeps that index after the catalog has
// sorted itself; the window then closes and frees the tree, which reads every index kept.
TEST_F(CatalogWindows, TypingACatalogsFirstLetterInTheTreeShowsItSortedAndTheWindowCloses)
{
    Open();
    window->show();
    vek::explorer::TVekShellNode* system = Node("\\SYS1");
    window->SelectTreeNode(system);
    // Expanded so the catalog's node is in the tree for the keyboard search to find.
    window->Expand(system);
    vek::explorer::TVekShellNode* file = Node("$DATA.VEKCAT.CATALOG", system);
    ASSERT_NE(file, nullptr);
    window->tvMain->setFocus();
    // "$" matches the only child starting with that character, the catalog.
    QTest::keyClicks(window->tvMain, "$");
    EXPECT_EQ(window->SelectedTreeNode(), file);
    EXPECT_EQ(window->tvMain->currentIndex(), window->TreeModel().IndexOf(file));
    EXPECT_EQ(Captions(), (QStringList{"KV230A001", "PA110A002", "XY1"}));
    ClickHeader(1);
    EXPECT_EQ(Captions(), (QStringList{"XY1", "PA110A002", "KV230A001"}));
    // Up moves to the system, away from the catalog.
    QTest::keyClick(window->tvMain, Qt::Key_Up);
    EXPECT_EQ(window->SelectedTreeNode(), system);
    QTest::keyClicks(window->tvMain, "$");
    EXPECT_EQ(window->SelectedTreeNode(), file);
    // Closing and freeing the window here reads every index the tree kept; a stale one crashes
    // under the freed-memory overwrite.
    window->close();
    delete window;
    window = nullptr;
}

class ProductWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    // Every request from the product window is answered by the scripted host.
    void SetUp() override { host.Install(engine); }

    void Open(ProductMode mode, const CatalogRecords& recs)
    {
        // The window gets a pointer to `records`, so the records live in the fixture, which
        // outlives the window: `window` is declared after `records` and is destroyed first.
        records = recs;
        window = std::make_unique<ui::TfrmVekCatalogProduct>(engine);
        // Entry mode adds the id to the caption; global mode uses the file's caption alone.
        window->Load({mode, &records, "$DATA.VEKCAT.CATALOG", "\\SYS1",
                      mode == ProductMode::Entry ? "\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001"
                                                 : "\\SYS1.$DATA.VEKCAT.CATALOG",
                      "KV230A001"});
        window->show();
    }
    bool TabShown(QWidget* page) const
    {
        // Asks the tab bar whether the page's tab is visible, because a page that is not current
        // is hidden in either case.
        return window->Pages()->isTabVisible(window->Pages()->indexOf(page));
    }

    FakeNskEngine engine;
    FakeCatalogHost host;
    CatalogRecords records;
    std::unique_ptr<ui::TfrmVekCatalogProduct> window;
};

TEST_F(ProductWindow, EntryModeEditsAndAppliesTheConfiguration)
{
    Open(ProductMode::Entry,
         {"KV230A001_SUBVOLUME=$DATA.KVINST", "KV230A001_CONFIG=$DATA.KVINST.CONFIG",
          "KV230A001_PASSWORD_POLICY=$X"});
    EXPECT_EQ(window->windowTitle(), "\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001");
    // The CONFIG record is what brings the Configuration and Gateway pages.
    EXPECT_TRUE(TabShown(window->tbsConfig));
    EXPECT_TRUE(TabShown(window->tbsGateway));
    EXPECT_EQ(window->sgrdGeneral->rowCount(), 2);
    // The host's file begins with "# comment", yet the first row is PORT: comment lines make no
    // rows.
    EXPECT_EQ(window->sgrdConfig->item(0, 0)->text(), "PORT");
    // The gateway text is the host's $DATA.KVINST.GWCONF lines joined by newlines.
    EXPECT_EQ(window->memGw->toPlainText(), "GATEWAY LINE 1\nGATEWAY LINE 2");
    // Apply stays disabled until something changes.
    EXPECT_FALSE(window->cmdApply->isEnabled());
    EXPECT_TRUE(window->cmdOK->isVisible());
    window->Pages()->setCurrentWidget(window->tbsConfig);
    Shoot(*window, "catalog-product");

    std::vector<QString> captions;
    window->runEntryDialog = [&](ui::TfrmVekCatalogEntry& dialog) {
        captions.push_back(dialog.windowTitle());
        // Modify opens the dialog with the name box disabled, Add with it enabled; this tells the
        // two apart.
        if (!dialog.txtName->isEnabled()) {
            EXPECT_EQ(dialog.txtName->text(), "TRACE");
            dialog.txtData->setText("ON");
            return true;
        }
        QTest::keyClicks(dialog.txtName, "new name");
        // The name box uppercases what is typed and drops the space.
        EXPECT_EQ(dialog.txtName->text(), "NEWNAME");
        dialog.txtData->setText("42");
        return true;
    };
    // Add appends a third row and enables Apply.
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(window->sgrdConfig->rowCount(), 3);
    EXPECT_TRUE(window->cmdApply->isEnabled());
    // Row 1 is TRACE, so Modify changes its value from OFF to ON.
    window->sgrdConfig->setCurrentCell(1, 0);
    QTest::mouseClick(window->cmdModify, Qt::LeftButton);
    EXPECT_EQ(window->sgrdConfig->item(1, 1)->text(), "ON");
    EXPECT_EQ(captions, (std::vector<QString>{"Adding: KV230A001", "Modifying: KV230A001"}));

    // Apply sends two writes: the comment line alone, then the rows in grid order with the new row
    // last.
    QTest::mouseClick(window->cmdApply, Qt::LeftButton);
    ASSERT_EQ(host.written.size(), 2u);
    EXPECT_EQ(host.written[0], (std::vector<std::string>{"# comment"}));
    EXPECT_EQ(host.written[1], (std::vector<std::string>{"PORT=4000", "TRACE=ON", "NEWNAME=42"}));
    // After a write Apply is disabled again until the next change.
    EXPECT_FALSE(window->cmdApply->isEnabled());

    for (QAction* command : window->CtxCommands())
        if (command->data().toInt() == vek::common::ui::kCtxCopyWindow)
            command->trigger();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The clipboard holds plain text with the configuration rows and HTML with the gateway text.
    EXPECT_TRUE(data->text().contains("NEWNAME=42"));
    EXPECT_TRUE(data->html().contains("GATEWAY LINE 2"));
}

TEST_F(ProductWindow, ADoubleClickModifiesARowAndTheCellUnderTheMouseIsTheHint)
{
    Open(ProductMode::Entry,
         {"KV230A001_SUBVOLUME=$DATA.KVINST", "KV230A001_CONFIG=$DATA.KVINST.CONFIG"});
    window->Pages()->setCurrentWidget(window->tbsConfig);
    // The window must be exposed before visualItemRect and mouse events match the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<QString> captions;
    window->runEntryDialog = [&](ui::TfrmVekCatalogEntry& dialog) {
        captions.push_back(dialog.windowTitle() + " " + dialog.txtName->text());
        dialog.txtData->setText("ON");
        return true;
    };
    QTableWidget& grid = *window->sgrdConfig;
    // The middle of TRACE's value cell.
    const QPoint trace = grid.visualItemRect(grid.item(1, 1)).center();
    // A double click: the press of its first click, then the second.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, trace);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, trace);
    EXPECT_EQ(captions, (std::vector<QString>{"Modifying: KV230A001 TRACE"}));
    EXPECT_EQ(grid.item(1, 1)->text(), "ON");
    EXPECT_TRUE(window->cmdApply->isEnabled());

    // The hint follows the mouse from cell to cell, and goes off the cells.
    QTest::mouseMove(grid.viewport(), grid.visualItemRect(grid.item(0, 0)).center());
    // The hint is the text of the cell under the mouse, name or value.
    EXPECT_EQ(grid.toolTip(), "PORT");
    QTest::mouseMove(grid.viewport(), grid.visualItemRect(grid.item(0, 1)).center());
    EXPECT_EQ(grid.toolTip(), "4000");
    // QToolTip::text shows the tip is actually on screen, not just set.
    EXPECT_EQ(QToolTip::text(), "4000");
    // Near the bottom left of the viewport, below the grid's rows, where no cell lies.
    QTest::mouseMove(grid.viewport(), QPoint(5, grid.viewport()->height() - 5));
    EXPECT_TRUE(grid.toolTip().isEmpty());
    QTableWidget& general = *window->sgrdGeneral;
    window->Pages()->setCurrentWidget(window->tbsGeneral);
    QTest::mouseMove(general.viewport(), general.visualItemRect(general.item(1, 1)).center());
    // The General page's grid follows the mouse the same way.
    EXPECT_EQ(general.toolTip(), "$DATA.KVINST.CONFIG");

    // A double click on the hidden row of an emptied grid opens nothing.
    window->Pages()->setCurrentWidget(window->tbsConfig);
    // Deleting row 0 twice removes both rows; row 0 stays in the grid but hidden.
    for (int i = 0; i < 2; ++i) {
        grid.setCurrentCell(0, 0);
        QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    }
    ASSERT_TRUE(grid.isRowHidden(0));
    grid.setCurrentCell(0, 0);
    // Any call to this hook fails the test.
    window->runEntryDialog = [](ui::TfrmVekCatalogEntry&) -> bool {
        ADD_FAILURE() << "no dialog for the hidden row";
        return false;
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(ProductWindow, ACellThatLooksLikeMarkupShowsLiterallyInItsHint)
{
    const QString markup = vek::test::kMarkupLikeText;
    // The text comes from the test support, so the check does not depend on which markup it holds.
    Open(ProductMode::Entry, {"KV230A001_SUBVOLUME=" + markup.toStdString()});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTableWidget& general = *window->sgrdGeneral;
    ASSERT_EQ(general.item(0, 1)->text(), markup);
    QTest::mouseMove(general.viewport(), general.visualItemRect(general.item(0, 1)).center());
    // ShownToolTip returns the tip as displayed; an exact match means the text was not read as
    // rich text.
    EXPECT_EQ(vek::test::ShownToolTip().toStdString(), markup.toStdString());
}

TEST_F(ProductWindow, AHostValueOverTheBoxLimitIsShownWholeAndGoesBackAsItCame)
{
    std::string value;
    for (int i = 0; i < 20; ++i)
        value += "VALUE-" + std::to_string(1000 + i); // 200 characters, each part its own
    const QString whole = QString::fromStdString(value);
    // Replaces the host's configuration for this test only: PORT and the long LONG row, no comment
    // line.
    host.files["$DATA.KVINST.CONFIG"] = {"PORT=4000", "LONG=" + value};
    Open(ProductMode::Entry,
         {"KV230A001_SUBVOLUME=$DATA.KVINST", "KV230A001_CONFIG=$DATA.KVINST.CONFIG"});
    window->Pages()->setCurrentWidget(window->tbsConfig);
    // Counts runs of the dialog, so each run can behave differently.
    int opened = 0;
    window->runEntryDialog = [&](ui::TfrmVekCatalogEntry& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.txtData->text(), whole) << "the box shows the whole value";
        if (opened++ == 0) {
            // An edit that leaves it over the limit is refused.
            dialog.txtData->end(false);
            QTest::keyClick(dialog.txtData, Qt::Key_Backspace);
            QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(engine.messages.shown(),
                      (std::vector<std::string>{"Error: Data value is too long.  Please shorten "
                                                "it to 150 characters or less."}));
            // false tells the window the dialog was cancelled, so the row keeps its value.
            return false;
        }
        // Closing an untouched value with OK is accepted even though it is over the limit.
        QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    };
    window->sgrdConfig->setCurrentCell(1, 0);
    QTest::mouseClick(window->cmdModify, Qt::LeftButton); // edited, refused, cancelled
    QTest::mouseClick(window->cmdModify, Qt::LeftButton); // opened and closed with OK
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(window->sgrdConfig->item(1, 1)->text(), whole);
    // An accepted but unchanged value does not count as a change, so Apply stays disabled.
    EXPECT_FALSE(window->cmdApply->isEnabled()) << "an unedited value is not rewritten";

    // A write for another row carries the value as it came.
    window->runEntryDialog = [](ui::TfrmVekCatalogEntry& dialog) {
        dialog.txtName->setText("NEW");
        dialog.txtData->setText("1");
        return true;
    };
    QTest::mouseClick(window->cmdAdd, Qt::LeftButton);
    // The write repeats the 200-character LONG line unchanged between PORT and the added NEW=1.
    QTest::mouseClick(window->cmdApply, Qt::LeftButton);
    ASSERT_FALSE(host.written.empty());
    EXPECT_EQ(host.written.back(),
              (std::vector<std::string>{"PORT=4000", "LONG=" + value, "NEW=1"}));
}

TEST_F(ProductWindow, AnEntryWithoutConfigurationIsReadOnly)
{
    // No CONFIG record, so the product shows only its General page.
    Open(ProductMode::Entry, {"KV230A001_SUBVOLUME=$DATA.NONE"});
    EXPECT_FALSE(TabShown(window->tbsConfig));
    EXPECT_FALSE(TabShown(window->tbsGateway));
    EXPECT_FALSE(window->cmdOK->isVisible());
    EXPECT_FALSE(window->cmdApply->isVisible());
    // Without anything to apply, Cancel becomes Close.
    EXPECT_EQ(window->cmdCancel->text(), "Close");
    Shoot(*window, "catalog-product-readonly");
}

TEST_F(ProductWindow, GlobalModeShowsTheSettingsAsGlobal)
{
    Open(ProductMode::Global, {"CREATION=2026-01-02 03:04", "VEKGLOBAL_HOME=$SYSTEM.VEK"});
    const int config = window->Pages()->indexOf(window->tbsConfig);
    // In global mode the Configuration page is titled Global, and there is no Gateway page.
    EXPECT_EQ(window->Pages()->tabText(config), "Global");
    EXPECT_TRUE(TabShown(window->tbsConfig));
    EXPECT_FALSE(TabShown(window->tbsGateway));
    // Row 2 of General shows the id passed to Load.
    EXPECT_EQ(window->sgrdGeneral->item(2, 0)->text(), "CURRENT PRODUCT ID");
    EXPECT_EQ(window->sgrdGeneral->item(2, 1)->text(), "KV230A001");
    // VEKGLOBAL_HOME appears as HOME, without its prefix.
    EXPECT_EQ(window->sgrdConfig->item(0, 0)->text(), "HOME");
    window->Pages()->setCurrentWidget(window->tbsConfig);
    // Read after switching to the Global page, which sets the window's helpContext property.
    EXPECT_EQ(window->property("helpContext").toInt(), 5560);
    Shoot(*window, "catalog-product-global");
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the pages a product shows, round, never into one it hides
// (where Alt+A would add a row to a read-only product's configuration).
TEST_F(ProductWindow, CtrlTabWalksTheShownPagesOnly)
{
    // Each case lists the pages reached by repeated Ctrl+Tab (forwards) and Ctrl+Shift+Tab
    // (backwards), starting from General.
    const struct {
        const char* what;
        ProductMode mode;
        CatalogRecords records;
        QStringList forwards;
        QStringList backwards;
    } cases[] = {
        {"read-only entry",
         ProductMode::Entry,
         {"KV230A001_SUBVOLUME=$DATA.NONE"},
         {"tbsGeneral", "tbsGeneral", "tbsGeneral"},
         {"tbsGeneral", "tbsGeneral", "tbsGeneral"}},
        {"globals, no gateway",
         ProductMode::Global,
         {"CREATION=2026-01-02 03:04", "VEKGLOBAL_HOME=$SYSTEM.VEK"},
         {"tbsConfig", "tbsGeneral", "tbsConfig"},
         {"tbsConfig", "tbsGeneral", "tbsConfig"}},
        {"entry with every page",
         ProductMode::Entry,
         {"KV230A001_SUBVOLUME=$DATA.KVINST", "KV230A001_CONFIG=$DATA.KVINST.CONFIG"},
         {"tbsConfig", "tbsGateway", "tbsGeneral"},
         {"tbsGateway", "tbsConfig", "tbsGeneral"}},
    };
    for (const auto& c : cases) {
        Open(c.mode, c.records);
        // Every product window opens on General.
        ASSERT_EQ(window->Pages()->currentWidget(), window->tbsGeneral) << c.what;
        EXPECT_EQ(vek::test::PagesByCtrlTab(*window->Pages()), c.forwards) << c.what;
        // Back to General so the backward walk starts where the forward one did.
        window->Pages()->setCurrentWidget(window->tbsGeneral);
        EXPECT_EQ(vek::test::PagesByCtrlTab(*window->Pages(), true), c.backwards) << c.what;
        // Frees this case's window before the next Open builds another.
        window.reset();
    }
}

TEST(CatalogEntryDialog, RefusesAndKeepsTheFocusOnTheBoxToMend)
{
    vek::test::RecordingMessages messages;
    ui::TfrmVekCatalogEntry dialog(messages);
    dialog.show();
    // The name box turns "#x" into "#X", which OK refuses with an Error box while the dialog stays
    // open.
    QTest::keyClicks(dialog.txtName, "#x");
    dialog.txtData->setText("1");
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Error");
    EXPECT_EQ(dialog.txtName->text(), "#X");
    // A name without "#" is accepted.
    dialog.txtName->setText("X");
    QTest::mouseClick(dialog.cmdOk, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
