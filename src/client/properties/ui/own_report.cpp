// The property windows' report commands with a layout of their own.
#include "client/properties/ui/own_report.h"

#include "common/bridge/qt_text.h"
#include "common/text/ui/html_clipboard.h"

#include <exception>

namespace vek::properties::ui {

void SetOwnReport(common::ui::TVekPropertyWindow& window, OwnReport report)
{
    window.OnFormCopy = [report](QWidget&) {
        common::ui::CopyTextAndHtmlToClipboard(common::ToQString(report.text()), report.title(),
                                               report.html());
    };
    window.OnFormPrint = [report, &window](QWidget&) {
        try {
            common::ui::PrintPlainTextWindow(report.title(), common::ToQString(report.text()),
                                             &window, window.Messages(), window.printSteps);
        } catch (const std::exception& e) {
            // What the print frame lets out is the user's to see, not the event loop's.
            common::ShowMessage(window.Messages(), common::MessageIcon::Error, e.what());
        }
    };
    window.UpdateSysMenu();
}

} // namespace vek::properties::ui
