// The catalog explorer; see catalog_explorer.h.
#include "client/catalog/ui/catalog_explorer.h"

#include "client/catalog/ui/catalog_product_window.h"
#include "client/catalog/ui/unhide_cols.h"
#include "client/explorer/ui/window_disabled.h"
#include "common/bridge/delay.h"
#include "common/print/ui/print_dialog.h"
#include "common/print/ui/printer_job.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/menu_helpers.h"
#include "common/window/ui/progress_dialog.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace vek::catalog::ui {

namespace {

constexpr int kListingPause = 200; // Delay units before every printed page but the first

// The system's fixed-pitch font, made smaller where `columns` characters across or `lines` lines
// down would not fit into `rect` of `device`, so that the listing's columns stay in line.
QFont ListingFont(QPaintDevice& device, const QRect& rect, int columns, int lines)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetricsF metrics(font, &device);
    // A run of `columns` zeros measures the text width, since every character of a fixed-pitch
    // font has the same advance.
    const double across = metrics.horizontalAdvance(QString(columns, QLatin1Char('0')));
    const double down = metrics.lineSpacing() * lines;
    // The scale is the smallest of 1 and the two fits, so the font only ever shrinks. Example: a
    // 1000-pixel run in an 800-pixel rect gives 0.8. A 9-point font then gives floor(72.0) / 10 =
    // 7.2 points; rounding down keeps the text inside the rect.
    const double scale = std::min({1.0, rect.width() / across, rect.height() / down});
    if (scale < 1.0)
        font.setPointSizeF(std::floor(font.pointSizeF() * scale * 10.0) / 10.0);
    return font;
}
constexpr const char* kColumnsMessage =
    "Check the columns that you would like to make visible in the spooler details.";
// A style on the items replaces the style's own drawing of them, so the selection is drawn here
// too.
const QString kGridStyle = QStringLiteral(
    "QTreeView::item { border-right: 1px solid #C0C0C0; border-bottom: 1px solid #C0C0C0; }"
    "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); "
    "}");

// Holds the wait cursor and a disabled window for its life.
class Waiting {
public:
    // disabled_ is constructed before the cursor is pushed and destroyed after the destructor pops
    // it. Each Waiting therefore adds exactly one override cursor and removes exactly one.
    Waiting(QWidget& window, Qt::CursorShape shape) : disabled_(window)
    {
        QApplication::setOverrideCursor(shape);
    }
    ~Waiting() { QApplication::restoreOverrideCursor(); }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    explorer::WindowDisabled disabled_;
};

} // namespace

// The host is a child of the window under the name CatalogHostOf looks for, and the window owns
// it. showProduct and runColumnChooser are public defaults: the product window, and a modal exec
// of the column chooser.
CatalogExplorerHost::CatalogExplorerHost(explorer::TfrmVekExplorer& window,
                                         CatalogServices services)
    : QObject(&window), window_(window), services_(std::move(services))
{
    setObjectName(QStringLiteral("catalogHost"));
    showProduct = [this](const ProductRequest& request) {
        ShowCatalogProduct(&window_, Nsk(), request);
    };
    runColumnChooser = [](QDialog& dialog) { dialog.exec(); };
}

CatalogExplorerHost* CatalogHostOf(explorer::TfrmVekExplorer& window)
{
    // Only a direct child is found, and the result is null for a window that SetUp never prepared.
    return window.findChild<CatalogExplorerHost*>(QStringLiteral("catalogHost"),
                                                  Qt::FindDirectChildrenOnly);
}

void CatalogExplorerHost::SetCaption(const QString& caption)
{
    window_.setWindowTitle(caption);
}

void CatalogExplorerHost::EnableCommand(CatalogCommand command, bool enabled)
{
    // Properties and Print each have a menu item and a toolbar button, and both follow the switch.
    // The Columns item is changed only when it exists.
    switch (command) {
    case CatalogCommand::Properties:
        window_.mnuFileProperties->setEnabled(enabled);
        window_.tbbProperties->setEnabled(enabled);
        break;
    case CatalogCommand::Print:
        window_.mnuFilePrint->setEnabled(enabled);
        window_.tbbPrint->setEnabled(enabled);
        break;
    case CatalogCommand::Columns:
        if (mnuViewColumns)
            mnuViewColumns->setEnabled(enabled);
        break;
    }
}

// The item goes before the menu's first action, or at the end of an empty menu. The queued
// connection runs `action` only after the menu has finished handling the trigger.
void CatalogExplorerHost::InsertTreeProperties(std::function<void()> action)
{
    QMenu& menu = *window_.pumTreeView;
    auto* item = common::ui::Named(new QAction(QString::fromLatin1(kPropertiesItem), &menu),
                                   "pumProperties");
    connect(item, &QAction::triggered, this, std::move(action), Qt::QueuedConnection);
    menu.insertAction(menu.actions().value(0), item);
}

void CatalogExplorerHost::RemoveTreeProperties()
{
    // The item is removed by the same caption that InsertTreeProperties gave it.
    common::ui::DeleteMenuItemsByCaption(*window_.pumTreeView,
                                         QString::fromLatin1(kPropertiesItem));
}

void CatalogExplorerHost::SetGridLines(bool on)
{
    // An empty style sheet brings back the style's own drawing of the items, without the grid
    // lines.
    window_.lvDetails->setStyleSheet(on ? kGridStyle : QString());
}

std::vector<bool> CatalogExplorerHost::SelectedRows() const
{
    // The result has one flag per model row, and a selected index outside that range is ignored.
    std::vector<bool> rows(static_cast<std::size_t>(window_.ListModel().rowCount()), false);
    for (const QModelIndex& index : window_.lvDetails->selectionModel()->selectedRows())
        if (index.row() >= 0 && index.row() < static_cast<int>(rows.size()))
            rows[static_cast<std::size_t>(index.row())] = true;
    return rows;
}

std::vector<int> CatalogExplorerHost::ColumnWidths() const
{
    std::vector<int> widths;
    const QHeaderView* header = window_.lvDetails->header();
    for (int c = 0; c < header->count(); ++c)
        widths.push_back(header->sectionSize(c));
    return widths;
}

void CatalogExplorerHost::ShowSortMark(int column, bool ascending)
{
    // The catalog's own arrows (up: ascending), not the style's sort indicator, whose direction
    // differs between styles.
    explorer::ExplorerListModel& list = window_.ListModel();
    // Every other column gets -1, so at most one header carries an arrow.
    for (int c = 0; c < list.columnCount(); ++c)
        list.SetHeaderImage(c, c != column ? -1 : ascending ? kImageSortUp : kImageSortDown);
}

void CatalogExplorerHost::BindList(CatalogListCommands commands)
{
    // The commands are replaced as a whole, which is why the header's click handler copies its
    // command before calling it.
    list_ = std::move(commands);
}

int CatalogExplorerHost::TextWidth(const QString& text) const
{
    return window_.lvDetails->fontMetrics().horizontalAdvance(text);
}

QString CatalogExplorerHost::NowText() const
{
    // The current time is in the locale's short format; CatalogColumnWidth uses it as the sample
    // for the date column's width.
    return QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

bool CatalogExplorerHost::GridLinesSetting() const
{
    // A missing setting, or one that throws, means no grid lines.
    try {
        return services_.gridLines && services_.gridLines();
    } catch (...) {
        return false;
    }
}

void CatalogExplorerHost::StoreGridLines(bool on)
{
    try {
        if (services_.storeGridLines)
            services_.storeGridLines(on);
    } catch (...) {
        // The switch applies to the list all the same; only the next run forgets it.
    }
}

platform::IniDocument CatalogExplorerHost::ReadCtx() const
{
    // The folder is created here so that a later WriteCtx can save into it; a failure only leaves
    // the error code set. A missing file reads as an empty document.
    const std::filesystem::path file = window_.CtxFilePath();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!std::filesystem::exists(file, error))
        return {};
    return platform::LoadIniFile(file);
}

void CatalogExplorerHost::WriteCtx(const platform::IniDocument& ini)
{
    platform::SaveIniFile(window_.CtxFilePath(), ini);
}

void CatalogExplorerHost::ShowProduct(const ProductRequest& request)
{
    // An empty showProduct makes this do nothing.
    if (showProduct)
        showProduct(request);
}

void CatalogExplorerHost::FocusWindow()
{
    window_.activateWindow();
    window_.ListView()->setFocus();
}

void CatalogExplorerHost::PrintListing(const std::vector<ListingRow>& rows,
                                       const std::vector<bool>& selected)
{
    // The printer's layout and canvas font are saved here and put back at the end, whether the
    // print finished, was cancelled or failed.
    common::MessageService& messages = Messages();
    common::ui::PrinterJob& printer = common::ui::CurrentPrinter();
    const QPageLayout layout = printer.Device().pageLayout();
    const common::ui::PrintFont font = printer.CanvasFont();
    // The wait cursor and the disabled window last for the whole print. The dialog pushes an arrow
    // cursor over the wait cursor only while it runs.
    const Waiting waiting(window_, Qt::WaitCursor);
    const int pageCount = ListingPageCount(static_cast<int>(rows.size()));
    try {
        // Named first: the dialog offers a PDF file named after the listing.
        printer.Device().setDocName(window_.windowTitle());
        common::ui::TfrmVekPrintDlg dialog(messages, &window_);
        dialog.SetMaxPage(pageCount);
        dialog.SetOptions(0x02 | 0x04);
        dialog.SetFromPage(1);
        dialog.SetToPage(pageCount);
        dialog.SetLayoutPageVisible(false);
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const bool ok = dialog.Execute();
        QApplication::restoreOverrideCursor();
        // A cancelled dialog ends in the catch-all below, which aborts the job; the restores after
        // the try still run.
        if (!ok)
            throw common::SilentAbort();
        ListingRequest request;
        // Print range 1 means the selection, 2 means the chosen pages, and any other value means
        // all rows.
        request.range = dialog.GetPrintRange() == 1   ? ListingRange::Selection
                        : dialog.GetPrintRange() == 2 ? ListingRange::Pages
                                                      : ListingRange::All;
        request.fromPage = dialog.GetFromPage();
        request.toPage = dialog.GetToPage();
        // The orientation is read after the dialog, where the user may have changed it; the saved
        // layout is put back afterwards.
        request.landscape = printer.Device().pageLayout().orientation() == QPageLayout::Landscape;
        const std::vector<QString> pages = ListingPages(rows, selected, request);
        const QRect area = common::ui::GetPrintRect(0.5, 0.5, 0.5, 0.5);
        // The listing font is fitted to the listing's width for this orientation and to
        // kListingLinesPerPage lines, within the printed area.
        printer.SetCanvasFont({ListingFont(printer.PaintDevice(), area,
                                           ListingWidth(request.landscape), kListingLinesPerPage),
                               font.color});
        printer.BeginDoc();
        common::ui::TfrmVekProgress progress(&window_);
        progress.SetMode(9);
        progress.SetProgressMin(1);
        progress.SetProgressMax(static_cast<int>(pages.size()));
        progress.show();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            // The pause and the Cancel check come only between pages, so the first page always
            // prints once the dialog is confirmed.
            if (page > 0) {
                common::Delay(kListingPause);
                if (progress.Cancelled())
                    throw common::SilentAbort();
                printer.NewPage();
            }
            progress.StepIt();
            // The page number, the last line, stands at the foot of the page.
            const qsizetype footer = pages[page].lastIndexOf(QLatin1Char('\n')) + 1;
            printer.Canvas().drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                      pages[page].left(footer));
            printer.Canvas().drawText(area, Qt::AlignLeft | Qt::AlignBottom,
                                      pages[page].mid(footer));
        }
        printer.EndDoc();
    } catch (const common::ui::PrinterError& e) {
        // The wait cursor is popped so the message box shows a normal cursor. It is pushed again
        // afterwards so that Waiting's destructor still removes exactly one.
        printer.Abort();
        QApplication::restoreOverrideCursor();
        messages.Show("Printer Error", e.what(), common::MessageIcon::Error,
                      common::MessageButtons::Ok);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (...) {
        printer.Abort();
    }
    printer.SetCanvasFont(font);
    printer.Device().setPageLayout(layout);
    FocusWindow();
}

void SetupCatalogImages(explorer::TfrmVekExplorer& window)
{
    const auto load = [](std::initializer_list<const char*> names) {
        std::vector<QPixmap> pictures;
        for (const char* name : names)
            pictures.push_back(common::ui::LoadPicture(name));
        return pictures;
    };
    // Pictures are addressed by their place in these lists, so the order matters. The small list
    // alone carries the two sort arrows that ShowSortMark uses.
    window.SetImageLists(load({"IDB_32_NSK_NEIGHBORHOOD", "IDB_32_NSK_SYSTEM", "IDB_32_VEK_CATALOG",
                               "IDB_32_VEK_APP", "IDB_32_VEK_APP_DFLT"}),
                         load({"IDB_16_NSK_NEIGHBORHOOD", "IDB_16_NSK_SYSTEM", "IDB_16_VEK_CATALOG",
                               "IDB_16_VEK_APP", "IDB_16_VEK_APP_DFLT", "IDB_16_SORT_ARROW_DOWN",
                               "IDB_16_SORT_ARROW_UP"}));
    // Print stays disabled until EnableCommand turns it on.
    for (QAction* a :
         {window.tbbDelete, window.mnuFileDelete, window.tbbPrint, window.mnuFilePrint})
        a->setEnabled(false);
    // The separator under File > Print.
    const QList<QAction*> items = window.mnuFile->actions();
    const qsizetype print = items.indexOf(window.mnuFilePrint);
    // The item after Print is hidden only when it is a separator directly below it.
    if (print >= 0 && print + 1 < items.size() && items[print + 1]->isSeparator())
        items[print + 1]->setVisible(false);
}

namespace {

void SetUp(explorer::TfrmVekExplorer& window, CatalogServices services)
{
    window.SetHelpContext(kCatalogHelpContext);
    window.SetCtxLabel(QString::fromLatin1(kCatalogCaption));
    window.mnuFile->setTitle(QStringLiteral("&Catalog"));
    auto* host = new CatalogExplorerHost(window, std::move(services));
    QMenu& view = *window.mnuView;
    host->mnuViewColumns =
        common::ui::Named(new QAction(QStringLiteral("&Columns..."), &view), "mnuViewColumns");
    host->mnuViewColumns->setEnabled(false);
    host->mnuViewGridlines =
        common::ui::Named(new QAction(QStringLiteral("&Gridlines"), &view), "mnuViewGridlines");
    host->mnuViewGridlines->setCheckable(true);
    // The check mark starts from the stored setting, or off when the setting is missing or throws.
    host->mnuViewGridlines->setChecked(host->GridLinesSetting());
    auto* separator = new QAction(&view);
    separator->setSeparator(true);
    // The three actions go above the Tree item, in this order.
    view.insertActions(window.mnuViewTree,
                       {host->mnuViewColumns, host->mnuViewGridlines, separator});
    // The handlers find the host again through the window on each trigger.
    QObject::connect(host->mnuViewColumns, &QAction::triggered, &window,
                     [&window] { ShowCatalogColumns(window); });
    QObject::connect(host->mnuViewGridlines, &QAction::triggered, &window,
                     [&window] { ToggleCatalogGridLines(window); });
    window.lblTvTitle->setText(QStringLiteral("System Tree"));
    for (QAction* a : {window.tbbNew, window.mnuFileNew, window.tbbDelete, window.mnuFileDelete})
        a->setVisible(false);
    SetupCatalogImages(window);
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(window.lvDetails),
                                    static_cast<QAbstractItemView*>(window.lvIcons)}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Several rows can be selected, which the printed selection and SelectedRows depend on;
        // the items are never edited in place.
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    QHeaderView* header = window.lvDetails->header();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, host, [host, &window](int column) {
        // A copy: the click may replace what the list is bound to.
        const auto click = host->ListCommands().columnClick;
        if (!click)
            return;
        // While the sort runs, the window is disabled and shows the busy cursor.
        const Waiting waiting(window, Qt::BusyCursor);
        click(column);
    });
    QObject::connect(window.mnuFilePrint, &QAction::triggered, host, [host] {
        // With no print command bound, the menu item does nothing.
        if (const auto print = host->ListCommands().print)
            print();
    });
}

} // namespace

explorer::TfrmVekExplorer* OpenCatalogAdministration(QWidget* mainWindow,
                                                     explorer::TfrmVekExplorer* window,
                                                     CatalogServices services)
{
    // The program's window stays disabled until this function returns, and only when one was
    // given.
    std::optional<explorer::WindowDisabled> disabled;
    if (mainWindow)
        disabled.emplace(*mainWindow);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The window is created only once. WA_DeleteOnClose is off, so closing it hides it and the
        // returned pointer can be passed back in to reuse it.
        if (!window) {
            window = new explorer::TfrmVekExplorer(mainWindow);
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            SetUp(*window, std::move(services));
            // Over the program's window until FORM.ctx has a placement of the user's.
            common::ui::CentreOnOwner(*window);
        }
        // A hidden window reopens from the root; a visible one is only brought forward, without
        // reloading.
        if (!window->isVisible()) {
            window->OpenRoot(CatalogHostOf(*window), QString::fromLatin1(kCatalogCaption),
                             QStringLiteral("NSK Neighborhood"), CatalogNeighborhoodClass());
            QCoreApplication::processEvents();
        }
        window->show();
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    } catch (...) {
        // The menu entry stays usable; the window shows what it could open.
    }
    // The catch-all swallows every failure, so the cursor is popped on both paths and the returned
    // window may be only partly loaded.
    QApplication::restoreOverrideCursor();
    return window;
}

void ShowCatalogColumns(explorer::TfrmVekExplorer& window)
{
    CatalogExplorerHost* host = CatalogHostOf(window);
    if (!host)
        return;
    TfrmVekUnhideCols dialog(host->Messages(), &window);
    dialog.SetMessage(QString::fromLatin1(kColumnsMessage));
    QStringList captions;
    std::vector<int> tags;
    for (const explorer::ListColumn& column : window.ListModel().Columns()) {
        captions << column.caption;
        tags.push_back(column.tag);
    }
    const QString now = host->NowText();
    // `now` is captured once, so each date-column width in one dialog uses the same sample text.
    // The column's tag is taken as the column number.
    dialog.defaultWidth = [host, now](int tag) {
        return CatalogColumnWidth(
            tag, [host](const QString& t) { return host->TextWidth(t); }, now);
    };
    dialog.SetListView(*window.lvDetails->header(), captions, tags);
    host->runColumnChooser(dialog);
}

void ToggleCatalogGridLines(explorer::TfrmVekExplorer& window)
{
    CatalogExplorerHost* host = CatalogHostOf(window);
    if (!host || !host->mnuViewGridlines)
        return;
    // A checkable action has already toggled when it triggers, so isChecked gives the new state.
    // That state is stored first and then applied to the list.
    const bool on = host->mnuViewGridlines->isChecked();
    host->StoreGridLines(on);
    host->SetGridLines(on);
}

} // namespace vek::catalog::ui
