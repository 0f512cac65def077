// The suite's print dialog; see print_dialog.h.
#include "common/print/ui/print_dialog.h"

#include "common/print/ui/form_printing.h"
#include "common/print/ui/nup_options_dialog.h"
#include "common/print/ui/nup_printer.h"
#include "common/print/ui/printer_list.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vek::common::ui {
namespace {

// Help context numbers that HelpContext returns, one for each tab.
constexpr int kHelpGeneral = 1003;
constexpr int kHelpLayout = 1004;

} // namespace

TfrmVekPrintDlg::TfrmVekPrintDlg(MessageService& messages, QWidget* owner)
    : TVekCtxForm(owner), messages_(messages),
      nupServices_(std::make_unique<QtNUpServices>(mnyUp_, this))
{
    setObjectName(QStringLiteral("frmVekPrintDlg"));
    SetCtxLabel(QStringLiteral("frmVekPrintDlg"));
    SetCtxLocation(QStringLiteral("nskCache"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    PresetPrintDialogNUp(mnyUp_);

    // chooseFont, propertiesSheet and choosePdfFile are replaceable hooks. OnFont, OnProperties
    // and OnBrowse return early when the matching hook is empty.
    chooseFont = [this](const QFont& current) { return ChooseScalableFont(current, this); };
    propertiesSheet = [this](QPrinter& printer) {
        QPageSetupDialog sheet(&printer, this);
        // Returns true only when the sheet is accepted; OnProperties re-reads the printer's copies
        // and collate only in that case.
        return sheet.exec() == QDialog::Accepted;
    };
    choosePdfFile = [this](const QString& current) -> std::optional<QString> {
        QFileDialog dialog(this, QStringLiteral("Print to File"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // OK asks
        dialog.setNameFilter(QStringLiteral("PDF files (*.pdf)"));
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        dialog.selectFile(current);
        // Cancelling, or accepting with no file selected, gives nothing, and OnBrowse then leaves
        // the file box alone.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().front();
    };

    pgcPrint_ = Named(new QTabWidget(this), "pgcPrint");
    pgcPrint_->addTab(Named(BuildGeneral(), "tabGeneral"), QStringLiteral("General"));
    pgcPrint_->addTab(Named(BuildLayout(), "tabLayout"), QStringLiteral("Layout"));

    cmdOK_ = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK_->setDefault(true);
    cmdCancel_ = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    connect(cmdOK_, &QPushButton::clicked, this, &TfrmVekPrintDlg::OnOK);
    connect(cmdCancel_, &QPushButton::clicked, this, &TfrmVekPrintDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrint_);
    layout->addLayout(buttons);
    // The layout's minimum keeps every control whole; the printer's texts may be cut instead.
    resize(sizeHint().expandedTo(QSize(475, 311)));

    // Context is read and written under the form's ctx label. The save also stores the printer
    // name the combo box currently shows.
    OnCtxLoad = [this](QWidget&, platform::IniDocument& ini) {
        logic_.LoadCtx(ini, ctxLabel().toStdString());
    };
    OnCtxSave = [this](QWidget&, platform::IniDocument& ini) {
        logic_.SaveCtx(ini, ctxLabel().toStdString(), cboPrnNm_->currentText().toStdString());
    };

    // Order matters: the copies widgets are shown first, then FillPrinters picks a printer, which
    // may change the copies state. The All caption, the option-driven enabling, the range boxes
    // and the layout tab then show the logic's starting state.
    RenderCopies();
    FillPrinters();
    SetMaxPage(1);
    SetOptions(0);
    RenderRange();
    RenderLayout();
}

TfrmVekPrintDlg::~TfrmVekPrintDlg() = default;

QWidget* TfrmVekPrintDlg::BuildGeneral()
{
    // The page and its group boxes get no parent here; addTab in the constructor makes the tab
    // widget own the page.
    auto* page = new QWidget;
    auto* printer = new QGroupBox(QStringLiteral(" Printer "), page);
    auto* p = new QGridLayout(printer);
    cboPrnNm_ = Named(new QComboBox(printer), "cboPrnNm");
    auto* name = new QLabel(QStringLiteral("&Name:"), printer);
    name->setBuddy(cboPrnNm_);
    lblStatus_ = Named(new QLabel(printer), "lblStatus");
    lblType_ = Named(new QLabel(printer), "lblType");
    lblWhere_ = Named(new QLabel(printer), "lblWhere");
    lblComment_ = Named(new QLabel(printer), "lblComment");
    cmdProperties_ =
        Named(new QPushButton(QStringLiteral("&Properties"), printer), "cmdProperties");
    chkPrnToFile_ = Named(new QCheckBox(QStringLiteral("Print to Fi&le"), printer), "chkPrnToFile");
    txtPdfFile_ = Named(new QLineEdit(printer), "txtPdfFile");
    lblPdfFile_ = Named(new QLabel(QStringLiteral("Fil&e:"), printer), "lblPdfFile");
    lblPdfFile_->setBuddy(txtPdfFile_);
    cmdBrowse_ = Named(new QPushButton(QStringLiteral("B&rowse..."), printer), "cmdBrowse");
    p->addWidget(name, 0, 0);
    p->addWidget(cboPrnNm_, 0, 1);
    p->addWidget(cmdProperties_, 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Status:"), printer), 1, 0);
    p->addWidget(lblStatus_, 1, 1, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Type:"), printer), 2, 0);
    p->addWidget(lblType_, 2, 1, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Where:"), printer), 3, 0);
    p->addWidget(lblWhere_, 3, 1);
    p->addWidget(new QLabel(QStringLiteral("Comment:"), printer), 4, 0);
    p->addWidget(lblComment_, 4, 1);
    p->addWidget(chkPrnToFile_, 4, 2);
    p->addWidget(lblPdfFile_, 5, 0);
    p->addWidget(txtPdfFile_, 5, 1);
    p->addWidget(cmdBrowse_, 5, 2);
    p->setColumnStretch(1, 1);
    p->setVerticalSpacing(2);
    for (QLabel* value : {lblStatus_, lblType_, lblWhere_, lblComment_}) {
        // Plain text keeps printer names, paths and comments from being read as rich text.
        value->setTextFormat(Qt::PlainText);
        // A long path or comment is cut rather than widening the dialog off the screen.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    connect(txtPdfFile_, &QLineEdit::textEdited, this, &TfrmVekPrintDlg::ShowPdfFile);
    connect(cmdBrowse_, &QPushButton::clicked, this, &TfrmVekPrintDlg::OnBrowse);
    // FillPrinters sets rendering_ while it clears and refills the combo box, so those index
    // changes do not run OnPrinterChange; it calls OnPrinterChange once at the end instead.
    connect(cboPrnNm_, &QComboBox::currentIndexChanged, this, [this] {
        if (!rendering_)
            OnPrinterChange();
    });
    connect(cmdProperties_, &QPushButton::clicked, this, &TfrmVekPrintDlg::OnProperties);

    auto* range = new QGroupBox(QStringLiteral(" Print Range "), page);
    auto* r = new QGridLayout(range);
    rbAll_ = Named(new QRadioButton(QStringLiteral("&All"), range), "rbAll");
    rbAll_->setChecked(true);
    rbPages_ = Named(new QRadioButton(QStringLiteral("Pa&ges"), range), "rbPages");
    rbSelection_ = Named(new QRadioButton(QStringLiteral("&Selection"), range), "rbSelection");
    txtFrom_ = Named(new QLineEdit(QStringLiteral("1"), range), "txtFrom");
    txtTo_ = Named(new QLineEdit(QStringLiteral("1"), range), "txtTo");
    lblFrom_ = Named(new QLabel(QStringLiteral("&from"), range), "lblFrom");
    lblTo_ = Named(new QLabel(QStringLiteral("&to:"), range), "lblTo");
    lblFrom_->setBuddy(txtFrom_);
    lblTo_->setBuddy(txtTo_);
    for (QLineEdit* box : {txtFrom_, txtTo_}) {
        // Nine digits keep any typed page number below 999,999,999, which fits in an int.
        box->setMaxLength(9);
        box->setFixedWidth(40);
        // Typed keys go through the filter; pasted text through the validator.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
        // eventFilter drops typed characters that PrintDialogLogic::KeyAccepted refuses.
        box->installEventFilter(this);
    }
    r->addWidget(rbAll_, 0, 0, 1, 5);
    r->addWidget(rbPages_, 1, 0);
    r->addWidget(lblFrom_, 1, 1);
    r->addWidget(txtFrom_, 1, 2);
    r->addWidget(lblTo_, 1, 3);
    r->addWidget(txtTo_, 1, 4);
    r->addWidget(rbSelection_, 2, 0, 1, 5);
    r->setHorizontalSpacing(4);
    r->setColumnStretch(5, 1);
    // clicked fires only on user action, so setting the radio buttons in code does not run
    // OnRange; showEvent runs it on each show.
    for (QRadioButton* radio : {rbAll_, rbPages_, rbSelection_})
        connect(radio, &QRadioButton::clicked, this, &TfrmVekPrintDlg::OnRange);

    auto* copies = new QGroupBox(QStringLiteral(" Copies "), page);
    auto* c = new QGridLayout(copies);
    spnCopies_ = Named(new QSpinBox(copies), "spnCopies");
    spnCopies_->setRange(1, kPrintDlgCopiesMax);
    auto* count = new QLabel(QStringLiteral("Number of &copies:"), copies);
    count->setBuddy(spnCopies_);
    imgCollate_ = Picture(copies, {}, "imgCollate");
    imgCollate_->setAlignment(Qt::AlignCenter);
    chkCollate_ = Named(new QCheckBox(QStringLiteral("C&ollate"), copies), "chkCollate");
    c->addWidget(count, 0, 0);
    c->addWidget(spnCopies_, 0, 1);
    c->addWidget(imgCollate_, 1, 0);
    c->addWidget(chkCollate_, 1, 1);
    connect(chkCollate_, &QCheckBox::clicked, this, &TfrmVekPrintDlg::OnCollate);
    // This slot has no rendering_ guard, so RenderCopies' setValue also writes the same value back
    // into logic_.copies.
    connect(spnCopies_, &QSpinBox::valueChanged, this, [this](int n) { logic_.copies = n; });

    auto* grid = new QGridLayout(page);
    grid->addWidget(printer, 0, 0, 1, 2);
    grid->addWidget(range, 1, 0);
    grid->addWidget(copies, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return page;
}

QWidget* TfrmVekPrintDlg::BuildLayout()
{
    auto* page = new QWidget;
    auto* formatting = new QGroupBox(QStringLiteral(" Print Formatting "), page);
    auto* f = new QGridLayout(formatting);
    cboHeader_ = Named(new QComboBox(formatting), "cboHeader");
    cboFooter_ = Named(new QComboBox(formatting), "cboFooter");
    cboFormat_ = Named(new QComboBox(formatting), "cboFormat");
    // The combo boxes are filled in table order, and their indexes are what logic_.header, footer
    // and format hold.
    for (const char* text : kPrintDlgHeaders)
        cboHeader_->addItem(QString::fromLatin1(text));
    for (const char* text : kPrintDlgFooters)
        cboFooter_->addItem(QString::fromLatin1(text));
    for (const char* text : kPrintDlgFormats)
        cboFormat_->addItem(QString::fromLatin1(text));
    imgUp_ = Picture(formatting, {}, "imgUp");
    imgUp_->setAlignment(Qt::AlignCenter);
    spnTabStop_ = Named(new QSpinBox(formatting), "spnTabStop");
    spnTabStop_->setRange(kPrintDlgTabStopMin, kPrintDlgTabStopMax);
    spnTabStop_->setSingleStep(2);
    chkBorder_ = Named(new QCheckBox(QStringLiteral("&Border Page Text"), formatting), "chkBorder");
    chkLineNumbers_ =
        Named(new QCheckBox(QStringLiteral("Line &Numbers"), formatting), "chkLineNumbers");
    f->addWidget(cboHeader_, 0, 0, 1, 2);
    f->addWidget(cboFooter_, 1, 0, 1, 2);
    f->addWidget(cboFormat_, 2, 0, 1, 2);
    f->addWidget(imgUp_, 0, 2, 3, 1);
    f->addWidget(new QLabel(QStringLiteral("Tab Stops:"), formatting), 3, 0);
    f->addWidget(spnTabStop_, 3, 1);
    f->addWidget(chkBorder_, 4, 0, 1, 2);
    f->addWidget(chkLineNumbers_, 5, 0, 1, 2);
    f->setColumnStretch(1, 1);
    // Each layout slot checks rendering_, so RenderLayout's own updates neither write back into
    // logic_ nor run OnFormat again.
    connect(cboHeader_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering_)
            logic_.header = i;
    });
    connect(cboFooter_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering_)
            logic_.footer = i;
    });
    connect(cboFormat_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering_)
            OnFormat(i);
    });
    connect(spnTabStop_, &QSpinBox::valueChanged, this, [this](int n) {
        if (!rendering_)
            logic_.tabStop = n;
    });
    connect(chkBorder_, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering_)
            logic_.border = on;
    });
    connect(chkLineNumbers_, &QCheckBox::toggled, this, [this](bool on) {
        if (!rendering_)
            logic_.lineNumbers = on;
    });

    auto* font = new QGroupBox(QStringLiteral(" Font "), page);
    auto* g = new QGridLayout(font);
    lblFontName_ = Named(new QLabel(font), "lblFontName");
    lblFontSize_ = Named(new QLabel(font), "lblFontSize");
    cmdFont_ = Named(new QPushButton(QStringLiteral("&Font"), font), "cmdFont");
    g->addWidget(new QLabel(QStringLiteral("Name:"), font), 0, 0);
    g->addWidget(lblFontName_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Size:"), font), 1, 0);
    g->addWidget(lblFontSize_, 1, 1);
    g->addWidget(cmdFont_, 2, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);
    connect(cmdFont_, &QPushButton::clicked, this, &TfrmVekPrintDlg::OnFont);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(formatting, 3);
    layout->addWidget(font, 2);
    return page;
}

void TfrmVekPrintDlg::FillPrinters()
{
    PrinterList& list = Printers();
    // The logic keeps the printer list, and the combo box shows the listed printers in its order
    // with the PDF-file entry added last.
    logic_.SetPrinters(list.Printers(), list.Names());
    rendering_ = true;
    cboPrnNm_->clear();
    for (const PrinterDescription& p : logic_.Printers())
        cboPrnNm_->addItem(QString::fromStdString(p.name));
    // A PDF file chosen before is offered again; else one named after the document.
    const QPrinter& device = CurrentPrinter().Device();
    // The device counts as printing to PDF only when its format is PDF and it has a file name;
    // otherwise a name is made from the document's name.
    const bool toPdf =
        device.outputFormat() == QPrinter::PdfFormat && !device.outputFileName().isEmpty();
    logic_.SetPdfFile(
        (toPdf ? device.outputFileName() : PdfFileFor(device.docName())).toStdString());
    cboPrnNm_->addItem(QString::fromLatin1(kPrintDlgPdfFile));
    txtPdfFile_->setText(QString::fromStdString(logic_.PdfFile()));
    const std::string current = device.printerName().toStdString();
    // The starting index comes from the current printer's name and may be negative, which the
    // check below allows for.
    logic_.selected = logic_.InitialPrinter(current);
    cboPrnNm_->setCurrentIndex(logic_.selected);
    rendering_ = false;
    // When the current printer is the one selected, its own copies and collate settings are shown.
    // Any other choice is set up, with its defaults, by OnPrinterChange.
    if (logic_.selected >= 0 && logic_.DisplayName(logic_.selected) == current)
        ApplyPrinterCaps(CurrentDevMode());
    OnPrinterChange();
}

PrinterDevMode TfrmVekPrintDlg::CurrentDevMode() const
{
    const QPrinter& device = CurrentPrinter().Device();
    // The dev mode comes from the printer list, and then the device's actual copy count and
    // collate setting replace its values.
    PrinterDevMode mode = Printers().DevMode(device.printerName().toStdString());
    mode.copies = device.copyCount();
    mode.collate = device.collateCopies() ? 1 : 0;
    return mode;
}

void TfrmVekPrintDlg::OnPrinterChange()
{
    logic_.selected = cboPrnNm_->currentIndex();
    const int i = logic_.selected;
    // The PDF entry switches the device to PDF output at the logic's file name and forces a single
    // copy with no collating.
    if (logic_.IsPdfFile(i)) {
        QPrinter& device = CurrentPrinter().Device();
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(QString::fromStdString(logic_.PdfFile()));
        logic_.copies = 1;
        ApplyPrinterCaps({}); // one copy, nothing to collate
    } else if (i >= 0 && logic_.Listed(i)) {
        QPrinter& device = CurrentPrinter().Device();
        const QString shown = QString::fromStdString(logic_.DisplayName(i));
        // A listed printer is selected only when the device is not already that printer in native
        // format. Picking the current printer again therefore keeps its copies and collate
        // settings rather than going back to defaults.
        if (device.printerName() != shown || device.outputFormat() != QPrinter::NativeFormat) {
            try {
                // When SelectPrinterDevMode throws SilentAbort, copies and caps stay as they were,
                // but the buttons and labels below still follow the new choice.
                SelectPrinterDevMode(logic_.Printers()[static_cast<std::size_t>(i)], messages_);
                // A printer newly made current starts from its own defaults.
                const PrinterDevMode defaults = Printers().DevMode(shown.toStdString());
                device.setCopyCount(defaults.copies);
                device.setCollateCopies(defaults.collate == 1);
                ApplyPrinterCaps(CurrentDevMode());
            } catch (const SilentAbort&) {
                // The print system refused it; the dialog shows it all the same.
            }
        }
    }
    // Properties works only for real printers; the file label, box and Browse button work only for
    // the PDF entry.
    cmdProperties_->setEnabled(!logic_.IsPdfFile(i));
    for (QWidget* w : std::initializer_list<QWidget*>{lblPdfFile_, txtPdfFile_, cmdBrowse_})
        w->setEnabled(logic_.IsPdfFile(i));
    const PrintDialogLogic::PrinterFacts facts = logic_.Facts(i);
    lblStatus_->setText(QString::fromStdString(facts.status));
    lblType_->setText(QString::fromStdString(facts.type));
    lblWhere_->setText(QString::fromStdString(facts.where));
    lblComment_->setText(QString::fromStdString(facts.comment));
}

void TfrmVekPrintDlg::OnProperties()
{
    const int i = cboPrnNm_->currentIndex();
    // Nothing happens with no selection, with the PDF entry, or with no sheet hook.
    if (i < 0 || logic_.IsPdfFile(i) || !propertiesSheet)
        return;
    try {
        QPrinter& device =
            SelectPrinterDevMode(logic_.Printers()[static_cast<std::size_t>(i)], messages_);
        if (propertiesSheet(device))
            ApplyPrinterCaps(CurrentDevMode());
    } catch (const SilentAbort&) {
        // Errors of the properties sheet are ignored.
    }
}

void TfrmVekPrintDlg::ApplyPrinterCaps(const PrinterDevMode& mode)
{
    // The logic is updated first, and then the copies widgets are redrawn from it.
    logic_.ApplyPrinterCaps(mode);
    RenderCopies();
}

void TfrmVekPrintDlg::SetMaxPage(int n)
{
    logic_.SetMaxPage(n);
    // The All button's caption comes from the logic and reflects the new page count.
    rbAll_->setText(QString::fromStdString(logic_.AllCaption()));
}

void TfrmVekPrintDlg::SetFromPage(int n)
{
    logic_.SetFromPage(n);
    // The box shows the logic's fromText, which SetFromPage sets from n.
    txtFrom_->setText(QString::fromStdString(logic_.fromText));
}

int TfrmVekPrintDlg::GetFromPage() const
{
    // Reads the box's current text, not logic_.fromText, so typed but unconfirmed edits count.
    return PrintDialogLogic::PageNumber(txtFrom_->text().toStdString());
}

void TfrmVekPrintDlg::SetToPage(int n)
{
    logic_.SetToPage(n);
    txtTo_->setText(QString::fromStdString(logic_.toText));
}

int TfrmVekPrintDlg::GetToPage() const
{
    return PrintDialogLogic::PageNumber(txtTo_->text().toStdString());
}

void TfrmVekPrintDlg::SetOptions(unsigned bits)
{
    logic_.SetOptions(bits);
    // The logic turns the option bits into these shown and enabled flags.
    chkPrnToFile_->setVisible(logic_.printToFileShown);
    chkPrnToFile_->setEnabled(logic_.printToFileEnabled);
    rbPages_->setEnabled(logic_.pagesEnabled);
    rbSelection_->setEnabled(logic_.selectionEnabled);
}

bool TfrmVekPrintDlg::PrintToFile() const
{
    // True only when the checkbox is shown and checked; a hidden checkbox's checked state is
    // ignored.
    return logic_.printToFileShown && chkPrnToFile_->isChecked();
}

void TfrmVekPrintDlg::SetLayoutPageVisible(bool visible)
{
    // Tab 1 is Layout; General always stays.
    ShowPage(*pgcPrint_, 1, visible);
}

int TfrmVekPrintDlg::HelpContext() const
{
    return pgcPrint_->currentIndex() == 1 ? kHelpLayout : kHelpGeneral;
}

bool TfrmVekPrintDlg::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfrmVekPrintDlg::showEvent(QShowEvent* event)
{
    // The saved context is loaded only on the first show. Each show then refreshes the logic,
    // redraws the layout tab and reads the print range again from the radio buttons.
    if (!ctxLoaded_) {
        ctxLoaded_ = true;
        LoadCtx();
    }
    logic_.Showing();
    RenderLayout();
    OnRange();
    TVekCtxForm::showEvent(event);
}

void TfrmVekPrintDlg::done(int result)
{
    // Context is saved on every close, whether accepted or cancelled.
    SaveCtx();
    TVekCtxForm::done(result);
}

bool TfrmVekPrintDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses that carry no text pass through. A press whose first character KeyAccepted
    // refuses is consumed, because returning true stops it.
    if ((watched == txtFrom_ || watched == txtTo_) && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && !PrintDialogLogic::KeyAccepted(text.front().unicode()))
            return true;
    }
    return TVekCtxForm::eventFilter(watched, event);
}

void TfrmVekPrintDlg::OnRange()
{
    // The range is read from the radio buttons: Pages first, then Selection, and otherwise All.
    logic_.range = rbPages_->isChecked()       ? PrintRange::Pages
                   : rbSelection_->isChecked() ? PrintRange::Selection
                                               : PrintRange::All;
    RenderRange();
}

void TfrmVekPrintDlg::RenderRange()
{
    const bool on = logic_.RangeBoxesEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFrom_, txtFrom_, lblTo_, txtTo_})
        w->setEnabled(on);
}

void TfrmVekPrintDlg::OnCollate()
{
    logic_.collate = chkCollate_->isChecked();
    // The picture follows the collate choice straight away.
    ShowPicture(imgCollate_, logic_.CollatePicture());
}

void TfrmVekPrintDlg::RenderCopies()
{
    spnCopies_->setEnabled(logic_.copiesEnabled);
    // setChecked below does not emit clicked, so OnCollate does not run, and the picture is
    // updated here instead.
    spnCopies_->setValue(logic_.copies);
    chkCollate_->setEnabled(logic_.collateEnabled);
    chkCollate_->setChecked(logic_.collate);
    ShowPicture(imgCollate_, logic_.CollatePicture());
}

void TfrmVekPrintDlg::OnFormat(int format)
{
    // A format change may change other layout settings, so the whole layout tab is redrawn.
    logic_.FormatChanged(format);
    RenderLayout();
}

void TfrmVekPrintDlg::OnFont()
{
    if (!chooseFont)
        return;
    // The current font is passed as the logic's name and size, never bold. Only the chosen family
    // and whole-point size are kept, and the logic's script is left unchanged.
    const std::optional<QFont> font = chooseFont(
        QPainterNUpCanvas::ToQFont({logic_.fontName, static_cast<double>(logic_.fontSize), false}));
    if (!font)
        return;
    logic_.FontChosen(font->family().toStdString(), font->pointSize(), logic_.fontScript);
    RenderLayout();
}

void TfrmVekPrintDlg::RenderLayout()
{
    // rendering_ stays set while values are pushed into the widgets, so the guarded slots in
    // BuildLayout ignore these changes.
    rendering_ = true;
    cboHeader_->setCurrentIndex(logic_.header);
    cboFooter_->setCurrentIndex(logic_.footer);
    cboFormat_->setCurrentIndex(logic_.format);
    spnTabStop_->setValue(logic_.tabStop);
    chkBorder_->setChecked(logic_.border);
    chkLineNumbers_->setChecked(logic_.lineNumbers);
    lblFontName_->setText(QString::fromStdString(logic_.fontName));
    lblFontSize_->setText(QString::number(logic_.fontSize));
    ShowPicture(imgUp_, logic_.UpPicture());
    rendering_ = false;
}

void TfrmVekPrintDlg::OnOK()
{
    // OK does nothing until a printer is selected.
    if (logic_.selected < 0)
        return;
    setEnabled(false);
    logic_.fromText = txtFrom_->text().toStdString();
    logic_.toText = txtTo_->text().toStdString();
    // CheckPages may rewrite the page texts, and the boxes show the rewritten text even when it
    // fails.
    const std::optional<std::string> failure = logic_.CheckPages();
    txtFrom_->setText(QString::fromStdString(logic_.fromText));
    txtTo_->setText(QString::fromStdString(logic_.toText));
    if (failure) {
        messages_.Show("Print", *failure, MessageIcon::Error, MessageButtons::Ok);
        setEnabled(true);
        return;
    }
    // For the PDF entry, a file that is refused keeps the dialog open with the file name selected
    // so it can be retyped.
    if (logic_.IsPdfFile(logic_.selected) && !PdfFileAccepted()) {
        setEnabled(true);
        txtPdfFile_->setFocus();
        txtPdfFile_->selectAll();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter& device = CurrentPrinter().Device();
    device.setCopyCount(logic_.copies);
    // Collate is written only when the printer allows it, so the device's own setting stays
    // otherwise.
    if (logic_.collateEnabled)
        device.setCollateCopies(logic_.collate);
    // The layout goes into the N-up component before the page texts are finished and shown again.
    logic_.ApplyLayout(mnyUp_);
    logic_.FinishPages();
    txtFrom_->setText(QString::fromStdString(logic_.fromText));
    txtTo_->setText(QString::fromStdString(logic_.toText));
    setEnabled(true);
    accept();
}

void TfrmVekPrintDlg::OnBrowse()
{
    if (!choosePdfFile)
        return;
    const std::optional<QString> file = choosePdfFile(txtPdfFile_->text());
    if (file)
        ShowPdfFile(*file);
}

void TfrmVekPrintDlg::ShowPdfFile(const QString& file)
{
    // The text is set only when it differs, so the textEdited path, where the box already holds
    // the text, keeps the cursor where it is.
    if (txtPdfFile_->text() != file)
        txtPdfFile_->setText(file);
    lblWhere_->setText(file);
    logic_.SetPdfFile(file.toStdString());
}

bool TfrmVekPrintDlg::PdfFileAccepted()
{
    QString file = txtPdfFile_->text().trimmed();
    // A leading "~/" and any relative name are both taken from the home folder; "out.pdf" becomes
    // out.pdf in the home folder.
    if (file.startsWith(QStringLiteral("~/")))
        file = QDir::home().filePath(file.mid(2));
    else if (!file.isEmpty() && QDir::isRelativePath(file))
        file = QDir::home().filePath(file);
    const QFileInfo info(file);
    std::string problem;
    // An empty name, a folder, or a file whose folder is missing is refused with a message.
    if (file.isEmpty())
        problem = "Type the name of the PDF file to print to.";
    else if (info.isDir())
        problem = file.toStdString() + " is a folder.\nType the name of a file in it.";
    else if (!info.absoluteDir().exists())
        problem = "The folder " + info.absolutePath().toStdString() + " does not exist.";
    if (!problem.empty()) {
        messages_.Show("Print", problem, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // An existing file is replaced only after an explicit Yes; No is the default answer.
    if (info.exists() &&
        messages_.Show("Print", file.toStdString() + " already exists.\nDo you want to replace it?",
                       MessageIcon::Question, MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes)
        return false;
    // On success the absolute path is shown and given to the device as its output file.
    ShowPdfFile(info.absoluteFilePath());
    CurrentPrinter().Device().setOutputFileName(info.absoluteFilePath());
    return true;
}

} // namespace vek::common::ui
