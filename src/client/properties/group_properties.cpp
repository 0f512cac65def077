// Host message 55 and the group property window's values.
#include "client/properties/group_properties.h"

#include "client/nsk/nsk_codec.h"
#include "common/text/html_format.h"
#include "common/window/property_report.h"

#include <cstdio>
#include <vector>

namespace vek::properties {

TGroupProperties GroupPropertiesFromReply(std::span<const std::uint8_t> reply)
{
    TGroupProperties group;
    // The number and the flags are read from fixed offsets of the reply. The auto-delete choice
    // comes from a single bit of the flags word.
    group.Number = static_cast<std::int32_t>(nsk::ReplyBe32(reply, kGroupNumberAt));
    group.Name = nsk::FixedText(reply, kGroupReplyNameAt, kGroupNameFieldSize, false);
    group.Description = nsk::FixedText(reply, kGroupDescriptionAt, kGroupDescriptionSize, true);
    group.AutoDelete = (nsk::ReplyBe16(reply, kGroupFlagsAt) & kGroupAutoDelete) != 0;
    return group;
}

std::optional<TGroupProperties> ReadGroupProperties(nsk::NskEngine& engine, std::string_view system,
                                                    std::string_view groupName)
{
    // One buffer holds the request and then the reply. It is sized for the reply, and the group
    // name is written into its fixed-size name field first.
    std::vector<std::uint8_t> buffer(kGroupReplySize, 0);
    nsk::PutFixedText(buffer, kGroupNameAt, kGroupNameFieldSize, groupName);
    const nsk::NskReply reply = nsk::Request(engine, buffer, kMsgGroupProperties, system, true,
                                             kGroupReplySize, kGroupRequestSize, kGroupReplySize);
    // A failed request yields no properties at all rather than a group with empty fields.
    if (!reply.ok)
        return std::nullopt;
    // Only the bytes the host actually returned are handed to the parser.
    return GroupPropertiesFromReply(std::span(buffer).first(reply.received));
}

std::string GroupCaption(std::string_view groupName)
{
    // The name is cut to the name field's size, so "ADMIN" gives "ADMIN Group Properties".
    return std::string(groupName.substr(0, kGroupNameFieldSize)) + " Group Properties";
}

std::string GroupIdText(std::int32_t number)
{
    char text[16];
    // Numbers below 256 show three digits and larger ones five: 8 gives "008" and 300 gives
    // "00300".
    std::snprintf(text, sizeof text, number < 256 ? "%.3d" : "%.5d", number);
    return text;
}

TGroupPropertyView GroupPropertyView(std::string_view groupName, const TGroupProperties& group)
{
    return {GroupCaption(groupName), group.Name, GroupIdText(group.Number), group.Description,
            group.AutoDelete ? "Yes" : "No"};
}

std::vector<std::string> MemoLines(std::string_view text)
{
    std::vector<std::string> lines;
    // Splitting on '\n' and dropping one trailing '\r' per line turns "a\r\n\nb\n" into "a", "",
    // "b". Blank lines inside the text survive, but a final line end adds no empty line, and empty
    // text gives no lines.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

namespace {

using common::window::AppendReportLine;
using common::window::kReportLineEnd;

} // namespace

std::string GroupReportAsText(const TGroupPropertyView& view)
{
    std::string out = view.Caption + kReportLineEnd + kReportLineEnd;
    out += std::string("\tGeneral") + kReportLineEnd + kReportLineEnd;
    AppendReportLine(out, 2, "Group: " + view.Group);
    AppendReportLine(out, 2, "ID: " + view.Id);
    // The description's label stands on its own line, and its memo lines follow between two extra
    // line ends.
    AppendReportLine(out, 2, "Description: ");
    out += kReportLineEnd;
    for (const std::string& line : MemoLines(view.Description))
        AppendReportLine(out, 2, line);
    out += kReportLineEnd;
    AppendReportLine(out, 2, "Auto-Delete: " + view.AutoDelete);
    return out;
}

std::string GroupReportAsHtml(const TGroupPropertyView& view)
{
    using common::HtmlEscape;
    std::string description;
    // Each memo line is escaped on its own before joining, so the "<br>" separators stay markup
    // while the text of the lines cannot add any.
    for (const std::string& line : MemoLines(view.Description))
        description += (description.empty() ? "" : "<br>") + HtmlEscape(line);
    // The labels are constant text and go out unescaped; the description was already escaped line
    // by line.
    const std::pair<std::string, std::string> rows[] = {
        {"Group: ", HtmlEscape(view.Group)},
        {"ID: ", HtmlEscape(view.Id)},
        {"Description: ", description},
        {"Auto-Delete: ", HtmlEscape(view.AutoDelete)}};
    std::string out;
    AppendReportLine(out, 0, "<h3>" + HtmlEscape(view.Caption) + "</h3>");
    AppendReportLine(out, 0, "<table border=\"1\" width=\"100%\">");
    AppendReportLine(out, 1, "<tr>");
    AppendReportLine(out, 2, "<th width=\"100%\">General</th>");
    AppendReportLine(out, 1, "</tr>");
    AppendReportLine(out, 1, "<tr>");
    AppendReportLine(out, 2, "<td width=\"100%\">");
    // An inner borderless table sits in the single General cell, with labels right-aligned beside
    // their values.
    AppendReportLine(out, 3,
                     "<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">");
    for (const auto& [label, value] : rows) {
        AppendReportLine(out, 4, "<tr>");
        AppendReportLine(out, 5, "<td align=\"right\">" + label + "</td>");
        AppendReportLine(out, 5, "<td>" + value + "</td>");
        AppendReportLine(out, 4, "</tr>");
    }
    AppendReportLine(out, 3, "</table>");
    AppendReportLine(out, 2, "</td>");
    AppendReportLine(out, 1, "</tr>");
    AppendReportLine(out, 0, "</table>");
    return out;
}

} // namespace vek::properties
