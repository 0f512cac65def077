// The current printer and its spooled document; see printer_job.h.
#include "common/print/ui/printer_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintEngine>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cups/cups.h>
#include <sys/stat.h>
#include <vector>

namespace vek::common::ui {
namespace {

// The options chosen in the print dialog's printer properties, as Qt's CUPS support keeps them
// on the print engine: a list of name, value, name, value ...
constexpr auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

class CupsOptions {
public:
    CupsOptions() = default;
    ~CupsOptions() { cupsFreeOptions(count_, options_); }
    CupsOptions(const CupsOptions&) = delete;
    CupsOptions& operator=(const CupsOptions&) = delete;

    void Add(const QString& name, const QString& value)
    {
        // cupsAddOption returns the new count and may reallocate the array, so both members are
        // updated from the one call; adding a name already present replaces its value.
        count_ =
            cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count_, &options_);
    }
    int Count() const { return count_; }
    cups_option_t* Options() const { return options_; }

private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

// Maps Qt's duplex mode to the IPP "sides" value; DuplexAuto and DuplexNone both fall through to
// one-sided.
QString SidesOption(QPrinter::DuplexMode duplex)
{
    switch (duplex) {
    case QPrinter::DuplexLongSide:
        return QStringLiteral("two-sided-long-edge");
    case QPrinter::DuplexShortSide:
        return QStringLiteral("two-sided-short-edge");
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexNone:
        break;
    }
    return QStringLiteral("one-sided");
}

// A private file beside `outputFile` that takes the pages, so finishing it is one rename.
std::unique_ptr<QTemporaryFile> OpenSpool(const QString& outputFile)
{
    // With no output file the spool is a PDF in the temporary folder; otherwise it is a hidden
    // file in the output's own folder, e.g. /home/u/out.pdf gives /home/u/.out.pdf.XXXXXX, where
    // QTemporaryFile replaces the X's. Being on the same file system lets CommitSpool finish with
    // a plain rename.
    const QString spoolTemplate =
        outputFile.isEmpty()
            ? QDir(QDir::tempPath()).filePath(QStringLiteral("vekprint.XXXXXX.pdf"))
            : QFileInfo(outputFile).absolutePath() + QStringLiteral("/.") +
                  QFileInfo(outputFile).fileName() + QStringLiteral(".XXXXXX");
    auto spool = std::make_unique<QTemporaryFile>(spoolTemplate);
    // A folder that is missing or cannot be written becomes a PrinterError with Qt's text.
    if (!spool->open())
        throw PrinterError(spool->errorString().toStdString());
    return spool;
}

// Puts the finished spool in place of `outputFile`, readable by its owner alone whatever the
// umask; rename(2) replaces an existing file (or a link there) in one step, unlike QFile::rename.
void CommitSpool(QTemporaryFile& spool, const QString& outputFile)
{
    // If either step fails, the error is thrown with errno's text; the spool keeps auto-remove, so
    // its destruction deletes it and the output file is untouched.
    if (::fchmod(spool.handle(), 0600) != 0 ||
        std::rename(QFile::encodeName(spool.fileName()).constData(),
                    QFile::encodeName(outputFile).constData()) != 0)
        throw PrinterError(std::strerror(errno));
    // The file now lives under outputFile, so destroying the QTemporaryFile must not try to remove
    // it.
    spool.setAutoRemove(false);
}

} // namespace

// This printer only holds the settings; each document is painted on a separate PDF printer writing
// into the spool.
PrinterJob::PrinterJob() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrinterJob::~PrinterJob()
{
    // An unfinished document is dropped, which removes its spool file.
    Abort();
}

void PrinterJob::BeginDoc()
{
    if (Printing())
        throw PrinterError("A document is being printed already.");
    // The output name is taken when the document starts, so later changes to the device's name do
    // not redirect this document.
    outputFile_ = device_->outputFileName();
    if (outputFile_.isEmpty() && device_->printerName().isEmpty())
        throw PrinterError("No printer is selected.");

    spoolFile_ = OpenSpool(outputFile_);

    // The spool printer copies the device's resolution, page layout, colour mode and names, so the
    // pages are laid out as the device would lay them out, whatever the final target.
    spool_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    spool_->setOutputFormat(QPrinter::PdfFormat);
    spool_->setOutputFileName(spoolFile_->fileName());
    spool_->setResolution(device_->resolution());
    spool_->setFullPage(device_->fullPage());
    spool_->setPageLayout(device_->pageLayout());
    spool_->setColorMode(device_->colorMode());
    spool_->setDocName(device_->docName());
    spool_->setCreator(device_->creator().isEmpty() ? QCoreApplication::applicationName()
                                                    : device_->creator());

    painter_ = std::make_unique<QPainter>();
    // Abort releases the painter and the spool file, so Printing() is false again when the
    // exception leaves.
    if (!painter_->begin(spool_.get())) {
        Abort();
        throw PrinterError("The printer cannot start the document.");
    }
    painter_->setFont(font_.font);
    painter_->setPen(font_.color);
}

QPainter& PrinterJob::Canvas()
{
    if (!Printing())
        throw PrinterError("No document is being printed.");
    return *painter_;
}

void PrinterJob::NewPage()
{
    if (!Printing())
        throw PrinterError("No document is being printed.");
    if (!spool_->newPage())
        throw PrinterError("The printer cannot start a new page.");
}

void PrinterJob::EndDoc()
{
    if (!Printing())
        throw PrinterError("No document is being printed.");
    // end() finishes the PDF. The painter and the spool printer are released before Submit, so the
    // file is complete on disk when it is renamed or sent.
    const bool written = painter_->end();
    painter_.reset();
    spool_.reset();
    // Printing() is already false here because painter_ is null.
    if (!written) {
        Abort();
        throw PrinterError("The document could not be written.");
    }
    // Any failure of Submit removes the spool through Abort and is rethrown unchanged.
    try {
        Submit();
    } catch (...) {
        Abort();
        throw;
    }
    // For a file output the spool has already been renamed and is no longer removed; for a printer
    // the spool is deleted once cupsPrintFile has returned.
    spoolFile_.reset();
}

void PrinterJob::Submit()
{
    const QString spool = spoolFile_->fileName();
    if (!outputFile_.isEmpty()) {
        CommitSpool(*spoolFile_, outputFile_);
        return;
    }

    CupsOptions options;
    // The options from the properties sheet come first, read as name and value pairs; a trailing
    // name without a value is ignored.
    const QStringList chosen =
        device_->printEngine()->property(kCupsOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        options.Add(chosen[i], chosen[i + 1]);
    // Copies, collation, sides and media are added after the sheet's options, so they override any
    // options of the same name.
    options.Add(QStringLiteral("copies"), QString::number(device_->copyCount()));
    options.Add(QStringLiteral("Collate"),
                device_->collateCopies() ? QStringLiteral("True") : QStringLiteral("False"));
    options.Add(QStringLiteral("sides"), SidesOption(device_->duplex()));
    options.Add(QStringLiteral("media"), device_->pageLayout().pageSize().key());
    const int job = cupsPrintFile(
        device_->printerName().toUtf8().constData(), QFile::encodeName(spool).constData(),
        device_->docName().toUtf8().constData(), options.Count(), options.Options());
    // cupsPrintFile returns 0 on failure, and CUPS's last error text becomes the exception's
    // message.
    if (job == 0)
        throw PrinterError(cupsLastErrorString());
}

void PrinterJob::Abort() noexcept
{
    // This works in any state: each member is reset whether it is set or not, so a second call, or
    // a call with no document, does nothing more.
    if (painter_ && painter_->isActive())
        painter_->end();
    painter_.reset();
    spool_.reset();
    spoolFile_.reset(); // removes the spooled pages
}

bool PrintPrivately(QPrinter& printer, const std::function<bool(QPrinter&)>& paint)
{
    // With no output file the printer prints directly and nothing is spooled.
    const QString outputFile = printer.outputFileName();
    if (outputFile.isEmpty())
        return paint(printer);
    try {
        const auto spool = OpenSpool(outputFile);
        // The printer writes into the spool while paint runs, and its own output name is restored
        // afterwards.
        printer.setOutputFileName(spool->fileName());
        const bool painted = paint(printer);
        printer.setOutputFileName(outputFile);
        // If paint failed, the spool keeps auto-remove and is deleted when it goes out of scope,
        // leaving any existing output file as it was.
        if (painted)
            CommitSpool(*spool, outputFile);
        return painted;
    } catch (const PrinterError&) {
        // When the spool cannot be made or committed, the output name is restored and the print
        // counts as failed.
        printer.setOutputFileName(outputFile);
        return false;
    }
}

PrinterJob& CurrentPrinter()
{
    // Freed with the application, before the print system's plug-ins go.
    static std::unique_ptr<PrinterJob> current;
    // The job is created on first use; qAddPostRoutine frees it while QCoreApplication is being
    // destroyed, ahead of static destruction.
    if (!current) {
        current = std::make_unique<PrinterJob>();
        qAddPostRoutine([] { current.reset(); });
    }
    return *current;
}

} // namespace vek::common::ui
