// The product window and its entry dialog; see catalog_product_window.h.
#include "client/catalog/ui/catalog_product_window.h"

#include "common/bridge/delay.h"
#include "common/bridge/qt_text.h"
#include "common/print/ui/printer_job.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/progress_dialog.h"
#include "common/window/ui/widget_parts.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace vek::catalog::ui {

namespace {

using common::ui::Button;
using common::ui::Named;

constexpr int kPrintPause = 1500; // Delay units after each page of the window's print

// Builds the two-column Name/Data grid that both the General and Configuration pages use. It is
// read-only, selects one whole row at a time and has no row header. The first column starts at 162
// pixels, and the last column stretches to fill the rest.
QTableWidget* MakeGrid(QWidget* owner, const char* name)
{
    auto* grid = Named(new QTableWidget(0, 2, owner), name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Data")});
    grid->setColumnWidth(0, 162);
    grid->setColumnWidth(1, 233);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMinimumSize(400, 220);
    return grid;
}

} // namespace

// The name box is held to kMaxEntryName and the data box to kMaxEntryData; SetHostData may raise
// the data limit later. Because the layout has a fixed size, the dialog keeps the size its fields
// ask for.
TfrmVekCatalogEntry::TfrmVekCatalogEntry(common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), messages_(messages)
{
    setObjectName(QStringLiteral("frmVekCatalogEntry"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    txtName = common::ui::Edit(this, "txtName");
    txtName->setMaxLength(kMaxEntryName);
    txtData = common::ui::Edit(this, "txtData");
    txtData->setMaxLength(kMaxEntryData);
    txtData->setMinimumWidth(320);
    cmdOk = Button(this, "cmdOk", QStringLiteral("OK"));
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* fields = new QGridLayout;
    fields->addWidget(common::ui::Caption(this, QStringLiteral("&Name:"), txtName), 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(common::ui::Caption(this, QStringLiteral("&Data:"), txtData), 1, 0);
    fields->addWidget(txtData, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(common::ui::ButtonRow({cmdOk, cmdCancel}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Qt emits textEdited only for what the user types, not for setText, so the rewrite in
    // txtNameKeyPress does not fire this handler again.
    connect(txtName, &QLineEdit::textEdited, this, [this] { txtNameKeyPress(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rewrites the name after each edit, for example "ab c" becomes "ABC".
void TfrmVekCatalogEntry::txtNameKeyPress()
{
    // Names are upper case and hold no blanks, however they were typed.
    QString name = txtName->text().toUpper();
    name.remove(QLatin1Char(' '));
    // When nothing changed, it returns at once so the cursor is left alone.
    if (name == txtName->text())
        return;
    // The cursor is put back where it was, limited to the new length: with "ab c" and the cursor
    // at 4, the text is "ABC" and the cursor goes to 3.
    const int at = txtName->cursorPosition();
    txtName->setText(name);
    txtName->setCursorPosition(std::min(at, static_cast<int>(name.size())));
}

void TfrmVekCatalogEntry::SetHostData(const QString& value)
{
    // QLineEdit cuts text on setText when it is longer than maxLength, so the limit is first
    // raised to the value's length. A host value longer than kMaxEntryData then shows whole.
    txtData->setMaxLength(std::max(kMaxEntryData, static_cast<int>(value.size())));
    txtData->setText(value);
    // The value is remembered so cmdOkClick can accept it unchanged without checking it.
    hostData_ = value;
}

// OK closes the dialog in two cases: the data box still holds the host's value as given, or
// CheckCatalogEntry finds nothing to refuse. Otherwise the refusal is shown, and the box it names
// is focused with its text selected, while the dialog stays open.
void TfrmVekCatalogEntry::cmdOkClick()
{
    if (hostData_ && txtData->text() == *hostData_) {
        accept();
        return;
    }
    const auto refusal = CheckCatalogEntry(txtName->text(), txtData->text());
    if (!refusal) {
        accept();
        return;
    }
    messages_.Show("Error", refusal->text, common::MessageIcon::Error, common::MessageButtons::Ok);
    // focusData in the refusal decides which box gets focus: the data box when set, the name box
    // otherwise.
    QLineEdit* box = refusal->focusData ? txtData : txtName;
    box->setFocus();
    box->selectAll();
}

// logic_ is built over Sheet() of the base window, which already exists when the members are
// initialised. The logic decides what the grids, pages and buttons show, and Render copies that
// onto the widgets.
TfrmVekCatalogProduct::TfrmVekCatalogProduct(nsk::NskEngine& engine, QWidget* owner)
    : TVekPropertyWindow(owner, "pgcVekProduct"), logic_(engine, Sheet())
{
    setObjectName(QStringLiteral("frmVekCatalogProduct"));
    SetCtxLabel(QString::fromLatin1(kProductCtxLabel));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetMessages(engine.Messages());

    tbsGeneral = AddPage("tbsGeneral", QStringLiteral("General"));
    sgrdGeneral = MakeGrid(tbsGeneral, "sgrdGeneral");
    sgrdGeneral->setStyleSheet(QStringLiteral("QTableWidget { background: #E0E0E0; }"));
    (new QVBoxLayout(tbsGeneral))->addWidget(sgrdGeneral);

    tbsConfig = AddPage("tbsConfig", QStringLiteral("Configuration"));
    sgrdConfig = MakeGrid(tbsConfig, "sgrdConfig");
    cmdAdd = Button(tbsConfig, "cmdAdd", QStringLiteral("&Add"));
    cmdDelete = Button(tbsConfig, "cmdDelete", QStringLiteral("&Delete"));
    cmdModify = Button(tbsConfig, "cmdModify", QStringLiteral("&Modify"));
    auto* config = new QVBoxLayout(tbsConfig);
    config->addWidget(sgrdConfig, 1);
    config->addLayout(common::ui::ButtonRow({cmdAdd, cmdDelete, cmdModify}));

    tbsGateway = AddPage("tbsGateway", QStringLiteral("Gateway"));
    memGw = Named(new QPlainTextEdit(tbsGateway), "memGw");
    memGw->setReadOnly(true);
    memGw->setLineWrapMode(QPlainTextEdit::NoWrap);
    memGw->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memGw->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(tbsGateway))->addWidget(memGw);

    // OK and Apply are shown or hidden together in Render, depending on logic_.ApplyVisible().
    cmdOK = AddButton("cmdOK", QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdCancel = AddCancelButton("cmdCancel", QStringLiteral("Cancel"));
    cmdApply = AddButton("cmdApply", QStringLiteral("Apply"));
    // The write may have ended early; the grids show what the window holds either way.
    Sheet().OnModifiedChanged = [this](bool) { Render(); };

    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAddClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { cmdModifyClick(); });
    connect(sgrdConfig, &QTableWidget::cellDoubleClicked, this, [this] { sgrdConfigDblClick(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApplyClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    // Without mouse tracking the viewports get mouse moves only while a button is held. With it,
    // eventFilter sees every move and can show the hint of the cell under the mouse.
    for (QTableWidget* grid : {sgrdGeneral, sgrdConfig}) {
        grid->viewport()->setMouseTracking(true);
        grid->viewport()->installEventFilter(this);
    }
    connect(Pages(), &QTabWidget::currentChanged, this, [this] { pgcVekProductChange(); });
    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
    // By default the entry dialog runs modally, and only an OK counts as a yes.
    runEntryDialog = [](TfrmVekCatalogEntry& dialog) { return dialog.exec() == QDialog::Accepted; };
    // Sets the help context of the page that is current when the window opens.
    pgcVekProductChange();
}

// Caption and id text go into the logic before LoadProductProperties runs, so the load can use
// them.
void TfrmVekCatalogProduct::Load(const ProductRequest& request)
{
    logic_.caption = request.caption;
    logic_.idText = request.idText;
    setWindowTitle(request.caption);
    // setCurrentWidget fires currentChanged only when the page actually changes. The explicit
    // pgcVekProductChange call at the end covers the case where General was already current.
    Pages()->setCurrentWidget(tbsGeneral);
    logic_.LoadProductProperties(request.mode, request.records, request.file, request.system);
    Render();
    pgcVekProductChange();
}

// Rebuilds every cell from the model on each call. Hidden rows stay in the grid but are hidden, so
// grid row numbers match model row numbers; the Modify and Delete handlers rely on this when they
// pass currentRow to the logic.
void TfrmVekCatalogProduct::RenderGrid(QTableWidget& grid, const ProductGrid& model)
{
    const std::vector<GridRow>& rows = model.Rows();
    grid.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const GridRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < 2; ++c) {
            const QString& text = c == 0 ? row.name : row.data;
            grid.setItem(r, c, new QTableWidgetItem(text));
        }
        grid.setRowHidden(r, row.hidden);
    }
    // The model's current row is selected only when that row is visible.
    if (!model.IsHidden(model.Current()))
        grid.selectRow(model.Current());
}

// Copies the whole state of the logic onto the window: both grids, the gateway text (one line per
// entry, joined by newlines), each page's visibility and tab caption, and the button states.
void TfrmVekCatalogProduct::Render()
{
    RenderGrid(*sgrdGeneral, logic_.General());
    RenderGrid(*sgrdConfig, logic_.Config());
    memGw->setPlainText([this] {
        QStringList lines;
        for (const QString& line : logic_.GatewayLines())
            lines << line;
        return lines.join(QLatin1Char('\n'));
    }());
    const auto visible = [this](QWidget* page, ProductPage which) {
        const int index = Pages()->indexOf(page);
        common::ui::ShowPage(*Pages(), index, logic_.PageVisible(which));
        Pages()->setTabText(index, logic_.PageCaption(which));
    };
    visible(tbsGeneral, ProductPage::General);
    visible(tbsConfig, ProductPage::Config);
    visible(tbsGateway, ProductPage::Gateway);
    cmdApply->setVisible(logic_.ApplyVisible());
    cmdOK->setVisible(logic_.ApplyVisible());
    cmdApply->setEnabled(logic_.ApplyEnabled());
    cmdCancel->setText(logic_.CancelCaption());
    // When there is no Apply, Cancel becomes the default button and shows CancelCaption.
    cmdCancel->setDefault(!logic_.ApplyVisible());
}

void TfrmVekCatalogProduct::cmdAddClick()
{
    // The dialog lives on the stack, so its boxes are read after it closes but before it is
    // destroyed.
    TfrmVekCatalogEntry dialog(Messages(), this);
    dialog.setWindowTitle(logic_.AddCaption());
    if (!runEntryDialog(dialog))
        return;
    logic_.Add(dialog.txtName->text(), dialog.txtData->text());
    Render();
}

void TfrmVekCatalogProduct::cmdModifyClick()
{
    // The grid row is used as the model row, which works because RenderGrid keeps hidden rows in
    // place. A row the model reports as hidden is ignored.
    const int row = sgrdConfig->currentRow();
    if (logic_.Config().IsHidden(row))
        return;
    const GridRow& current = logic_.Config().Rows()[static_cast<std::size_t>(row)];
    TfrmVekCatalogEntry dialog(Messages(), this);
    dialog.setWindowTitle(logic_.ModifyCaption());
    dialog.txtName->setText(current.name);
    // Only the data can change on Modify; the name is shown but cannot be edited.
    dialog.txtName->setEnabled(false);
    // SetHostData lets a stored value longer than the typed limit pass OK unedited.
    dialog.SetHostData(current.data);
    // An OK on the value as it came changes nothing, so nothing is written back.
    if (!runEntryDialog(dialog) || dialog.txtData->text() == current.data)
        return;
    logic_.Modify(row, dialog.txtData->text());
    Render();
}

void TfrmVekCatalogProduct::cmdDeleteClick()
{
    // The row is removed at once, with no question asked; hidden rows are skipped as in Modify.
    const int row = sgrdConfig->currentRow();
    if (logic_.Config().IsHidden(row))
        return;
    logic_.Delete(row);
    Render();
}

void TfrmVekCatalogProduct::sgrdConfigDblClick()
{
    cmdModifyClick();
}

void TfrmVekCatalogProduct::cmdApplyClick()
{
    // The window stays open after Apply, and Render shows the state that follows.
    logic_.Apply();
    Render();
}

void TfrmVekCatalogProduct::cmdOKClick()
{
    // When Ok returns false the window stays open, and Render shows the state the logic is left
    // in.
    if (logic_.Ok())
        accept();
    else
        Render();
}

void TfrmVekCatalogProduct::sgrdGeneralMouseMove(const QPoint& pos)
{
    ShowCellHint(*sgrdGeneral, pos);
}

void TfrmVekCatalogProduct::sgrdConfigMouseMove(const QPoint& pos)
{
    ShowCellHint(*sgrdConfig, pos);
}

// Sends mouse moves on either grid's viewport to that grid's hint. Every event is still handed to
// the base filter, so the grids keep working normally.
bool TfrmVekCatalogProduct::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // The position is in the viewport's coordinates, which are what itemAt and mapToGlobal
        // expect in ShowCellHint.
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == sgrdGeneral->viewport())
            sgrdGeneralMouseMove(pos);
        else if (watched == sgrdConfig->viewport())
            sgrdConfigMouseMove(pos);
    }
    return TVekPropertyWindow::eventFilter(watched, event);
}

void ShowCellHint(QTableWidget& grid, const QPoint& pos)
{
    const QTableWidgetItem* cell = grid.itemAt(pos);
    // Off any cell, both the grid's tooltip and any shown tip are cleared.
    if (!cell) {
        grid.setToolTip({});
        QToolTip::hideText();
        return;
    }
    // The cell holds the host's text: shown as it stands, never as rich text.
    const QString tip = common::ui::PlainToolTip(cell->text());
    grid.setToolTip(tip);
    // Because the cell's rectangle is passed, Qt hides the tip once the mouse leaves that cell.
    QToolTip::showText(grid.viewport()->mapToGlobal(pos), tip, grid.viewport(),
                       grid.visualItemRect(cell));
}

// Maps the current tab to its ProductPage, and any tab other than Configuration or Gateway counts
// as General. It then sets the help context the logic gives for that page.
void TfrmVekCatalogProduct::pgcVekProductChange()
{
    const QWidget* page = Pages()->currentWidget();
    const ProductPage which = page == tbsConfig    ? ProductPage::Config
                              : page == tbsGateway ? ProductPage::Gateway
                                                   : ProductPage::General;
    SetHelpContext(logic_.PageHelpContext(which));
}

void TfrmVekCatalogProduct::VekCtxFormFormCopy()
{
    // Puts the window's text on the clipboard both as plain text and as HTML, with the window
    // title passed along.
    common::ui::CopyTextAndHtmlToClipboard(logic_.AsText(), common::ToStdString(windowTitle()),
                                           common::ToStdString(logic_.AsHtml()));
}

void TfrmVekCatalogProduct::VekCtxFormFormPrint()
{
    // Prints the logic's pages in the system's fixed-width font, pausing kPrintPause after each
    // page.
    PrintTextPages(this, common::ToStdString(windowTitle()), logic_.PrintPages(),
                   QFontDatabase::systemFont(QFontDatabase::FixedFont), kPrintPause, Messages());
}

// Load fills the window before LoadCtx runs. SaveCtx runs after the modal run returns, whether the
// window closed with OK or Cancel.
void ShowCatalogProduct(QWidget* owner, nsk::NskEngine& engine, const ProductRequest& request)
{
    TfrmVekCatalogProduct window(engine, owner);
    window.Load(request);
    window.LoadCtx();
    window.exec();
    window.SaveCtx();
}

void PrintTextPages(QWidget* window, const std::string& title, const std::vector<QString>& pages,
                    const QFont& font, int pause, common::MessageService& messages)
{
    const int count = static_cast<int>(pages.size());
    common::ui::PrintWithProgress(
        count, title,
        [&](QWidget*, QPrintDialog& dialog, common::ui::TfrmVekProgress& progress) {
            common::ui::ShowPrintDialog(dialog);
            // A page range from the dialog is clamped to the pages that exist. With 5 pages,
            // asking for 4 to 9 prints 4 to 5, and asking for 0 to 2 prints 1 to 2. A "to" below
            // "from" is raised to "from", so one page prints.
            const bool range = dialog.printRange() == QAbstractPrintDialog::PageRange;
            const int from = range ? std::clamp(dialog.fromPage(), 1, count) : 1;
            const int to = range ? std::clamp(dialog.toPage(), from, count) : count;
            common::ui::PrinterJob& printer = common::ui::CurrentPrinter();
            printer.BeginDoc();
            printer.Canvas().setFont(font);
            for (int page = from; page <= to; ++page) {
                // New pages start only between pages, so a single page needs no NewPage call.
                if (page > from)
                    printer.NewPage();
                printer.Canvas().drawText(common::ui::GetPrintRect(0.5, 0.5, 0.5, 0.5),
                                          Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                                          pages[static_cast<std::size_t>(page - 1)]);
                progress.StepIt();
                // The cancel check comes after the pause of each page, including the last one. On
                // cancel, SilentAbort ends the job before EndDoc runs.
                common::Delay(pause);
                if (progress.Cancelled())
                    throw common::SilentAbort();
            }
            printer.EndDoc();
        },
        window, messages);
}

} // namespace vek::catalog::ui
