// The desktop side of the wizard's reports; see report_output.h.
#include "client/wizard/ui/report_output.h"

#include "client/wizard/reports/report_renderer.h"
#include "common/ui/image_library.h"
#include "common/ui/printer_job.h"

#include <QBuffer>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace vek::wizard::ui {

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
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(reports::ReportPageLayout());
    const QImage logo = ReportLogo();
    const auto render = [&](QPrinter& p) {
        common::ui::PrintPrivately(
            p, [&](QPrinter& to) { return reports::RenderReport(report, to, logo) > 0; });
    };
    if (device == reports::ReportDevice::Screen) {
        QPrintPreviewDialog preview(&printer, &owner);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&](QPrinter* p) { render(*p); });
        if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
            view->setZoomMode(QPrintPreviewWidget::CustomZoom);
            view->setZoomFactor(1.0);
        }
        preview.exec();
        return;
    }
    QPrintDialog dialog(&printer, &owner);
    if (dialog.exec() == QDialog::Accepted)
        render(printer);
}

QImage ReportLogo()
{
    return common::ui::LoadPicture("IDB_32_VEK_APP").toImage();
}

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
