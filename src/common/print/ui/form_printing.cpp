// The print frame around the windows' page-printing callbacks; see form_printing.h.
#include "common/print/ui/form_printing.h"

#include "common/bridge/delay.h"
#include "common/print/ui/printer_list.h"
#include "common/window/silent_abort.h"
#include "common/window/ui/dialog_font.h"
#include "common/window/ui/progress_dialog.h"
#include "platform/files/safe_path.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QStandardPaths>
#include <algorithm>

namespace vek::common::ui {
namespace {

// Gives the current printer's canvas its font back however printing ends.
class CanvasFontScope {
public:
    CanvasFontScope(PrinterJob& printer, const PrintFont& font)
        : printer_(printer), kept_(printer.CanvasFont())
    {
        printer_.SetCanvasFont(font);
    }
    ~CanvasFontScope() { printer_.SetCanvasFont(kept_); }
    CanvasFontScope(const CanvasFontScope&) = delete;
    CanvasFontScope& operator=(const CanvasFontScope&) = delete;

private:
    PrinterJob& printer_;
    PrintFont kept_;
};

// Draws the lines of `text` (CR LF or LF) from the top of `rect`, with tab stops every eight
// average characters of the canvas font as plain-text listings have them; what lies outside
// `rect` is cut off. Qt's own tab expansion scales its stops with the device's resolution once
// too often, which sends an indented line off a high-resolution page.
void DrawPlainText(QPainter& canvas, const QRect& rect, const QString& text)
{
    const QFontMetrics metrics = canvas.fontMetrics();
    const int tab = std::max(1, 8 * metrics.averageCharWidth());
    const int lineHeight = std::max(1, metrics.lineSpacing());
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    int top = rect.top();
    for (const QString& line : plain.split(QLatin1Char('\n'))) {
        if (top >= rect.bottom())
            break;
        int x = 0; // from the rectangle's left edge
        const QStringList runs = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (i > 0)
                x = (x / tab + 1) * tab;
            if (!runs[i].isEmpty())
                canvas.drawText(QPoint(rect.left() + x, top + metrics.ascent()), runs[i]);
            x += metrics.horizontalAdvance(runs[i]);
        }
        top += lineHeight;
    }
    canvas.restore();
}

} // namespace

PrintFont CreatePrintFont()
{
    return PrintFont{SmallSansFont(), QGuiApplication::palette().color(QPalette::WindowText)};
}

void PrintPlainTextWindow(const std::string& title, const QString& text, QWidget* window,
                          MessageService& messages, const PlainTextPrintSteps& steps)
{
    PrintWithProgress(
        1, title,
        [text, steps](QWidget*, QPrintDialog& dialog, TfrmVekProgress& progress) {
            ShowPrintDialog(dialog);
            PrinterJob& printer = CurrentPrinter();
            printer.BeginDoc();
            progress.StepIt();
            if (progress.Cancelled())
                throw SilentAbort();
            const QRect rect = GetPrintRect(0.5, 0.5, 0.5, 0.5);
            QPainter& canvas = printer.Canvas();
            const int lineHeight = std::max(1, canvas.fontMetrics().lineSpacing());
            const QStringList pages = steps.continuePages
                                          ? PlainTextPages(text, rect.height() / lineHeight)
                                          : QStringList{text};
            for (qsizetype page = 0; page < pages.size(); ++page) {
                if (page > 0)
                    printer.NewPage();
                DrawPlainText(printer.Canvas(), rect, pages[page]);
            }
            if (steps.pause > 0) {
                Delay(steps.pause, steps.clock ? *steps.clock : EventLoopClock());
                if (progress.Cancelled())
                    throw SilentAbort();
            }
            printer.EndDoc();
        },
        window, messages);
}

QStringList PlainTextPages(const QString& text, int linesPerPage)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    QStringList lines = plain.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    const qsizetype perPage = std::max(1, linesPerPage);
    QStringList pages;
    for (qsizetype first = 0; first < lines.size(); first += perPage)
        pages.append(lines.mid(first, perPage).join(QLatin1Char('\n')));
    if (pages.isEmpty())
        pages.append(QString());
    return pages;
}

QString PdfFileFor(const QString& docName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    // A host name's backslash, which cannot stand in a file name, becomes an underscore.
    const QString name = docName.trimmed();
    const std::string file =
        name.isEmpty() ? std::string("Print.pdf")
                       : platform::SafeChildNameOf(name.toStdString() + ".pdf", "Print.pdf");
    return QDir(folder).filePath(QString::fromStdString(file));
}

void OfferPdfWithoutPrinter(QPrinter& device)
{
    if (!Printers().Names().empty() || !device.outputFileName().isEmpty())
        return;
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(PdfFileFor(device.docName()));
}

void ShowPrintDialog(QPrintDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        throw SilentAbort();
}

void PrintWithProgress(int pageCount, const std::string& title, const PagePrinter& callback,
                       QWidget* window, MessageService& messages)
{
    PrinterJob& printer = CurrentPrinter();
    const CanvasFontScope font(printer, CreatePrintFont());

    printer.Device().setDocName(QString::fromStdString(title));
    // The dialog takes the printer's settings as it is made.
    OfferPdfWithoutPrinter(printer.Device());
    QPrintDialog dialog(&printer.Device(), window);
    const int last = std::max(pageCount, 1);
    dialog.setMinMax(1, last);
    dialog.setFromTo(1, last);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);

    TfrmVekProgress progress(window);
    progress.SetMode(9);
    progress.SetProgressMax(pageCount < 1 ? 0 : dialog.toPage() - dialog.fromPage() + 1);
    progress.SetProgressMin(1);

    try {
        callback(window, dialog, progress);
    } catch (const PrinterError& e) {
        printer.Abort();
        messages.Show("Printer Error",
                      std::string("Cannot successfully print document.  Error: ") + e.what(),
                      MessageIcon::Error, MessageButtons::Ok);
    } catch (const SilentAbort&) {
        printer.Abort();
    } catch (...) {
        printer.Abort(); // a job left open would block the next one
        throw;
    }
}

QRect GetPrintRect(const QPrinter& printer, double top, double left, double bottom, double right)
{
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    PrintDevice device;
    const QRect clip =
        printer.fullPage() ? QRect(QPoint(0, 0), paper.size()) : QRect(QPoint(0, 0), page.size());
    device.clipLeft = clip.left();
    device.clipTop = clip.top();
    device.clipRight = clip.left() + clip.width();
    device.clipBottom = clip.top() + clip.height();
    device.dpiX = printer.logicalDpiX();
    device.dpiY = printer.logicalDpiY();
    if (!printer.fullPage()) {
        device.offsetX = page.left() - paper.left();
        device.offsetY = page.top() - paper.top();
    }
    const PrintRect r = ComputePrintRect(device, top, left, bottom, right);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect GetPrintRect(double top, double left, double bottom, double right)
{
    return GetPrintRect(CurrentPrinter().PaintDevice(), top, left, bottom, right);
}

std::string PrinterDisplayName(const PrinterDescription& printer)
{
    return common::PrinterDisplayName(printer, Printers().Names());
}

QPrinter& SelectPrinterDevMode(const PrinterDescription& printer, MessageService& messages)
{
    const std::vector<std::string> names = Printers().Names();
    const std::string shown = common::PrinterDisplayName(printer, names);
    if (std::find(names.begin(), names.end(), shown) == names.end()) {
        messages.Show("Invalid Printer", "Sorry, but I cannot print on that device.",
                      MessageIcon::Warning, MessageButtons::Ok);
        throw SilentAbort();
    }
    QPrinter& device = CurrentPrinter().Device();
    const QString name = QString::fromStdString(shown);
    if (device.printerName() != name || device.outputFormat() != QPrinter::NativeFormat) {
        // A printer of its own, with its own defaults, in place of the previous one's settings.
        device.setOutputFileName(QString());
        device.setOutputFormat(QPrinter::NativeFormat);
        device.setPrinterName(name);
        if (device.printerName() != name)
            throw SilentAbort();
    }
    return device;
}

} // namespace vek::common::ui
