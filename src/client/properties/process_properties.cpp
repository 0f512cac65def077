// The process property window's values.
#include "client/properties/process_properties.h"

#include "client/nsk/nsk_query.h"
#include "client/nsk/users/id_resolver.h"
#include "client/nsk/users/user_tree.h"
#include "common/nsk/nsk_names.h"
#include "common/text/html_format.h"
#include "common/window/property_report.h"
#include "platform/text/text.h"

#include <cstdio>

namespace vek::properties {

namespace {

// Formats into a 128-byte buffer, so output longer than 127 characters is cut there.
template <class... Args>
std::string Format(const char* pattern, Args... args)
{
    char text[128];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// One flag per item, in the array's order, set when the item's bit is in `bits`; for example, a
// wait state of 0x84 checks PON (0x80) and LDONE (0x04).
template <std::size_t N>
TProcessCheckList CheckList(std::string caption, const std::array<TProcessCheckItem, N>& items,
                            std::uint16_t bits)
{
    TProcessCheckList list{std::move(caption), {}};
    for (const TProcessCheckItem& item : items)
        list.checked.push_back((bits & item.bit) != 0);
    return list;
}

using common::window::AppendReportLine;
using common::window::kReportLineEnd;

// The three check lists with their items, in the order the Advanced page shows them.
struct CheckListOfView {
    // A reference into the view that CheckLists was given, so these entries must not outlive that
    // view.
    const TProcessCheckList& list;
    std::vector<const char*> items;
};

template <std::size_t N>
std::vector<const char*> Texts(const std::array<TProcessCheckItem, N>& items)
{
    std::vector<const char*> texts;
    texts.reserve(N);
    for (const TProcessCheckItem& item : items)
        texts.push_back(item.text);
    return texts;
}

// The order here is the order both reports print the lists: wait state, process state, then PFR.
std::vector<CheckListOfView> CheckLists(const TProcessPropertyView& view)
{
    return {{view.WaitState, Texts(kWaitStateItems)},
            {view.ProcessState, Texts(kProcessStateItems)},
            {view.Pfr, Texts(kPfrItems)}};
}

// Walks texts and flags together, stopping at the shorter of the two, and keeps the texts whose
// flags are set.
std::vector<std::string> CheckedItems(const CheckListOfView& group)
{
    std::vector<std::string> checked;
    for (std::size_t i = 0; i < group.items.size() && i < group.list.checked.size(); ++i)
        if (group.list.checked[i])
            checked.emplace_back(group.items[i]);
    return checked;
}

// The text and HTML reports both print these label and value pairs in this order.
std::vector<std::pair<std::string, std::string>> ProcessRows(const TProcessPropertyView& view)
{
    return {{"Identify: ", view.Identity},
            {"Priority: ", view.Priority},
            {"User ID: ", view.UserId},
            {"Myterm: ", view.Myterm},
            {"Program File: ", view.ProgramFile},
            {"Swap File: ", view.SwapFile},
            {"Time: ", view.Time},
            {"Creation Time: ", view.CreationTime}};
}

} // namespace

std::string ProcessStateText(std::uint16_t code)
{
    // Indexed by the state code; entry 4 has no name and is a single blank.
    static constexpr const char* kTexts[] = {
        ": UNALLOCATED ",
        ": STARTING ",
        ": RUNNABLE ",
        ": SUSPENDED ",
        " ",
        ": DEBUG BREAKPOINT ",
        ": DEBUG TRAP ",
        ": DEBUG REQUEST ",
        ": INSPECT MEMORY-ACCESS BREAKPOINT ",
        ": INSPECT BREAKPOINT ",
        ": INSPECT TRAP ",
        ": INSPECT REQUEST ",
        ": SAVEABEND ",
        ": TERMINATING ",
    };
    // Codes of 14 and above, up to 31 after the mask, also give a single blank.
    return code < std::size(kTexts) ? kTexts[code] : " ";
}

std::string WaitStateCaption(std::uint8_t waitState)
{
    // %% prints a literal % and %#o prints octal with a leading 0, so a wait state of 8 gives "
    // Wait State [%WT 010] ".
    return Format(" Wait State [%%WT %#o] ", static_cast<unsigned>(waitState));
}

std::string ProcessStateCaption(std::uint16_t stateWord)
{
    // Only the low five bits name the state; for example, 0x0042 gives code 2, " Process State:
    // RUNNABLE ", while its 0x40 bit checks LOGGED ON in the list.
    return " Process State" + ProcessStateText(stateWord & kProcessStateCodeMask);
}

std::string ProcessTimeText(std::int64_t microseconds)
{
    // Microseconds are truncated to whole milliseconds. For example, 3,723,456,789 µs is 3,723,456
    // ms, which gives "1:02:03.456"; the hours are not bounded.
    const std::int64_t ms = microseconds / 1000;
    return Format("%lld:%.2lld:%.2lld.%.3lld", static_cast<long long>(ms / 3'600'000),
                  static_cast<long long>(ms / 60'000 % 60), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000));
}

std::string ProcessFullName(std::string_view system, std::string_view process)
{
    // A name that carries its own system part is returned as given, untrimmed; any other name is
    // trimmed and gets `system` in front.
    if (!common::ExtractSystemName(process).empty())
        return std::string(process);
    const std::string trimmed = platform::Trim(process);
    return system.empty() ? trimmed : std::string(system) + "." + trimmed;
}

std::string ProcessOwnerText(std::uint16_t accessId)
{
    // The high byte is the group and the low byte the user, so 0x0102 gives "001,002".
    return Format("%.3d,%.3d", accessId >> 8, accessId & 0xFF);
}

TProcessPropertyView ProcessPropertyView(std::string_view fullName, const TProcessInfo& info,
                                         std::string_view ownerName)
{
    TProcessPropertyView view;
    const std::string name(fullName);
    view.Caption = name + " Properties";
    view.Identity = Format("%s  (%d,%d)", name.c_str(), info.Cpu, info.Pin);
    view.Priority = std::to_string(info.Priority);
    view.UserId = ProcessOwnerText(info.AccessId);
    if (!ownerName.empty())
        view.UserId += "  (" + std::string(ownerName) + ")";
    view.Myterm = info.Myterm;
    view.ProgramFile = info.ProgramFile;
    view.SwapFile = info.SwapFile;
    view.Time = ProcessTimeText(info.ProcessTime);
    view.CreationTime = nsk::FormatJulianTimestamp("mmmm d, yyyy  hh:nn:ss.zzz", info.CreationTime);
    view.WaitState = CheckList(WaitStateCaption(info.WaitState), kWaitStateItems, info.WaitState);
    view.ProcessState = CheckList(ProcessStateCaption(info.State), kProcessStateItems, info.State);
    // PFR reads the same state word as the process state list; its items test the word's top three
    // bits.
    view.Pfr = CheckList(kPfrCaption, kPfrItems, info.State);
    // The OSS fields are filled only for a nonzero flag; otherwise they stay empty.
    view.OssVisible = info.OssFlag != 0;
    if (view.OssVisible) {
        view.OssPid = std::to_string(info.OssPid);
        view.OssProgram = info.OssProgram;
    }
    return view;
}

std::string LookUpProcessOwner(nsk::NskEngine& engine, std::string_view system,
                               std::uint16_t accessId)
{
    // The identifier check resolves only a name with a system part.
    const std::string node = system.empty() ? nsk::HomeNodeName(engine) : std::string(system);
    nsk::EngineIdHost host(engine);
    nsk::TResolvedId resolved;
    // The spec is "node." plus the "ggg,uuu" owner text. When it does not resolve, the empty
    // result leaves the view with the numbers alone.
    if (!nsk::ResolveIdSpec(node + "." + ProcessOwnerText(accessId), nsk::kIdMustExist, resolved,
                            host, engine.Busy()))
        return {};
    return resolved.name;
}

std::optional<TProcessPropertyView> LoadProcessPropertyView(nsk::NskEngine& engine,
                                                            std::string_view system,
                                                            std::string_view process, bool* cut)
{
    const std::string fullName = ProcessFullName(system, process);
    TProcessInfo info;
    // On failure `cut` has already been set by ReadProcessInfo.
    if (!ReadProcessInfo(engine, fullName, info, cut))
        return std::nullopt;
    // The owner is looked up on the system in the full name, which can differ from `system` when
    // the process name carries its own.
    const std::string owner =
        LookUpProcessOwner(engine, common::ExtractSystemName(fullName), info.AccessId);
    return ProcessPropertyView(fullName, info, owner);
}

std::string ProcessReportAsText(const TProcessPropertyView& view)
{
    // Section titles take one tab and rows take indent 2, each line ended by kReportLineEnd.
    std::string out = view.Caption + kReportLineEnd + kReportLineEnd;
    out += std::string("\tProcess") + kReportLineEnd + kReportLineEnd;
    for (const auto& [label, value] : ProcessRows(view))
        AppendReportLine(out, 2, label + value);
    out += kReportLineEnd;
    out += std::string("\tAdvanced") + kReportLineEnd + kReportLineEnd;
    for (const CheckListOfView& group : CheckLists(view)) {
        // Trimming drops the blanks the captions carry on both ends.
        AppendReportLine(out, 2, platform::Trim(group.list.caption));
        out += kReportLineEnd;
        for (const std::string& item : CheckedItems(group))
            AppendReportLine(out, 2, " - " + item);
        // A blank line follows each list, even one with nothing checked.
        out += kReportLineEnd;
    }
    if (view.OssVisible) {
        out += kReportLineEnd;
        out += std::string("\tOSS") + kReportLineEnd + kReportLineEnd;
        AppendReportLine(out, 2, "PID: " + view.OssPid);
        AppendReportLine(out, 2, "Program: " + view.OssProgram);
    }
    return out;
}

std::string ProcessReportAsHtml(const TProcessPropertyView& view)
{
    using common::HtmlEscape;
    std::string out;
    // Opens a title row, then a row holding a cell with an inner table. Each call needs a matching
    // sectionEnd, which closes them in reverse order.
    const auto section = [&out](const char* title) {
        AppendReportLine(out, 1, "<tr>");
        AppendReportLine(out, 2,
                         std::string("<td width=\"100%\"><p align=\"center\"><b>") + title +
                             "</b></p></td>");
        AppendReportLine(out, 1, "</tr>");
        AppendReportLine(out, 1, "<tr>");
        AppendReportLine(out, 2, "<td width=\"100%\">");
        AppendReportLine(out, 3, "<table border=\"0\" width=\"100%\">");
    };
    const auto sectionEnd = [&out] {
        AppendReportLine(out, 3, "</table>");
        AppendReportLine(out, 2, "</td>");
        AppendReportLine(out, 1, "</tr>");
    };
    const auto row = [&out](const std::string& labelCell, const std::string& valueCell) {
        AppendReportLine(out, 4, "<tr>");
        AppendReportLine(out, 5, labelCell);
        AppendReportLine(out, 5, valueCell);
        AppendReportLine(out, 4, "</tr>");
    };
    // Every caption, label and value is escaped before it goes into the markup.
    AppendReportLine(out, 0, "<h3>" + HtmlEscape(view.Caption) + "</h3>");
    AppendReportLine(out, 0, "<table border=\"1\" width=\"100%\">");
    section("Process");
    for (const auto& [label, value] : ProcessRows(view))
        row("<td align=\"right\" width=\"130\">" + HtmlEscape(label) + "</td>",
            "<td>" + HtmlEscape(value) + "</td>");
    sectionEnd();
    section("Advanced");
    for (const CheckListOfView& group : CheckLists(view)) {
        // Each check list fills one row: its trimmed caption, then a bullet list of its checked
        // items, which may be empty.
        AppendReportLine(out, 4, "<tr>");
        AppendReportLine(out, 5,
                         "<td width=\"100%\">" + HtmlEscape(platform::Trim(group.list.caption)));
        AppendReportLine(out, 6, "<ul>");
        for (const std::string& item : CheckedItems(group))
            AppendReportLine(out, 7, "<li>" + HtmlEscape(item) + "</li>");
        AppendReportLine(out, 6, "</ul>");
        AppendReportLine(out, 5, "</td>");
        AppendReportLine(out, 4, "</tr>");
    }
    sectionEnd();
    if (view.OssVisible) {
        section("OSS");
        row("<td align=\"right\" width=\"50%\">PID: </td>",
            "<td width=\"50%\">" + HtmlEscape(view.OssPid) + "</td>");
        row("<td align=\"right\" width=\"50%\">Program: </td>",
            "<td width=\"50%\">" + HtmlEscape(view.OssProgram) + "</td>");
        sectionEnd();
    }
    AppendReportLine(out, 0, "</table>");
    return out;
}

} // namespace vek::properties
