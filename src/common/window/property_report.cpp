/*
 * Renders a PropertyReport either as plain text with CR LF line ends or as an HTML table fragment.
 * ReportAsText walks the sections in order. It picks the row indent once, from whether any section
 * has a title. It puts a blank line before a section title only once some row has been written.
 * ReportAsHtml writes every line through AppendReportLine, with a tab count that follows the table
 * nesting, and escapes each inserted text.
 */
#include "common/window/property_report.h"

#include "common/text/html_format.h"

#include <algorithm>

namespace vek::common::window {
namespace {

bool AnySectionTitled(const PropertyReport& report)
{
    return std::any_of(report.sections.begin(), report.sections.end(),
                       [](const ReportSection& s) { return !s.title.empty(); });
}

void Line(std::string& out, int indent, const std::string& text)
{
    AppendReportLine(out, indent, text);
}

} // namespace

void AppendReportLine(std::string& out, int indent, const std::string& text)
{
    out.append(static_cast<std::size_t>(indent), '\t');
    out += text;
    out += kReportLineEnd;
}

std::string ReportAsText(const PropertyReport& report)
{
    // Decided once for the whole report so all rows line up: if even one section has a title, the
    // rows of untitled sections get two tabs as well.
    const std::string rowIndent = AnySectionTitled(report) ? "\t\t" : "\t";
    std::string out = report.title + kReportLineEnd + kReportLineEnd;
    bool rowsBefore = false;
    for (const ReportSection& section : report.sections) {
        if (!section.title.empty()) {
            // Only rows already written trigger the blank line. Example: sections A (2 rows), B
            // (titled, 0 rows), C (titled) get a blank line before B's title and before C's,
            // because rowsBefore stays true. A first titled section gets none.
            if (rowsBefore)
                out += kReportLineEnd;
            out += "\t" + section.title + kReportLineEnd + kReportLineEnd;
        }
        for (const ReportRow& row : section.rows) {
            out += rowIndent + row.label + row.value + kReportLineEnd;
            rowsBefore = true;
        }
    }
    return out;
}

std::string ReportAsHtml(const PropertyReport& report, const HtmlReportWidths& widths)
{
    std::string out;
    Line(out, 0, "<h3>" + HtmlEscape(report.title) + "</h3>");
    Line(out, 0, "<table border=\"1\" width=\"100%\">");
    for (const ReportSection& section : report.sections) {
        if (!section.title.empty()) {
            Line(out, 1, "<tr>");
            Line(out, 2,
                 "<td width=\"100%\"><p align=\"center\"><b>" + HtmlEscape(section.title) +
                     "</b></p></td>");
            Line(out, 1, "</tr>");
        }
        // Each section gets its own outer row and inner table, titled or not, so a section with no
        // rows still yields an empty inner table.
        Line(out, 1, "<tr>");
        Line(out, 2, "<td width=\"100%\">");
        Line(out, 3, "<table border=\"0\" width=\"100%\">");
        for (const ReportRow& row : section.rows) {
            Line(out, 4, "<tr>");
            // A row without a label spans both columns, so a whole text is not squeezed into the
            // value column.
            if (row.label.empty()) {
                Line(out, 5, "<td colspan=\"2\">" + HtmlEscape(row.value) + "</td>");
            } else {
                // The width strings are escaped as well, since they land inside an attribute
                // value.
                Line(out, 5,
                     "<td align=\"right\" width=\"" + HtmlEscape(widths.label) + "\">" +
                         HtmlEscape(row.label) + "</td>");
                Line(out, 5,
                     "<td width=\"" + HtmlEscape(widths.value) + "\">" + HtmlEscape(row.value) +
                         "</td>");
            }
            Line(out, 4, "</tr>");
        }
        Line(out, 3, "</table>");
        Line(out, 2, "</td>");
        Line(out, 1, "</tr>");
    }
    Line(out, 0, "</table>");
    return out;
}

} // namespace vek::common::window
