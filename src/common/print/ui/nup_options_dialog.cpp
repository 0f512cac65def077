// The "TwoUp Options" dialog; see nup_options_dialog.h.
#include "common/print/ui/nup_options_dialog.h"

#include "common/print/ui/nup_printer.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vek::common::ui {
namespace {

constexpr const char* kSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

QString CurrentPrinterName()
{
    const QPrinter& device = CurrentPrinter().Device();
    return device.outputFileName().isEmpty() ? device.printerName() : device.outputFileName();
}

} // namespace

TFOptions::TFOptions(TPPVals& vals, bool layoutPages, QWidget* owner)
    : QDialog(owner), vals_(vals), state_(TFOptionsState::Load(vals))
{
    setObjectName(QStringLiteral("FOptions"));
    setWindowTitle(QStringLiteral("TwoUp Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    printerSetup = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    chooseFont = [this](const QFont& current) { return ChooseScalableFont(current, this); };

    pages_ = Named(new QTabWidget(this), "PageControl1");
    pages_->addTab(BuildBasic(), QStringLiteral("Basic"));
    pages_->addTab(BuildPageControl(), QStringLiteral("Page Control"));
    pages_->addTab(BuildMetrics(), QStringLiteral("Metrics"));
    ShowPage(*pages_, 1, layoutPages);
    ShowPage(*pages_, 2, layoutPages);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TFOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFOptions::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    setFixedSize(502, 295);
    Show();
}

TFOptions::~TFOptions() = default;

QWidget* TFOptions::BuildBasic()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);

    grid->addWidget(new QLabel(QStringLiteral("Printer:"), page), 0, 0);
    lblPrinter_ = Named(new QLabel(page), "lblPrinter");
    grid->addWidget(lblPrinter_, 0, 1, 1, 3);
    auto* printer = Named(new QPushButton(QStringLiteral("..."), page), "BPrinter");
    printer->setFixedWidth(32);
    connect(printer, &QPushButton::clicked, this, &TFOptions::OnPrinter);
    grid->addWidget(printer, 0, 4);

    cbBorders_ = Named(new QCheckBox(QStringLiteral("Print Borders"), page), "CBBorders");
    cbLineNumbers_ =
        Named(new QCheckBox(QStringLiteral("Print Line Numbers"), page), "CBLineNumbers");
    cbWrap_ = Named(new QCheckBox(QStringLiteral("Wrap Text"), page), "CBWrap");
    const QStringList kinds{QStringLiteral("None"), QStringLiteral("Page"),
                            QStringLiteral("Column")};
    cbHeaders_ = Choices(page, "CBHeaders", kinds);
    cbFooters_ = Choices(page, "CBFooters", kinds);
    grid->addWidget(cbBorders_, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Headers"), page), 1, 2);
    grid->addWidget(cbHeaders_, 1, 3, 1, 2);
    grid->addWidget(cbLineNumbers_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Footers"), page), 2, 2);
    grid->addWidget(cbFooters_, 2, 3, 1, 2);
    grid->addWidget(cbWrap_, 3, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Tab Stop"), page), 3, 2);
    seTab_ = Spin(page, "SETab", kOptTabStop.low, kOptTabStop.high);
    auto* tab = new QHBoxLayout;
    tab->addWidget(seTab_);
    tab->addWidget(new QLabel(QStringLiteral("Characters"), page));
    grid->addLayout(tab, 3, 3, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("Font:"), page), 4, 0);
    lblFont_ = Named(new QLabel(page), "lblFont");
    grid->addWidget(lblFont_, 4, 1, 1, 3);
    auto* font = Named(new QPushButton(QStringLiteral("..."), page), "BFont");
    font->setFixedWidth(32);
    connect(font, &QPushButton::clicked, this, &TFOptions::OnFont);
    grid->addWidget(font, 4, 4);
    lblSample_ = Named(new QLabel(QString::fromLatin1(kSample), page), "lblSample");
    lblSample_->setFrameShape(QFrame::StyledPanel);
    lblSample_->setAlignment(Qt::AlignCenter);
    grid->addWidget(lblSample_, 5, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget* TFOptions::BuildPageControl()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* mode = new QGroupBox(QStringLiteral("Page Control"), page);
    auto* radios = new QVBoxLayout(mode);
    rbAuto_ = Named(new QRadioButton(QStringLiteral("Auto"), mode), "RBAuto");
    rbLpp_ = Named(new QRadioButton(QStringLiteral("LPP"), mode), "RBLPP");
    rbBreakBefore_ = Named(new QRadioButton(QStringLiteral("Break Before"), mode), "RBBreakBefore");
    rbBreakAfter_ = Named(new QRadioButton(QStringLiteral("Break After"), mode), "RBBreakAfter");
    for (QRadioButton* radio : {rbAuto_, rbLpp_, rbBreakBefore_, rbBreakAfter_}) {
        radios->addWidget(radio);
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                ReadControls();
                ShowPageMode();
            }
        });
    }
    grid->addWidget(mode, 0, 0, 3, 1);

    lblLpp_ = new QLabel(QStringLiteral("Lines per Page"), page);
    seLpp_ = Spin(page, "SELPP", kOptLinesPerPage.low, kOptLinesPerPage.high);
    lblLpp_->setBuddy(seLpp_);
    grid->addWidget(lblLpp_, 0, 1);
    grid->addWidget(seLpp_, 0, 2);
    lblBreak_ = Named(new QLabel(page), "lblBBBA");
    ebBba_ = Named(new QLineEdit(page), "EBBBA");
    ebBba_->setMaxLength(static_cast<int>(kPPBreakTextMax));
    lblBreak_->setBuddy(ebBba_);
    grid->addWidget(lblBreak_, 1, 1);
    grid->addWidget(ebBba_, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TFOptions::BuildMetrics()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    cbOrientation_ =
        Choices(page, "CBOrientation", {QStringLiteral("Landscape"), QStringLiteral("Portrait")});
    cbOrder_ = Choices(page, "CBOrder",
                       {QStringLiteral("Left To Right"), QStringLiteral("Top to Bottom")});
    seColumns_ = Spin(page, "SEColumns", kOptGrid.low, kOptGrid.high);
    seRows_ = Spin(page, "SERows", kOptGrid.low, kOptGrid.high);
    seColumnSpacing_ = Spin(page, "SEColumnSpacing", kOptSpacing.low, kOptSpacing.high);
    seRowSpacing_ = Spin(page, "SERowSpacing", kOptSpacing.low, kOptSpacing.high);
    seLength_ = Spin(page, "SELength", kOptPageSize.low, kOptPageSize.high);
    seWidth_ = Spin(page, "SEWidth", kOptPageSize.low, kOptPageSize.high);
    seAdjustRight_ = Spin(page, "SEAdjustRight", kOptAdjust.low, kOptAdjust.high);
    seAdjustDown_ = Spin(page, "SEAdjustDown", kOptAdjust.low, kOptAdjust.high);
    for (QSpinBox* spin : {seColumns_, seRows_, seColumnSpacing_, seRowSpacing_, seLength_,
                           seWidth_, seAdjustRight_, seAdjustDown_})
        spin->setFixedWidth(58);

    const auto label = [page](const char* text) {
        return new QLabel(QString::fromLatin1(text), page);
    };
    auto* order = new QHBoxLayout;
    order->addWidget(label("Orientation"));
    order->addWidget(cbOrientation_);
    order->addStretch(1);
    order->addWidget(label("Primary Order"));
    order->addWidget(cbOrder_);
    grid->addLayout(order, 0, 0, 1, 4);
    grid->addWidget(label("Number of columns"), 1, 0);
    grid->addWidget(seColumns_, 1, 1);
    grid->addWidget(label("Spacing (in / 100)"), 1, 2);
    grid->addWidget(seColumnSpacing_, 1, 3);
    grid->addWidget(label("Number of rows"), 2, 0);
    grid->addWidget(seRows_, 2, 1);
    grid->addWidget(label("Spacing (in / 100)"), 2, 2);
    grid->addWidget(seRowSpacing_, 2, 3);
    grid->addWidget(label("Logical Page Length (in / 10)"), 3, 0);
    grid->addWidget(seLength_, 3, 1);
    grid->addWidget(label("Width (in / 10)"), 3, 2);
    grid->addWidget(seWidth_, 3, 3);
    grid->addWidget(label("Adjust Right (in / 100)"), 4, 0);
    grid->addWidget(seAdjustRight_, 4, 1);
    grid->addWidget(label("Down (in / 100)"), 4, 2);
    grid->addWidget(seAdjustDown_, 4, 3);
    grid->setHorizontalSpacing(4);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    return page;
}

void TFOptions::Show()
{
    lblPrinter_->setText(CurrentPrinterName());
    cbBorders_->setChecked(state_.borders);
    cbHeaders_->setCurrentIndex(state_.headers);
    cbFooters_->setCurrentIndex(state_.footers);
    cbLineNumbers_->setChecked(state_.lineNumbers);
    cbWrap_->setChecked(state_.wrap);
    seTab_->setValue(state_.tabStop);
    ShowFont();
    seLpp_->setValue(state_.linesPerPage);
    ebBba_->setText(QString::fromStdString(state_.breakText));
    cbOrientation_->setCurrentIndex(state_.orientation);
    cbOrder_->setCurrentIndex(state_.order);
    seColumns_->setValue(state_.columns);
    seRows_->setValue(state_.rows);
    seColumnSpacing_->setValue(state_.columnSpacing);
    seRowSpacing_->setValue(state_.rowSpacing);
    seLength_->setValue(state_.length);
    seWidth_->setValue(state_.width);
    seAdjustRight_->setValue(state_.adjustRight);
    seAdjustDown_->setValue(state_.adjustDown);
    const NUpPageMode mode = state_.pageMode;
    (mode == NUpPageMode::Auto          ? rbAuto_
     : mode == NUpPageMode::LPP         ? rbLpp_
     : mode == NUpPageMode::BreakBefore ? rbBreakBefore_
                                        : rbBreakAfter_)
        ->setChecked(true);
    ShowPageMode();
}

void TFOptions::ShowPageMode()
{
    lblLpp_->setVisible(state_.LinesPerPageShown());
    seLpp_->setVisible(state_.LinesPerPageShown());
    lblBreak_->setVisible(state_.BreakTextShown());
    ebBba_->setVisible(state_.BreakTextShown());
    lblBreak_->setText(QString::fromStdString(state_.BreakCaption()));
}

void TFOptions::ShowFont()
{
    lblFont_->setText(
        QStringLiteral("%1, %2").arg(QString::fromStdString(state_.fontName)).arg(state_.fontSize));
    lblSample_->setFont(
        QPainterNUpCanvas::ToQFont({state_.fontName, static_cast<double>(state_.fontSize), false}));
}

void TFOptions::ReadControls()
{
    state_.borders = cbBorders_->isChecked();
    state_.headers = cbHeaders_->currentIndex();
    state_.footers = cbFooters_->currentIndex();
    state_.lineNumbers = cbLineNumbers_->isChecked();
    state_.wrap = cbWrap_->isChecked();
    state_.tabStop = seTab_->value();
    state_.pageMode = rbAuto_->isChecked()          ? NUpPageMode::Auto
                      : rbLpp_->isChecked()         ? NUpPageMode::LPP
                      : rbBreakBefore_->isChecked() ? NUpPageMode::BreakBefore
                                                    : NUpPageMode::BreakAfter;
    state_.linesPerPage = seLpp_->value();
    state_.breakText = ebBba_->text().toStdString();
    state_.orientation = cbOrientation_->currentIndex();
    state_.order = cbOrder_->currentIndex();
    state_.columns = seColumns_->value();
    state_.rows = seRows_->value();
    state_.columnSpacing = seColumnSpacing_->value();
    state_.rowSpacing = seRowSpacing_->value();
    state_.length = seLength_->value();
    state_.width = seWidth_->value();
    state_.adjustRight = seAdjustRight_->value();
    state_.adjustDown = seAdjustDown_->value();
}

void TFOptions::OnPrinter()
{
    QPrinter& device = CurrentPrinter().Device();
    if (!printerSetup || !printerSetup(device))
        return;
    state_.copies = std::max(device.copyCount(), 1);
    lblPrinter_->setText(CurrentPrinterName());
}

void TFOptions::OnFont()
{
    if (!chooseFont)
        return;
    const std::optional<QFont> font =
        chooseFont(QPainterNUpCanvas::ToQFont({state_.fontName, double(state_.fontSize), false}));
    if (!font)
        return;
    state_.fontName = font->family().toStdString();
    state_.fontSize = std::max(font->pointSize(), 1);
    ShowFont();
}

void TFOptions::accept()
{
    ReadControls();
    state_.Store(vals_);
    QDialog::accept();
}

std::optional<QFont> ChooseScalableFont(const QFont& current, QWidget* parent)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent, QStringLiteral("Font"),
                                            QFontDialog::ScalableFonts);
    return ok ? std::optional(font) : std::nullopt;
}

bool QtNUpOptionsEditor::Edit(TPPVals& vals, bool layoutPages)
{
    TFOptions dialog(vals, layoutPages, owner_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace vek::common::ui
