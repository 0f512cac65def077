// The desktop side of the wizard's reports; see report_output.h.
#include "client/wizard/ui/report_output.h"

#include "client/wizard/reports/report_renderer.h"
#include "common/print/ui/form_printing.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/image_library.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

namespace vek::wizard::ui {

// Opens a modal file dialog for saving or opening. A save accepts any file name; an open only
// accepts a file that exists. The requested name is only preselected for saves. Cancelling, or
// accepting with no file selected, gives nullopt; otherwise the first selected file becomes the
// path.
std::optional<std::filesystem::path> ChooseLocalFileWithDialog(QWidget& owner,
                                                               const LocalFileRequest& request)
{
    QFileDialog dialog(&owner);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setDirectory(request.folder);
    if (request.save && !request.name.isEmpty())
        dialog.selectFile(request.name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void OutputReportWithDialogs(QWidget& owner, const reports::TWizardReport& report,
                             reports::ReportDevice device)
{
    // The printer uses the report's page layout. It is shared by the preview and the print dialog
    // paths below.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(reports::ReportPageLayout());
    // The report's title names the PDF file the print dialog offers and is the PDF's title.
    printer.setDocName(QString::fromStdString(report.title));
    printer.setCreator(QCoreApplication::applicationName());
    // The logo is loaded once. Each render below reuses it, and the preview can render several
    // times.
    const QImage logo = ReportLogo();
    // Every render goes through PrintPrivately, and the inner lambda reports success when
    // RenderReport returns a value above zero.
    const auto render = [&](QPrinter& p) {
        common::ui::PrintPrivately(
            p, [&](QPrinter& to) { return reports::RenderReport(report, to, logo) > 0; });
    };
    // The Screen device opens the preview and stops there. Any other device goes through the print
    // dialog below.
    if (device == reports::ReportDevice::Screen) {
        QPrintPreviewDialog preview(&printer, &owner);
        // The preview sends paintRequested each time it needs its pages, and each time the report
        // is drawn into the printer it passes.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* p) { render(*p); });
        // The zoom is only set when the preview's inner widget is found. Without it the preview
        // opens at its own zoom.
        if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            view->setZoomFactor(1.0);
        }
        // At 100 % neither fit button is down, as the preview itself has it after a zoom.
        for (QActionGroup* group : preview.findChildren<QActionGroup*>()) {
            const QList<QAction*> actions = group->actions();
            if (std::any_of(actions.begin(), actions.end(), [](const QAction* a) {
                    return a->objectName() == QLatin1String("fitPageAction");
                })) {
                // Exclusivity is turned off first so that no action in the fit group has to stay
                // checked.
                group->setExclusive(false);
                for (QAction* a : actions)
                    a->setChecked(false);
            }
        }
        preview.exec();
        return;
    }
    common::ui::OfferPdfWithoutPrinter(printer);
    QPrintDialog dialog(&printer, &owner);
    // The report is only rendered when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        render(printer);
}

// Returns the application logo picture as an image; it can be a null image when the picture is
// absent.
QImage ReportLogo()
{
    return common::ui::LoadPicture("IDB_32_VEK_APP").toImage();
}

// A null logo gives an empty string. Otherwise the image is written as PNG into an in-memory
// buffer, and those bytes are returned.
std::string ReportLogoPng()
{
    const QImage logo = ReportLogo();
    if (logo.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return png.toStdString();
}

} // namespace vek::wizard::ui
