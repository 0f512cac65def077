// What the NonStop entry combo box decides, without a window: its menu for the kind of value, a
// click on a menu line, the menu check, the browse road with its events, and the validation of
// the text with its messages. The widget forwards to it and re-renders.
#pragma once

#include "common/nsk/entry_combo_kinds.h"
#include "common/window/message_service.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek::common {

enum TVEKComboOption : unsigned {
    ccoMustEnter = 1U << 0, // validate even an empty text
    ccoForceEdit = 1U << 1, // keep the focus while the text is invalid
    ccoNoBrowse = 1U << 2,  // no browsing
};
using TVEKComboOptions = unsigned; // a set of TVEKComboOption

// What the host program is asked to browse for.
struct TBrowseRequest {
    int browseType = 0;     // 0 to 7
    bool byName = false;    // a user by name rather than by number
    int objectType = 0;     // the object kind of browse type 5
    std::string what;       // the prompt of that object kind
    tONameType onameType{}; // the Guardian name forms the field allows
    std::string system;     // the text of the field that holds the system
};

// The events; each is optional. A browse handler returns the value chosen, or nothing when the
// user chose none. The user handlers return an error code, 0 for none.
struct TVEKComboEvents {
    std::function<std::optional<std::string>(const TBrowseRequest&)> OnBrowse;
    std::function<int(const std::string& userName, std::string& userId)> OnFindID;
    std::function<int(const std::string& userId, std::string& userName)> OnFindNm;
    std::function<int(const std::string& uName, int uType)> OnValidID;
    std::function<int(const std::string& uName, int uType)> OnValidNm;
    std::function<bool()> OnLoggedOn; // browsing only when it answers true
    std::function<void()> OnPreDC;    // before every browse
    std::function<void()> OnPostDC;   // after every browse that ran
};

// What the logic needs of its combo box.
class VekComboHost {
public:
    virtual ~VekComboHost() = default;
    virtual std::string Text() const = 0;
    // Puts `text` into the field and raises the combo box's change event.
    virtual void SetText(const std::string& text) = 0;
    virtual std::vector<std::string> Items() const = 0;
    virtual void SetItems(const std::vector<std::string>& items) = 0;
    virtual bool Editable() const = 0; // drop-down style: the text may be typed
    virtual std::string SystemText() const = 0;
    // Shows the menu at the control, for the kinds that browse their menu.
    virtual void PopupMenuAtControl() = 0;
};

enum class ComboMenuRole : std::uint8_t {
    Prompt,       // the first line, not clickable
    Separator,    // "-"
    Value,        // an allowed value: a click puts it into the field
    Inert,        // a line that is not clickable ("*" of cctRO)
    BrowseUser,   // "Browse User...": a user by name
    BrowseAlias,  // "Browse Alias..."
    BrowseUserId, // "Browse User Id ...": a user by number
    Clear,        // "Clear": empties the field
};

struct ComboMenuLine {
    ComboMenuRole role;
    std::string caption;
    bool operator==(const ComboMenuLine&) const = default;
};

// A date in the short date format: the format as shown in prompts, and its check.
struct ComboDateFormat {
    std::string text;
    std::function<bool(const std::string&)> isDate;
};

inline constexpr std::string_view kComboErrorCaption = "Error";
inline constexpr std::string_view kNotLoggedOnText = "Browsing only allowed while logged on.";

class VekComboLogic {
public:
    VekComboLogic(VekComboHost& host, MessageService& messages);

    TVEKComboEvents events;

    TVEKComboType cType() const { return type_; }
    // Rebuilds the menu; the items are emptied unless the kind is cctEnum; cctCpu and cctPri set
    // their limits.
    void SetcType(TVEKComboType type);
    tONameType cOnameType() const { return onameType_; }
    void SetcOnameType(tONameType kind) { onameType_ = kind; }
    int cULimit() const { return upper_; }
    int cLLimit() const { return lower_; }
    void SetcULimit(int value);
    void SetcLLimit(int value);
    TVEKComboOptions cOptions() const { return options_; }
    void SetcOptions(TVEKComboOptions options) { options_ = options; }
    void SetDateFormat(ComboDateFormat format);
    void SetMessages(MessageService& messages) { messages_ = &messages; }

    const ComboKind& Kind() const { return ComboKindOf(type_); }
    const std::vector<ComboMenuLine>& Menu() const { return menu_; }
    // Builds the menu of the kind again (the items of cctEnum, the limits in a prompt).
    void RebuildMenu();
    // A click on the menu line `index`; lines that are not clickable do nothing.
    void ClickMenuLine(std::size_t index);
    // The text, cut before its last "(", is one of the menu's values ("*" also matches a line
    // that is not clickable). Prompts, "Clear" and the browse lines are never values.
    bool MenuCheck(std::string_view text) const;
    // The browse button's picture; empty when the kind has no button.
    std::string_view ButtonPicture() const { return Kind().picture; }

    // Browses as the kind says (double click and the browse button).
    void Browse();
    // Checks the text; on failure shows the message in an error box unless silent.
    bool Validate(bool silent);
    // The failure message of the text, or nothing when it is valid (empty texts included).
    std::optional<std::string> CheckText(const std::string& text) const;
    // Leaving the field: validates with a message; true when the focus must stay.
    bool KeepFocusOnLeave();

private:
    std::string Format(std::string_view text) const;
    std::string FailureMessage() const;
    bool CheckNumber(const std::string& text, bool nonZero) const;
    bool CheckDate(const std::string& text) const;
    bool ValidId(const std::string& text) const;
    bool ValidName(const std::string& text) const;
    bool LoggedOn();
    void BrowseFor(TBrowseRequest request, BrowseAdjust adjust);
    void BrowseFromMenu(int browseType, bool byName);
    TBrowseRequest Request(int browseType, bool byName) const;

    VekComboHost& host_;
    MessageService* messages_;
    TVEKComboType type_ = cctNone;
    tONameType onameType_ = ONT_NetworkSpecific;
    int upper_ = 0;
    int lower_ = 0;
    TVEKComboOptions options_ = 0;
    ComboDateFormat date_;
    std::vector<ComboMenuLine> menu_;
};

// A caption cut before its last "(", as menu values are put into the field.
std::string CutBeforeLastParen(std::string_view caption);

} // namespace vek::common
