// The wizard's page reports as data and as HTML; see wizard_reports.h.
#include "client/wizard/reports/wizard_reports.h"

#include "common/text/html_format.h"

#include <QByteArray>
#include <cstdio>

namespace vek::wizard::reports {

namespace {

constexpr const char* kConfirmTitle = "Password Change Confirmation";
constexpr const char* kEmailTitle = "Email Password Change Notification";

// A null pointer gives no rows, so a report can be made before the list exists.
std::vector<TReportRow> RowsOf(const std::vector<ResultRow>* rows)
{
    std::vector<TReportRow> out;
    if (rows) {
        out.reserve(rows->size());
        for (const ResultRow& r : *rows)
            out.push_back({r.system, r.StatusText(), r.description});
    }
    return out;
}

// Escaped, with line ends as breaks and tabs as four blanks.
std::string HtmlText(std::string_view text)
{
    std::string out;
    const std::string escaped = common::HtmlEscape(text);
    // The scan runs over the already escaped text, so the markup it adds is not escaped a second
    // time.
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // The CR of a CR LF pair is skipped and its LF makes the break, so "a\r\nb" gives
        // "a<br>\nb" with one break. A lone CR or a lone LF also gives one break each.
        if (c == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n')
            continue;
        if (c == '\r' || c == '\n')
            out += "<br>\n";
        else if (c == '\t')
            out += "&nbsp;&nbsp;&nbsp;&nbsp;";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string NameWithId(std::string_view name, unsigned group, unsigned user)
{
    char id[24];
    // %.3u pads each number to at least three digits: group 5 and user 12 give " [005,012]".
    std::snprintf(id, sizeof id, " [%.3u,%.3u]", group, user);
    return std::string(name) + id;
}

std::optional<TWizardReport> ReportForPage(const ReportSources& s, ReportDevice device)
{
    TWizardReport report;
    // With version "2.30", the header is the header text followed by "2.30".
    report.header = std::string(kReportHeaderText) + s.version;
    report.dateTime = s.dateTime;
    switch (s.page) {
    case WizardPage::Confirm: {
        report.kind = ReportKind::pprptConfirm;
        report.title = kConfirmTitle;
        if (s.summary)
            for (SummaryRun run : *s.summary) {
                // A secret run's text is replaced by the mask and its secret flag is cleared, so
                // the report holds no copy of the generated password.
                if (run.secret) {
                    run.text = kMaskedPassword;
                    run.secret = false;
                }
                report.body.push_back(std::move(run));
            }
        return report;
    }
    case WizardPage::Verify:
    case WizardPage::Progress: {
        // Both pages share one report layout; only the row list differs.
        const bool verify = s.page == WizardPage::Verify;
        report.kind = ReportKind::pprptResults;
        report.title = PageInfo(s.page).title;
        report.forUser =
            "Change requested for: " + NameWithId(s.targetName, s.targetGroup, s.targetUser);
        report.byUser = "While logged on as: " + NameWithId(s.logonName, s.logonGroup, s.logonUser);
        // A null row list gives a table with only its headings.
        report.rows = RowsOf(verify ? s.verifyRows : s.progressRows);
        return report;
    }
    case WizardPage::Result: {
        report.kind = ReportKind::pprptEmail;
        report.title = kEmailTitle;
        // The notice's password is shown only when it is included in the notice and the output is
        // not a file. A preview or printout can show it, but a saved file never does.
        const bool showPassword = s.includePassword && device != ReportDevice::HTMLFile;
        // The text field stays last, as TWizardReport describes.
        report.fields = {
            {"Subject:", s.subject},
            {s.userCaption, s.targetName},
            {"New Password:", showPassword ? s.password : std::string(kMaskedPassword)},
            {"Text:", s.text}};
        return report;
    }
    // Pages without a report, such as the welcome page, give nothing, and the caller then outputs
    // nothing.
    default:
        return std::nullopt;
    }
}

std::string ReportHtml(const TWizardReport& report, std::string_view logoPng)
{
    // The document stands alone: the style sheet is inline and the logo is embedded, so the file
    // needs nothing saved beside it.
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       common::HtmlEscape(report.title) +
                       "</title>\n<style>\nbody { font-family: sans-serif; font-size: 10pt; }\n"
                       ".logo { float: right; }\nh1 { font-size: 14pt; }\n"
                       "table.rows { border-collapse: collapse; width: 100%; }\n"
                       "table.rows th { text-align: left; border-bottom: 1px solid black; }\n"
                       "table.rows td { vertical-align: top; }\n"
                       "th.field { text-align: left; vertical-align: top; padding-right: 1em; }\n"
                       "</style>\n</head>\n<body>\n<div class=\"header\">\n";
    if (!logoPng.empty()) {
        const QByteArray png(logoPng.data(), static_cast<qsizetype>(logoPng.size()));
        // The PNG bytes are base64 encoded into the data URI.
        html += "<img class=\"logo\" alt=\"\" src=\"data:image/png;base64," +
                png.toBase64().toStdString() + "\">\n";
    }
    // Header, date and title are escaped as single lines, without the line breaks HtmlText would
    // add.
    html += "<div>" + common::HtmlEscape(report.header) + "</div>\n<div>" +
            common::HtmlEscape(report.dateTime) + "</div>\n<h1>" +
            common::HtmlEscape(report.title) + "</h1>\n</div>\n";
    switch (report.kind) {
    case ReportKind::pprptConfirm:
        html += "<p>";
        for (const SummaryRun& run : report.body)
            html += run.bold ? "<b>" + HtmlText(run.text) + "</b>" : HtmlText(run.text);
        html += "</p>\n";
        break;
    case ReportKind::pprptResults:
        html += "<p>" + common::HtmlEscape(report.forUser) + "<br>\n" +
                common::HtmlEscape(report.byUser) + "</p>\n";
        html += "<table class=\"rows\">\n<tr><th>System</th><th>Status</th><th>Message</th></tr>\n";
        for (const TReportRow& row : report.rows)
            html += "<tr><td>" + common::HtmlEscape(row.system) + "</td><td>" +
                    common::HtmlEscape(row.status) + "</td><td>" + HtmlText(row.message) +
                    "</td></tr>\n";
        html += "</table>\n";
        break;
    case ReportKind::pprptEmail:
        html += "<table>\n";
        for (const auto& [caption, value] : report.fields)
            html += "<tr><th class=\"field\">" + common::HtmlEscape(caption) + "</th><td>" +
                    HtmlText(value) + "</td></tr>\n";
        html += "</table>\n";
        break;
    }
    html += "</body>\n</html>\n";
    return html;
}

} // namespace vek::wizard::reports
