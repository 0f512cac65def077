// What a property window's Copy Window and Print Window render: the window's title, then its
// sections, each with its rows of a caption and the text shown beside it. One plain-text and one
// HTML layout serve every property window; a window whose layout differs renders the same record
// its own way.
#pragma once

#include <string>
#include <vector>

namespace vek::common::window {

struct ReportRow {
    // The caption shown beside the field, with the blank after its colon ("System: "); empty for
    // a row made of a whole text (a label of the window, a list item).
    std::string label;
    std::string value;
};

struct ReportSection {
    std::string title; // empty: the section has no title line
    std::vector<ReportRow> rows;
};

struct PropertyReport {
    std::string title;
    std::vector<ReportSection> sections;
};

// The widths of the HTML label and value cells ("20%", "79%").
struct HtmlReportWidths {
    std::string label = "20%";
    std::string value = "79%";
};

// What ends every line of a rendering.
inline constexpr const char* kReportLineEnd = "\r\n";

// Appends `text` as one line of a rendering: `indent` tabs before it, CR LF after it. For the
// windows whose report has a layout of its own.
void AppendReportLine(std::string& out, int indent, const std::string& text);

// The plain text, every line ended by CR LF: the title and an empty line; per titled section a
// tab, its title and an empty line; per row two tabs (one where no section has a title), the
// label and the value; an empty line between the last row of a section and the next title.
std::string ReportAsText(const PropertyReport& report);

// The HTML fragment (no html, head or body: the clipboard writer adds them): the title as a
// heading, one outer table with a centred bold title row per titled section and an inner table
// of right-aligned label cells and value cells. Every inserted text is escaped; lines end with
// CR LF and are indented with tabs.
std::string ReportAsHtml(const PropertyReport& report, const HtmlReportWidths& widths = {});

} // namespace vek::common::window
