// What the Guardian open/save dialog decides, apart from its widgets: the texts of its three
// modes, the option bits as the mode adjusts them and what they show, the name box's characters,
// the file-set and bare-name completions, what OK does with the name box (host checks, replace
// and create questions, or a place to go), the walk of a typed path, and the checks of a renamed
// file and a new subvolume.
#pragma once

#include "client/nsk/file_actions.h"
#include "common/window/message_service.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::nsk {

enum class NskOpenMode : std::uint8_t {
    Open = 0,
    Save = 1,
    SaveAs = 2,
};

// Option bits.
inline constexpr std::uint8_t kNskOpenReadOnly = 0x01;     // "Read-Only" checked (Open only)
inline constexpr std::uint8_t kNskOpenAskReplace = 0x02;   // ask before replacing (Save modes)
inline constexpr std::uint8_t kNskOpenHideReadOnly = 0x04; // no "Read-Only" box
inline constexpr std::uint8_t kNskOpenMustExist = 0x08;    // the file must exist
inline constexpr std::uint8_t kNskOpenAskCreate = 0x10;    // ask before naming a new file
inline constexpr std::uint8_t kNskOpenFileSets = 0x20;     // a wildcard file set, unchecked
inline constexpr std::uint8_t kNskOpenChooseVolume = 0x40; // the choice is a volume
inline constexpr std::uint8_t kNskOpenChooseSubvol = 0x80; // the choice is a subvolume

inline constexpr int kNskOpenHelpContext = 522;
inline constexpr int kNewSubvolumeHelpContext = 152;
inline constexpr int kNskFileNameMax = 36; // characters the name box takes
inline constexpr int kNskRenameMax = 8;    // characters a file's caption takes in place
inline constexpr int kDefaultLocationImage = 13;

// The texts a mode gives the window.
struct TNskOpenTexts {
    std::string caption;      // the window's title
    std::string lookIn;       // the path box's label
    std::string fileType;     // the file-type list's label
    std::string okButton;     // the default button
    std::string errorCaption; // the boxes OK shows
    bool readOnlyShown;       // the mode allows the "Read-Only" box at all
};
TNskOpenTexts NskOpenTexts(NskOpenMode mode);

// The options as the mode keeps them: the Save modes drop 0x01 and force 0x04, Open drops 0x02.
std::uint8_t AdjustNskOpenOptions(NskOpenMode mode, std::uint8_t options);

// What the (adjusted) options show.
struct TNskOpenLayout {
    bool readOnlyVisible;
    bool fileTypeVisible;
    bool myDefaultEnabled;
    std::string nameLabel; // "&Volume", "&Subvolume" or "File &name:"
};
TNskOpenLayout NskOpenLayout(std::uint8_t options);

// The name box's characters: letters are upper-cased; digits, "$", "*", ".", "?", "\" and control
// characters pass; anything else is dropped. Applied to typed and pasted text alike.
std::string FilterNskNameText(std::string_view text);

// A file set from the text's parts: none "\*.$*.*.*", one "X.$*.*.*", two "X.Y.*.*", three
// "X.Y.Z.*", four (or more) the text itself.
std::string FileSetCandidate(std::string_view text);

// A name of 1 to 8 characters without ".", "\" or "*".
bool IsBareNskName(std::string_view text);

// The path entry OK sees selected.
enum class NskEntryKind { Other, System, Volume, Subvolume };

// What OK is given: the mode, the adjusted options, the name box (untrimmed) and the path box's
// current entry.
struct TNskOkInput {
    NskOpenMode mode = NskOpenMode::Open;
    std::uint8_t options = 0;
    std::string text;
    NskEntryKind entry = NskEntryKind::Other;
    std::string entryName; // the entry's FullName
};

enum class NskOkAction {
    Accept,   // close with OK; `name` goes into the name box
    StayOpen, // the dialog stays open (a box may have said why)
    Navigate, // a place to go: NavigateTo(`name`), and stay open
};
struct TNskOkResult {
    NskOkAction action = NskOkAction::StayOpen;
    std::string name; // the name box's text afterwards
};

// The host's answer on a name's existence at a level (NskNameExistsEx in the program).
using TNskExists = std::function<NskExistence(std::string_view name, NskLevel level)>;

// OK's decision: the file-set and bare-name completions, then the host's checks with their boxes
// and questions (asked through `messages`; a Yes-question defaults to No). A name the host could
// not check keeps the dialog open without a question.
TNskOkResult NskOpenOk(const TNskOkInput& input, const TNskExists& exists,
                       common::MessageService& messages);

inline constexpr std::string_view kNotFoundText =
    "File (%s) not found.  Please verify the correct file name was given.";
inline constexpr std::string_view kCreateText = "File (%s) does not exist.  Create the file?";
inline constexpr std::string_view kReplaceText =
    "File (%s) already exists.  Do you want to replace it?";
// The text with its %s replaced by `name`.
std::string NskOpenMessage(std::string_view text, std::string_view name);

// The walk of a typed path through the dialog's list, as NavigateTo does it.
class TNskNavigator {
public:
    virtual ~TNskNavigator() = default;
    // Selects the root entry and loads it, listing only captions matching `pattern` (when set).
    virtual void SelectRoot(const std::string& pattern) = 0;
    // Selects the list item captioned exactly `caption` and opens it, listing only captions
    // matching `pattern` (when set); false when there is no such item.
    virtual bool OpenItem(const std::string& caption, const std::string& pattern) = 0;
    // Reloads the current entry from the host.
    virtual void RefreshCurrent() = 0;
    // Adds a client-only subvolume `name` below the current entry and opens it.
    virtual void AddSubvolume(const std::string& name) = 0;
};

// The check of a typed path (CheckNskPath in the program).
using TNskPathCheck = std::function<bool(std::string_view path, bool& createSubvolume)>;

// NavigateTo: false when the path does not pass its check; else walks to it and returns true.
bool NavigateNskPath(std::string_view path, const TNskPathCheck& check, TNskNavigator& navigator);

// A file's caption renamed in place: trimmed and upper-cased; empty when the parent's name, a
// point and it do not form a file name of kind ONT_AnyNetworkSpecific.
std::optional<std::string> RenamedNskCaption(std::string_view parentName, std::string_view text);
inline constexpr std::string_view kRenameErrorCaption = "NSK File Rename Error";
std::string RenameErrorText(std::string_view text);

inline constexpr std::string_view kDeleteCaption = "Confirm File Delete";
inline constexpr std::string_view kDeleteText =
    "Are you sure that you want to permanently delete the selected item(s)?";

// The new-subvolume dialog's OK: the trimmed name when volume, point and name form a subvolume
// name of kind ONT_NetworkSpecific.
std::optional<std::string> NewSubvolumeName(std::string_view volume, std::string_view text);
inline constexpr std::string_view kSubvolumeErrorCaption = "Subvolume Naming Error";
inline constexpr std::string_view kSubvolumeErrorText =
    "Invalid subvolume name entered.  Enter a valid subvolume name.";

} // namespace vek::nsk
