// The shared frame of the windows' print commands: the print font, the print and progress
// dialogs around a window's page-printing callback, the printable rectangle inside margins, and
// the choice of the current printer.
#pragma once

#include "common/print/print_status.h"
#include "common/print/ui/printer_job.h"
#include "common/window/message_service.h"
#include "platform/process/clock.h"

#include <QRect>
#include <QStringList>
#include <functional>
#include <string>

class QPrintDialog;
class QWidget;

namespace vek::common::ui {

class TfrmVekProgress;

// The system's sans-serif font at 8 points in the colour of window text.
PrintFont CreatePrintFont();

// Prints the pages of `window`. The callback gets the window, the print dialog (pages 1 to
// `pageCount`, on the current printer, offering a PDF file where there is no printer) and the
// progress dialog (printing mode, one step per page of the dialog's range). It shows the print
// dialog (ShowPrintDialog), begins the document on CurrentPrinter(), prints and steps page by
// page, throws SilentAbort when the progress dialog was cancelled, and ends the document. The
// canvas starts with the print font. A PrinterError aborts the job and shows the "Printer Error"
// box; a SilentAbort aborts the job quietly; any other exception aborts the job and goes on to the
// caller.
using PagePrinter = std::function<void(QWidget* window, QPrintDialog&, TfrmVekProgress&)>;
void PrintWithProgress(int pageCount, const std::string& title, const PagePrinter& callback,
                       QWidget* window, MessageService& messages);

// The PDF file a print of the document `docName` is offered: named after the document, in the
// user's documents folder (the home folder when there is none).
QString PdfFileFor(const QString& docName);
// Where the platform knows no printer and nothing was chosen yet, `device` prints to a PDF file
// named after its document in the user's documents folder, which the print dialog then offers.
void OfferPdfWithoutPrinter(QPrinter& device);
// Shows the print dialog of a PagePrinter callback before anything is printed; Cancel throws
// SilentAbort.
void ShowPrintDialog(QPrintDialog& dialog);

// How PrintPlainTextWindow runs around its page. `pause` waits that many Delay units after
// drawing, with the windows running, so that Cancel in the progress dialog still stops the job,
// which is then aborted. With `continuePages`, lines below the page's bottom margin go on to
// further pages instead of being cut.
struct PlainTextPrintSteps {
    int pause = 0;
    platform::Clock* clock = nullptr; // the pause's clock; the event loop's when none
    bool continuePages = false;
};

// The lines of `text` (CR LF or LF) in pages of `linesPerPage` lines, each page one text.
QStringList PlainTextPages(const QString& text, int linesPerPage);

// Print Window of a window that renders itself as plain text: the print dialog, then one page
// under `title`, the text inside 0.5-inch margins, tab stops every eight average characters.
void PrintPlainTextWindow(const std::string& title, const QString& text, QWidget* window,
                          MessageService& messages, const PlainTextPrintSteps& steps = {});

// The printable rectangle inside margins given in inches, in device pixels of `printer`.
QRect GetPrintRect(const QPrinter& printer, double top, double left, double bottom, double right);
// The same on what the current printer's canvas paints on.
QRect GetPrintRect(double top, double left, double bottom, double right);

// The name `printer` is shown and chosen by, against the platform's printer list (Printers()).
std::string PrinterDisplayName(const PrinterDescription& printer);

// Makes `printer` the current printer unless it is already, and returns the current printer's
// settings. A printer missing from the platform's list shows the "Invalid Printer" box and
// aborts silently, as does one the print system refuses.
QPrinter& SelectPrinterDevMode(const PrinterDescription& printer, MessageService& messages);

} // namespace vek::common::ui
