// The session status window's values, buttons and renderings.
#include "client/properties/session_status.h"

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "common/nsk/nsk_names.h"
#include "common/text/html_format.h"

namespace vek::properties {

namespace {

// Passes the array's full width N, so the text is read only within the array, even when a name
// fills it.
template <std::size_t N>
std::string Field(const char (&text)[N])
{
    return nsk::FixedText(std::span(reinterpret_cast<const std::uint8_t*>(text), N), 0, N, true);
}

} // namespace

TSessionStatusView SessionStatusView(const nsk::TNskNodeInfo& info)
{
    // The values follow the order of TSessionStatusView's members: system name, logon name, then
    // server process, program and version.
    return {Field(info.SystemName), Field(info.LogonName), Field(info.ServerProcess),
            Field(info.ServerProgram), Field(info.ServerVersion)};
}

TSessionStatusView ReadSessionStatus(nsk::NskEngine& engine, std::string_view node)
{
    nsk::TNskNodeInfo info;
    // The view is built from `info` whatever this call returns.
    nsk::NskNodeInfo(engine, node, info);
    return SessionStatusView(info);
}

TServerProcessTarget ServerProcessTarget(const TSessionStatusView& view)
{
    // A server process name with its own system part keeps that system; otherwise the session's
    // system name is used.
    std::string system = common::ExtractSystemName(view.ServerProcess);
    if (system.empty())
        system = view.SystemName;
    return {system, view.ServerProcess};
}

bool CanShowSessionSystemProperties()
{
    // Only tells whether the system property window is available.
    return nsk::HasNskPropertyWindow(nsk::kSystemPropertyWindow);
}

void ShowSessionSystemProperties(nsk::NskEngine& engine, std::string_view systemName)
{
    // The system node of the tree asks and opens the window the same way.
    nsk::TVekNskSystem system(&engine);
    // Caption and full name are both the bare system name.
    system.Caption = std::string(systemName);
    system.FullName = std::string(systemName);
    system.ShowProperties();
}

std::string SessionStatusAsText(const TSessionStatusView& view)
{
    // Lines end with CR LF; the server's details sit one tab deeper than the session's.
    const std::string end = "\r\n";
    std::string text = std::string(kSessionStatusTitle) + end + end;
    text += "\tSystem Name: " + view.SystemName + end + end;
    text += "\tLogon Name: " + view.LogonName + end + end;
    text += "\tServer: " + end + end;
    text += "\t\tProcess: " + view.ServerProcess + end;
    text += "\t\tProgram: " + view.ServerProgram + end;
    text += "\t\tVersion: " + view.ServerVersion + end;
    return text;
}

std::string SessionStatusAsHtml(const TSessionStatusView& view)
{
    using common::HtmlEscape;
    const std::string end = "\r\n";
    // The title is inserted as it stands, and each value is escaped.
    std::string html = "<h3>" + std::string(kSessionStatusTitle) + "</h3>" + end;
    html += "<blockquote>" + end;
    html += "  <p>System Name: " + HtmlEscape(view.SystemName) + "<br>" + end;
    html += "  Logon Name: " + HtmlEscape(view.LogonName) + "<br></p>" + end;
    html += "  <p>Server<br>" + end;
    html += "  <blockquote>" + end;
    html += "    Process: " + HtmlEscape(view.ServerProcess) + "<br>" + end;
    html += "    Program: " + HtmlEscape(view.ServerProgram) + "<br>" + end;
    html += "    Version: " + HtmlEscape(view.ServerVersion) + "<br></p>" + end;
    html += "  </blockquote>" + end;
    html += "</blockquote>" + end;
    return html;
}

} // namespace vek::properties
