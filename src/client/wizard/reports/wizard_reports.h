// The reports of the wizard's pages, as data the renderer draws and the HTML writer writes: the
// confirmation (the summary), the results of the verify or progress page, and the notice. Which
// page has which report, and what a report may show of the new password.
#pragma once

#include "client/wizard/wizard_flow.h"
#include "client/wizard/wizard_loops.h"
#include "client/wizard/wizard_summary.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek::wizard::reports {

// The reports' header: this text, then the program's display version ("2.30").
inline constexpr std::string_view kReportHeaderText = "VEK Korvane Version ";
inline constexpr std::string_view kMaskedPassword = "********";

enum class ReportKind {
    pprptConfirm, // the confirm page's summary
    pprptResults, // the rows of the verify or progress list
    pprptEmail,   // the result page's notice
};

// Where OutputActivePage sends a report.
enum class ReportDevice {
    Screen,   // File > Print Preview
    Printer,  // File > Print, the summary's Print
    HTMLFile, // File > Save
};

// A row of the results pipeline ppjitResults.
struct TReportRow {
    std::string system;  // the row's caption
    std::string status;  // its first sub-item
    std::string message; // its second sub-item
};

struct TWizardReport {
    ReportKind kind = ReportKind::pprptConfirm;
    std::string header;
    std::string dateTime;
    std::string title;
    // pprptConfirm: the summary, its secret runs already replaced.
    std::vector<SummaryRun> body;
    // pprptResults.
    std::string forUser; // pplblForUser
    std::string byUser;  // pplblByUser
    std::vector<TReportRow> rows;
    // pprptEmail: caption and value of each line, the text last.
    std::vector<std::pair<std::string, std::string>> fields;
};

// "%s [%.3d,%.3d]".
std::string NameWithId(std::string_view name, unsigned group, unsigned user);

// The values OutputActivePage takes from the window.
struct ReportSources {
    WizardPage page = WizardPage::Welcome;
    std::string version; // the program's display version, in the header
    std::string dateTime;
    const std::vector<SummaryRun>* summary = nullptr;
    const std::vector<ResultRow>* verifyRows = nullptr;
    const std::vector<ResultRow>* progressRows = nullptr;
    // The logon user (of the logon reply) and the target (of the record).
    std::string logonName;
    std::uint8_t logonGroup = 0, logonUser = 0;
    std::string targetName;
    std::uint8_t targetGroup = 0, targetUser = 0;
    // The result page.
    std::string subject;          // txtNotifySubject
    std::string userCaption;      // lblNskUser
    std::string password;         // txtNotifyPwd
    bool includePassword = false; // chkNotifyIncPwd
    std::string text;             // memNotifyText
};

// The report of the page for the device; nothing for a page without one. The generated password
// of the summary is always masked; the notice's password is shown only when it is included in
// the notice, and never in a file.
std::optional<TWizardReport> ReportForPage(const ReportSources& sources, ReportDevice device);

// The report as one HTML file: every value escaped, the logo (PNG bytes; none when empty)
// embedded as a data URI.
std::string ReportHtml(const TWizardReport& report, std::string_view logoPng);

} // namespace vek::wizard::reports
