// The pages of the session properties dialog, the tab table and the programs' profiles.
#include "client/session_properties/session_profile.h"

#include "platform/text/text.h"

namespace vek::session_properties {
namespace {

// Rows are indexed by Page's numeric value, so they must stay in enum order; help context 0 marks
// the three Tarnock pages as having no help topic.
constexpr std::array<PageInfo, kPageCount> kPages{{
    {"tbsGeneral", "General", 513},
    {"tbsTcpIp", "TCP / IP", 588},
    {"tbsEmail", "Email", 1506},
    {"tbsQylMemory", "Memory Pool", 590},
    {"tbsSpooler", "Spooler", 589},
    {"tbsSchemes", "Sound Scheme", 594},
    {"tbsTarnockOpt", "Options", 0},
    {"tbsTarnockBroadcast", "Broadcast", 0},
    {"tbsTarnockAcl", "Default Subvolume", 0},
}};

using P = Page;

// key, pages, auto-logoff panel, mask, memory figures, sound pictures, broadcast objects only
constexpr std::array<TabRow, 8> kTabTable{{
    {"SESSIONCONFIG",
     {P::General, P::TcpIp, P::Email, P::QylMemory, P::Spooler},
     false,
     false,
     true,
     false,
     false},
    {"QYL",
     {P::General, P::TcpIp, P::Email, P::QylMemory, P::Spooler},
     false,
     false,
     true,
     false,
     false},
    {"HOLMGRAVE",
     {P::General, P::TcpIp, P::QylMemory, P::Spooler, P::Schemes},
     false,
     false,
     true,
     true,
     false},
    {"EDITOR", {P::General, P::TcpIp}, false, false, false, false, false},
    {"KORVANE", {P::General, P::TcpIp}, false, true, false, false, false},
    {"TALLOWINE", {P::General, P::TcpIp, P::Spooler}, false, false, false, false, false},
    {"TARNOCK",
     {P::General, P::TcpIp, P::Spooler, P::TarnockOpt, P::TarnockBroadcast, P::TarnockAcl},
     true,
     true,
     false,
     false,
     false},
    // vekConfig's table ends before this row.
    {"WENDRAKE",
     {P::General, P::TcpIp, P::Spooler, P::TarnockBroadcast},
     true,
     true,
     false,
     false,
     true},
}};

} // namespace

const PageInfo& PageOf(Page page)
{
    // `page` must be one of the nine enumerators, since the index is not checked against
    // kPageCount.
    return kPages[static_cast<std::size_t>(page)];
}

const TabRow* FindTabRow(std::span<const TabRow> table, std::string_view applicationKey)
{
    // " korvane " becomes "KORVANE" and matches its row; the table keys are already upper-case, so
    // the comparison is exact and the first matching row wins.
    const std::string key = platform::UpperCase(platform::Trim(applicationKey));
    for (const TabRow& row : table)
        if (row.key == key)
            return &row;
    return nullptr;
}

TSessionProfile KorvaneProfile()
{
    // All eight rows, korvane's default differences and empty hooks.
    return {std::span<const TabRow>(kTabTable), {}, {}};
}

TSessionProfile VekConfigProfile()
{
    ProfileDifferences d;
    // Only the members that differ from korvane's defaults are set; the rest keep their
    // initialisers.
    d.flavour = session::IniFlavour::SessionConfig;
    d.summary = SummaryVariant::VekConfig;
    d.logonDefault = "**NONE**";
    d.passwordMaxLength = 8;
    d.privateData = false;
    d.collector = false;
    d.policyOpening = false;
    d.encryption = true;
    d.richText = true;
    d.holmgraveLoc = true;
    d.confirmBroadcast = true;
    d.policyName = true;
    d.generateAcl = true;
    d.aclPageCaption = "ACL Template";
    // first(size − 1) drops the last row, WENDRAKE, so WENDRAKE has to stay last in kTabTable; the
    // hooks are left empty for vekConfig to fill.
    return {std::span<const TabRow>(kTabTable).first(kTabTable.size() - 1), d, {}};
}

} // namespace vek::session_properties
