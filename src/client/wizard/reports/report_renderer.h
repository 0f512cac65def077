// Draws a wizard report on pages (a printer, a PDF writer, the print preview): Letter paper with
// 12.7 mm margins; every page has the header (the header text, date and time, title, logo); the
// results report repeats its column titles on each page and ends each with "Page N of M", for
// which the pages are laid out first and drawn after.
#pragma once

#include "client/wizard/reports/wizard_reports.h"

#include <QImage>
#include <QPageLayout>

class QPagedPaintDevice;

namespace vek::wizard::reports {

// Letter, portrait, 12.7 mm margins.
QPageLayout ReportPageLayout();

// Sets the device's page layout and draws the report; the number of pages drawn (0 when the
// device could not be painted on).
int RenderReport(const TWizardReport& report, QPagedPaintDevice& device, const QImage& logo);

// "Page N of M".
QString PageDescription(int page, int pages);

} // namespace vek::wizard::reports
