// The N-up printer on QPainter and the current printer; see nup_printer.h.
#include "common/print/ui/nup_printer.h"

#include <QClipboard>
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <utility>

namespace vek::common::ui {

// The device's logical resolution is read once here; X and Y use these values to turn every inch
// coordinate into device pixels.
QPainterNUpCanvas::QPainterNUpCanvas(QPainter& painter, const QPrinter& device)
    : painter_(painter), device_(device), dpiX_(device.logicalDpiX()), dpiY_(device.logicalDpiY())
{
    // Outside full-page mode the painter's origin is the printable area's corner, so offset_
    // records how far that corner lies from the paper's. X and Y subtract it so that inch (0, 0)
    // stays on the paper's corner. For example, with the page at (50, 40) and the paper at (0, 0),
    // offset_ is (50, 40) and X(0) is -50.
    if (!device.fullPage()) {
        const QRectF paper = device.paperRect(QPrinter::DevicePixel);
        const QRectF page = device.pageRect(QPrinter::DevicePixel);
        offset_ = page.topLeft() - paper.topLeft();
    }
}

QFont QPainterNUpCanvas::ToQFont(const NUpFont& font)
{
    QFont f(QString::fromStdString(font.name));
    // The TypeWriter hint makes font matching fall back to a fixed-pitch family when the named
    // family is not found.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    return f;
}

NUpTextMetrics QPainterNUpCanvas::Metrics(const NUpFont& font)
{
    // Measured against the printer so the numbers match its resolution, then divided by the
    // vertical DPI to give inches; a 100-pixel line at 600 dpi is about 0.167 inch.
    const QFontMetricsF m(ToQFont(font), &device_);
    return {m.height() / dpiY_, m.leading() / dpiY_};
}

double QPainterNUpCanvas::TextWidth(const NUpFont& font, std::string_view text)
{
    const QFontMetricsF m(ToQFont(font), &device_);
    // The advance is in device pixels and is divided by the horizontal DPI to give inches.
    return m.horizontalAdvance(
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))) /
           dpiX_;
}

void QPainterNUpCanvas::Text(double x, double y, const NUpFont& font, std::string_view text,
                             double clipRight)
{
    const QFont f = ToQFont(font);
    const QFontMetricsF m(f, &device_);
    // save and restore keep this call's font, pen and clip from reaching later drawing.
    painter_.save();
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    // An infinite clipRight means no clip; otherwise the clip runs from x to clipRight across one
    // line height below y.
    if (std::isfinite(clipRight))
        painter_.setClipRect(QRectF(QPointF(X(x), Y(y)), QPointF(X(clipRight), Y(y) + m.height())));
    // y is the top of the line, but drawText takes a baseline, so the ascent is added.
    painter_.drawText(QPointF(X(x), Y(y) + m.ascent()),
                      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    painter_.restore();
}

void QPainterNUpCanvas::Box(const NUpRect& rect, int grey, double pen)
{
    painter_.save();
    // The pen width is in inches and is scaled by the horizontal DPI. A zero or negative width
    // draws the fill only.
    if (pen > 0)
        painter_.setPen(QPen(Qt::black, pen * dpiX_));
    else
        painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor(grey, grey, grey));
    painter_.drawRect(
        QRectF(QPointF(X(rect.left), Y(rect.top)), QPointF(X(rect.Right()), Y(rect.Bottom()))));
    painter_.restore();
}

PrinterJobNUpPrinter::PrinterJobNUpPrinter() = default;

PrinterJobNUpPrinter::PrinterJobNUpPrinter(PrinterJob& job) : job_(&job) {}

PrinterJobNUpPrinter::~PrinterJobNUpPrinter()
{
    // A document still open when the printer is destroyed is abandoned, not finished.
    Abort();
}

NUpCanvas& PrinterJobNUpPrinter::BeginDoc(const std::string& title, bool landscape)
{
    // With no job given, the current printer is looked up on each BeginDoc.
    PrinterJob& job = job_ ? *job_ : CurrentPrinter();
    job.Device().setDocName(QString::fromStdString(title));
    // The printer's own orientation is kept so that EndDoc or Abort can give it back. If BeginDoc
    // throws, it is given back at once, and active_ stays null.
    orientation_ = job.Device().pageLayout().orientation();
    job.Device().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    try {
        job.BeginDoc();
    } catch (...) {
        job.Device().setPageOrientation(orientation_);
        throw;
    }
    // active_ is set only after BeginDoc succeeds, so NewSheet and EndDoc throw when it failed.
    active_ = &job;
    canvas_ = std::make_unique<QPainterNUpCanvas>(job.Canvas(), job.PaintDevice());
    return *canvas_;
}

void PrinterJobNUpPrinter::NewSheet()
{
    if (!active_)
        throw PrinterError("No document is being printed.");
    active_->NewPage();
}

void PrinterJobNUpPrinter::EndDoc()
{
    if (!active_)
        throw PrinterError("No document is being printed.");
    // The canvas refers to the job's painter, so it goes before the job ends the document.
    canvas_.reset();
    // active_ is cleared first, so a throwing EndDoc leaves no document open and a later Abort
    // does nothing.
    PrinterJob* job = std::exchange(active_, nullptr);
    // Other print-outs on this printer keep the orientation they had.
    struct Restore {
        PrinterJob* job;
        QPageLayout::Orientation orientation;
        // Runs even when EndDoc throws.
        ~Restore() { job->Device().setPageOrientation(orientation); }
    } restore{job, orientation_};
    job->EndDoc();
}

void PrinterJobNUpPrinter::Abort() noexcept
{
    canvas_.reset();
    // With no document open this does nothing, so the destructor's call after EndDoc or an earlier
    // Abort has no effect.
    if (PrinterJob* job = std::exchange(active_, nullptr)) {
        job->Abort();
        job->Device().setPageOrientation(orientation_);
    }
}

std::optional<std::string> ClipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Returns nothing when the clipboard has no data or its data has no text.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

QtNUpServices::QtNUpServices(TCustomNUp& nup, QWidget* owner) : nup_(nup), editor_(owner)
{
    // printer_ and editor_ are members, so they live exactly as long as these hooks stay set; the
    // destructor unsets them.
    nup_.SetPrinter(&printer_);
    nup_.SetOptionsEditor(&editor_);
    nup_.ClipboardText = [] { return ClipboardText(); };
    nup_.DateText = [] {
        return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    };
}

QtNUpServices::~QtNUpServices()
{
    // Every hook set by the constructor is cleared, so the component keeps no pointer or callback
    // into this destroyed object.
    nup_.SetPrinter(nullptr);
    nup_.SetOptionsEditor(nullptr);
    nup_.ClipboardText = nullptr;
    nup_.DateText = nullptr;
}

} // namespace vek::common::ui
