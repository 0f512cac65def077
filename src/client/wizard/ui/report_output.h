// The desktop side of the wizard's reports and files: the local file dialog, the print preview
// (at 100 %) and the printer, and the logo every report carries.
#pragma once

#include "client/wizard/ui/korvane_main.h"

#include <QImage>
#include <string>

namespace vek::wizard::ui {

// A QFileDialog for the request; nothing when cancelled. A save asks before overwriting.
std::optional<std::filesystem::path> ChooseLocalFileWithDialog(QWidget& owner,
                                                               const LocalFileRequest& request);

// Screen: the print preview window at 100 %; Printer: the print dialog, then the printer.
void OutputReportWithDialogs(QWidget& owner, const reports::TWizardReport& report,
                             reports::ReportDevice device);

// The reports' logo, as a picture and as PNG bytes (empty without the picture bundle).
QImage ReportLogo();
std::string ReportLogoPng();

} // namespace vek::wizard::ui
