// The session properties dialog is one dialog for every suite program that edits sessions; a
// program profile says what differs: which pages each application key shows, the values only one
// program keeps, and the hooks of the pages whose editors belong to the program (the ACL
// templates, the Holmgrave program).
#pragma once

#include "client/session/settings/session_values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vek::session_properties {

// The pages of the dialog, in tab order.
enum class Page : std::uint8_t {
    General,          // tbsGeneral
    TcpIp,            // tbsTcpIp
    Email,            // tbsEmail
    QylMemory,        // tbsQylMemory
    Spooler,          // tbsSpooler
    Schemes,          // tbsSchemes
    TarnockOpt,       // tbsTarnockOpt
    TarnockBroadcast, // tbsTarnockBroadcast
    TarnockAcl,       // tbsTarnockAcl
};
inline constexpr std::size_t kPageCount = 9;

struct PageInfo {
    const char* objectName;
    const char* caption;
    int helpContext; // 0: none
};
// Object name, caption and help context of a page (the profile may recaption the last page).
const PageInfo& PageOf(Page page);

// A set of pages.
class PageSet {
public:
    constexpr PageSet() = default;
    constexpr PageSet(std::initializer_list<Page> pages)
    {
        for (Page p : pages)
            bits_ |= Bit(p);
    }
    constexpr bool Has(Page page) const { return (bits_ & Bit(page)) != 0; }
    constexpr void Add(Page page) { bits_ |= Bit(page); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const PageSet&) const = default;

private:
    static constexpr std::uint16_t Bit(Page p) { return std::uint16_t(1U << unsigned(p)); }
    std::uint16_t bits_ = 0;
};

// One row of the tab table: what the pages of an application key's sessions are.
struct TabRow {
    std::string_view key;      // application key, upper-case
    PageSet pages;             // pages shown; General is the active page
    bool autoLogoffPanel;      // pnlAutoOff on the TCP / IP page
    bool passwordMask;         // "Mask:" with txtPwdMask on the General page
    bool memoryFigures;        // fill the Memory Pool page's figures
    bool soundPictures;        // the Sound Scheme page's event pictures
    bool broadcastOnlyObjects; // hide " Multiple ACL Processing ", widen " Broadcast "
};

// The row of `applicationKey` (trimmed, upper-cased); nothing for a key no row names, whose
// sessions the dialog shows no page of.
const TabRow* FindTabRow(std::span<const TabRow> table, std::string_view applicationKey);

// The program's variant of the printable summary.
enum class SummaryVariant {
    Korvane,   // TCP / IP ends with the automatic logoff and the e-mail program; Tarnock blocks
    VekConfig, // TCP / IP ends with "Encrypt Messages"; no Tarnock blocks; "Rich Text Format"
};

// A line of the ACL template list: caption, grant and permission (stored "caption=grant-perm").
struct TAclEntry {
    std::string userId;
    std::string grant;
    std::string permission;
    bool operator==(const TAclEntry&) const = default;
};

// What differs between the programs. Every member has korvane's value unless said otherwise.
struct ProfileDifferences {
    session::IniFlavour flavour = session::IniFlavour::Korvane;
    SummaryVariant summary = SummaryVariant::Korvane;
    // `User` and `Password` read default; a legacy `Password` holding it is shown as it is.
    std::string_view logonDefault = "";
    int passwordMaxLength = 64; // vekConfig: 8
    bool privateData = true;    // cbPrivateData and `PrivateData`
    bool collector = true;      // edtDefaultCollector and `Collector`, with OK's collector check
    bool policyOpening = true;  // `PolicyOpenMode` and `AlwaysOpenThisPolicy`
    bool encryption = false;    // hidden "Encrypt Messages" box: `Encryption` "TRUE"/"FALSE"
    bool richText = false;      // the Spooler page's "Rich Text Format" (".RTF")
    // vekConfig's own values: `HolmgraveLoc` on the Options page, `CONFIRM_BROADCAST` and
    // `PolicyName` with the Broadcast values, `GenerateAcl` on the last page.
    bool holmgraveLoc = false;
    bool confirmBroadcast = false;
    bool policyName = false;
    bool generateAcl = false;
    const char* aclPageCaption = "Default Subvolume"; // vekConfig: "ACL Template"
};

// The commands of the ACL list that open the program's entry editor.
enum class AclListCommand : std::uint8_t { New, Modify, DoubleClick };

// Hooks into the program for the pages whose editors are its own. Empty hooks do nothing.
struct ProfileHooks {
    // "&New...", "&Modify..." and a double click on the ACL list: the program's entry editor
    // works on the list and its selected entry (-1: none). One run may change several entries
    // (each Apply takes one); it returns the entry to select afterwards (-1: none).
    std::function<int(QWidget* owner, AclListCommand command, std::vector<TAclEntry>& entries,
                      int selected)>
        editAclList;
    // The owner look-up of the ACL page, in place of the one over a logged-on session: the
    // chosen owner, or nothing.
    std::function<std::optional<std::string>(QWidget* owner, const std::string& current)>
        lookUpOwner;
    // The Options page's Holmgrave box was clicked; the dialog itself enables or empties the
    // "Holmgrave Executable:" field when `holmgraveLoc` is set.
    std::function<void(QWidget* owner, bool checked)> holmgraveClicked;
};

// A program profile: its tab table, its differences and its hooks.
struct TSessionProfile {
    std::span<const TabRow> tabs;
    ProfileDifferences differences;
    ProfileHooks hooks;
};

// korvane: every row of the tab table. Its session manager only opens KORVANE sessions.
TSessionProfile KorvaneProfile();
// vekConfig: the rows without WENDRAKE and vekConfig's differences; the program sets its hooks.
TSessionProfile VekConfigProfile();

} // namespace vek::session_properties
