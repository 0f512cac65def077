// The program-wide current printer: the settings the print dialogs edit, and the one document
// being printed on it. Pages are spooled to a private file first, so an aborted job prints
// nothing and leaves no half-written output file behind.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QTemporaryFile;

namespace vek::common::ui {

// A failure of the printer or of its output; the text says what went wrong.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A font with the colour its text is drawn in.
struct PrintFont {
    QFont font;
    QColor color;
};

class PrinterJob {
public:
    PrinterJob();
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    // The printer and its settings: the print dialog edits them, a document uses them.
    QPrinter& Device() { return *device_; }

    // The font and colour a new document's canvas starts with.
    const PrintFont& CanvasFont() const { return font_; }
    void SetCanvasFont(const PrintFont& font) { font_ = font; }

    // Starts a document titled as the device's document name; throws PrinterError.
    void BeginDoc();
    // The canvas of the document being printed, in device pixels.
    QPainter& Canvas();
    // What the canvas paints on: the document's spool while printing, else the printer. Both
    // have the printer's resolution and page layout.
    QPrinter& PaintDevice() { return spool_ ? *spool_ : *device_; }
    void NewPage();
    // Ends the document and hands it to the printer or to its output file; throws PrinterError.
    void EndDoc();
    // Drops the document being printed; nothing when none is.
    void Abort() noexcept;
    bool Printing() const { return painter_ != nullptr; }

private:
    void Submit();

    std::unique_ptr<QPrinter> device_;
    PrintFont font_;
    QString outputFile_; // where a document printed to a file goes; empty for a printer
    std::unique_ptr<QTemporaryFile> spoolFile_;
    std::unique_ptr<QPrinter> spool_;
    std::unique_ptr<QPainter> painter_;
};

// Prints what `paint` draws on `printer` (true when it succeeded). When the printer writes a
// file, the pages go to a private file beside it that is renamed over the name once complete:
// what is printed (a report may show a new password) is readable by its owner alone, and a
// failed print leaves no half-written file. Returns false when that file cannot be made.
bool PrintPrivately(QPrinter& printer, const std::function<bool(QPrinter&)>& paint);

// The current printer of the program (QGuiApplication must exist).
PrinterJob& CurrentPrinter();

} // namespace vek::common::ui
