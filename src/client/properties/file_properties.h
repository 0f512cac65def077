// The file property window's values and decisions: a Guardian file's attribute record read into
// the texts and choices the window shows, what the owner button starts "Select ID" with, and the
// OK sequence that sends the owner, security and program-id changes through the file node, only
// what the user changed.
#pragma once

#include "client/nsk/nsk_file_tree.h"
#include "common/window/property_report.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::properties {

inline constexpr int kFilePropertiesHelpContext = 6;
inline constexpr int kOwnerTypedMax = 32; // the owner box takes this many characters
inline constexpr const char* kModifiedPattern = "dd-mmm-yyyy hh:nn:ss.z";

// The four security lists, in the order of the vector's letters.
enum class SecurityPosition : int { Read = 0, Write = 1, Execute = 2, Purge = 3 };
inline constexpr std::size_t kSecurityPositions = 4;

struct SecurityList {
    std::vector<std::string> items; // the seven choices, then the protection's item if shown
    int selected = -1;              // -1: none
    int tag = -1;                   // what was selected when the window was filled
    bool enabled = true;
};

// What the window shows (UTF-8).
struct FileProperties {
    std::string caption; // "<full name> Properties"
    std::string fileName;
    std::string code;
    std::string eof;
    std::string modified; // empty for a file without a modification time
    std::string state;
    std::string type;
    std::string primary;
    std::string secondary;
    std::string maximum;
    bool maximumShown = true; // hidden where the file has no maximum
    std::string owner;        // as shown or typed
    bool ownerEnabled = true; // the owner box and its "..." button
    std::array<SecurityList, kSecurityPositions> security;
    bool progId = false;
    int progIdTag = 0; // 1 when the box was checked when the window was filled
    bool progIdEnabled = true;
};

// The window's values for the file `fullName` from its 33-byte attribute record. When any
// position of the vector is Safeguard's or OSS's, nothing of the file's access can be changed
// here: every list, the owner and the program-id box are disabled.
FileProperties ReadFileProperties(std::string_view fullName, std::span<const std::uint8_t> record);

// Copy and Print: the caption as the title; "General", "Extents" (an empty Maximum where the file
// has none) and "Security" with the lists' texts and Prog ID as YES or NO.
common::window::PropertyReport FilePropertiesReport(const FileProperties& view);
inline const common::window::HtmlReportWidths kFileReportWidths{"21%", "79%"};

// The code a list's selection sends: the choice's code, 255 for no selection or a protection.
std::uint8_t SecurityCode(const SecurityList& list);

// What OK did: everything changed went out and the window closes, or a change failed and the
// window stays open (with the owner box to focus when it was the owner).
enum class FileOkOutcome { Close, Stay, StayOnOwner };

// The window's state over the file node it shows (not owned).
class FilePropertiesLogic {
public:
    // Fills the values from the node's attribute record, which must be present.
    void Fill(nsk::TVekNskFile& node);
    const FileProperties& View() const { return view_; }
    nsk::TVekNskFile* Node() const { return node_; }

    // The user's edits; a disabled control takes none.
    void SetOwnerText(std::string_view text);
    void Select(SecurityPosition position, int index);
    void SetProgId(bool checked);

    // "Select ID" for the owner: the only system it lists, the identifier it starts at, and the
    // choice it ended with (numbers outside 0..255 leave the box as it is).
    std::string OwnerNodeFilter() const;
    std::string OwnerInitialId() const;
    void OwnerChosen(std::int32_t group, std::int32_t user);

    // OK: the owner when its text differs from the current owner, then the security when a list
    // differs from what it showed first, then the program-id flag likewise; the first failure
    // stops, and what went out before it stays done.
    FileOkOutcome cmdOKClick();

private:
    nsk::TVekNskFile* node_ = nullptr;
    std::uint16_t owner_ = 0; // the file's owner word, replaced after a change
    FileProperties view_;
};

} // namespace vek::properties
