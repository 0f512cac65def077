// The entry combo box's decisions; see entry_combo_logic.h.
#include "common/nsk/entry_combo_logic.h"

#include "platform/text/text.h"
#include "platform/text/utf8.h"

#include <charconv>
#include <utility>

namespace vek::common {

namespace {

// The allowed characters of a security string, checked as a set by AllOf, so any order and any
// repetition of them passes.
constexpr std::string_view kG90Letters = "-UCNOGA01234567";
constexpr std::string_view kPermissionLetters = "RWEPCO";
constexpr std::size_t kG90Length = 4;
constexpr std::size_t kPermissionsMax = 6;

// A decimal integer with an optional sign and nothing around it.
std::optional<long long> ParseInteger(std::string_view text)
{
    // A leading '+' is stripped by hand because std::from_chars takes only a '-'; "+12" reads 12,
    // "-3" reads -3, and "+-3" is refused so a plus cannot lead a negative number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leading blanks, trailing characters ("12a") and values beyond long long are all refused; an
    // empty text fails in from_chars.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// True when every character of `text` is among `letters`; an empty text is true.
bool AllOf(std::string_view text, std::string_view letters)
{
    return text.find_first_not_of(letters) == std::string_view::npos;
}

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again; "%L to %L" with "%L" and "5" gives "5 to 5".
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// With no separator in the value both the before and after forms keep the whole value; "GRP.USR"
// gives "GRP" before the first dot and "USR" after it, "100,5" gives "100" before the first comma
// and "5" after it.
std::string Adjusted(const std::string& value, BrowseAdjust adjust)
{
    const auto before = [&](char c) { return value.substr(0, value.find(c)); };
    const auto after = [&](char c) {
        const std::size_t at = value.find(c);
        return at == std::string::npos ? value : value.substr(at + 1);
    };
    switch (adjust) {
    case BrowseAdjust::None:
        break;
    case BrowseAdjust::BeforeFirstDot:
        return before('.');
    case BrowseAdjust::BeforeFirstComma:
        return before(',');
    case BrowseAdjust::AfterFirstComma:
        return after(',');
    case BrowseAdjust::AfterFirstDot:
        return after('.');
    }
    return value;
}

} // namespace

// The text before the last '(' with any blank before it kept: "Y (yes)" gives "Y ", and a caption
// without '(' comes back whole.
std::string CutBeforeLastParen(std::string_view caption)
{
    return std::string(caption.substr(0, caption.rfind('(')));
}

// The host is held by reference and must outlive the logic; the message service is held by pointer
// so SetMessages can replace it.
VekComboLogic::VekComboLogic(VekComboHost& host, MessageService& messages)
    : host_(host), messages_(&messages)
{}

// An ordinal outside the enumeration is stored as cctNone, so Kind() always finds a row.
void VekComboLogic::SetcType(TVEKComboType type)
{
    if (type >= kComboTypeCount)
        type = cctNone;
    // The items are emptied before the new kind is read, so a ValuesAndItems kind replaces them
    // with its values instead of adding to old ones.
    if (type != cctEnum)
        host_.SetItems({});
    type_ = type;
    // Only cctCpu and cctPri set their limits here; every other kind keeps whatever limits were
    // set before.
    if (type == cctCpu) {
        lower_ = -1;
        upper_ = 15;
    } else if (type == cctPri) {
        lower_ = -1;
        upper_ = 255;
    }
    const ComboKind& kind = Kind();
    if (kind.menu == ComboMenu::ValuesAndItems)
        host_.SetItems({kind.values.begin(), kind.values.end()});
    // The menu is rebuilt last because it reads the kind, the limits and the items just set.
    RebuildMenu();
}

// Only cctInteger, cctString and cctDays rebuild the menu here; for any other kind a prompt using
// %L or %U keeps the old number until RebuildMenu or SetcType runs, while the checks use the new
// limit at once.
void VekComboLogic::SetcULimit(int value)
{
    upper_ = value;
    if (type_ == cctInteger || type_ == cctString || type_ == cctDays)
        RebuildMenu();
}

void VekComboLogic::SetcLLimit(int value)
{
    lower_ = value;
    if (type_ == cctInteger || type_ == cctString || type_ == cctDays)
        RebuildMenu();
}

// Only the two date kinds rebuild, since %D is filled into their prompts.
void VekComboLogic::SetDateFormat(ComboDateFormat format)
{
    date_ = std::move(format);
    if (type_ == cctDate || type_ == cctDateAndDays)
        RebuildMenu();
}

// With limits 1 and 10, "from %L to %U" becomes "from 1 to 10"; %D is filled last, so a format
// text holding "%L" or "%U" is left as it is.
std::string VekComboLogic::Format(std::string_view text) const
{
    std::string out = ReplaceAll(std::string(text), "%L", std::to_string(lower_));
    out = ReplaceAll(std::move(out), "%U", std::to_string(upper_));
    return ReplaceAll(std::move(out), "%D", date_.text);
}

// The lines come in a fixed order: the prompt when non-empty, the kind's own lines, then a
// separator and "Clear" when the host is editable; EnumItems adds no separator before the items.
void VekComboLogic::RebuildMenu()
{
    const ComboKind& kind = Kind();
    menu_.clear();
    const auto add = [this](ComboMenuRole role, std::string_view caption) {
        menu_.push_back({role, std::string(caption)});
    };
    if (!kind.prompt.empty())
        add(ComboMenuRole::Prompt, Format(kind.prompt));
    switch (kind.menu) {
    case ComboMenu::PromptOnly:
        break;
    case ComboMenu::Values:
    case ComboMenu::ValuesAndItems:
    case ComboMenu::ValuesAndStar:
        add(ComboMenuRole::Separator, "-");
        for (const std::string_view value : kind.values)
            add(ComboMenuRole::Value, value);
        if (kind.menu == ComboMenu::ValuesAndStar)
            add(ComboMenuRole::Inert, "*");
        break;
    case ComboMenu::EnumItems:
        for (const std::string& item : host_.Items())
            add(ComboMenuRole::Value, item);
        break;
    case ComboMenu::ObjectTypes:
    case ComboMenu::ScopeTypes:
        add(ComboMenuRole::Separator, "-");
        if (kind.menu == ComboMenu::ScopeTypes)
            add(ComboMenuRole::Value, ObjectTypeToStr(-1));
        // The loop stops at the first type number with an empty name, so the listed names are
        // those numbered from 0 without a gap.
        for (int type = 0; !ObjectTypeToStr(type).empty(); ++type)
            add(ComboMenuRole::Value, ObjectTypeToStr(type));
        break;
    case ComboMenu::BrowseUserAlias:
    case ComboMenu::BrowseUserId:
        add(ComboMenuRole::Separator, "-");
        add(ComboMenuRole::BrowseUser, "Browse User...");
        if (kind.menu == ComboMenu::BrowseUserAlias)
            add(ComboMenuRole::BrowseAlias, "Browse Alias...");
        else
            add(ComboMenuRole::BrowseUserId, "Browse User Id ...");
        break;
    }
    // Editable is read only while building, so a change of style shows in the menu only after
    // RebuildMenu.
    if (host_.Editable()) {
        add(ComboMenuRole::Separator, "-");
        add(ComboMenuRole::Clear, "Clear");
    }
}

void VekComboLogic::ClickMenuLine(std::size_t index)
{
    if (index >= menu_.size())
        return;
    // The line is copied: browsing may rebuild the menu.
    const ComboMenuLine line = menu_[index];
    switch (line.role) {
    case ComboMenuRole::Value:
        // A value goes into the field cut before its last '(', with the blank before it kept;
        // SetText also raises the change event.
        host_.SetText(CutBeforeLastParen(line.caption));
        break;
    case ComboMenuRole::Clear:
        host_.SetText("");
        break;
    case ComboMenuRole::BrowseUser:
        // Browse type 1 by name, 6 for an alias and 1 by number match what Browse sends for the
        // user kinds; these menu lines check the login but skip ccoNoBrowse, OnPreDC and OnPostDC.
        BrowseFromMenu(1, true);
        break;
    case ComboMenuRole::BrowseAlias:
        BrowseFromMenu(6, false);
        break;
    case ComboMenuRole::BrowseUserId:
        BrowseFromMenu(1, false);
        break;
    case ComboMenuRole::Prompt:
    case ComboMenuRole::Separator:
    case ComboMenuRole::Inert:
        break;
    }
}

// Matching ignores case and cuts both sides before their last '('; for cctRO's lines N, Y and "*",
// "y" and "*" pass and "X" fails. It reads the menu as last built, so cctEnum items changed since
// then are not seen.
bool VekComboLogic::MenuCheck(std::string_view text) const
{
    const std::string wanted = platform::UpperCase(CutBeforeLastParen(text));
    for (const ComboMenuLine& line : menu_) {
        const bool value = line.role == ComboMenuRole::Value;
        if (!value && line.role != ComboMenuRole::Inert)
            continue;
        if (platform::UpperCase(CutBeforeLastParen(line.caption)) == wanted &&
            (value || wanted == "*"))
            return true;
    }
    return false;
}

// Without an OnLoggedOn handler the user counts as not logged on; each refusal shows the error box
// again.
bool VekComboLogic::LoggedOn()
{
    if (events.OnLoggedOn && events.OnLoggedOn())
        return true;
    messages_->Show(kComboErrorCaption, kNotLoggedOnText, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

// The system is the host's text at the moment of the request; objectType and what stay 0 and empty
// unless the Host road sets them.
TBrowseRequest VekComboLogic::Request(int browseType, bool byName) const
{
    TBrowseRequest request;
    request.browseType = browseType;
    request.byName = byName;
    request.onameType = onameType_;
    request.system = host_.SystemText();
    return request;
}

// Without an OnBrowse handler, or when the handler returns nothing, the field is left as it is.
void VekComboLogic::BrowseFor(TBrowseRequest request, BrowseAdjust adjust)
{
    if (!events.OnBrowse)
        return;
    if (const auto chosen = events.OnBrowse(request))
        host_.SetText(Adjusted(*chosen, adjust));
}

void VekComboLogic::BrowseFromMenu(int browseType, bool byName)
{
    if (LoggedOn())
        BrowseFor(Request(browseType, byName), BrowseAdjust::None);
}

// ccoNoBrowse stops before any event; OnPreDC fires before the login check, so it fires even when
// browsing is refused, while OnPostDC fires only once the login passed, a menu popup included.
void VekComboLogic::Browse()
{
    if (options_ & ccoNoBrowse)
        return;
    if (events.OnPreDC)
        events.OnPreDC();
    if (!LoggedOn())
        return;
    const ComboKind& kind = Kind();
    const std::string text = host_.Text();
    switch (kind.browse) {
    case ComboBrowse::Menu:
        host_.PopupMenuAtControl();
        break;
    case ComboBrowse::Host: {
        TBrowseRequest request = Request(kind.browseType, kind.byName);
        request.objectType = kind.objectType;
        request.what = std::string(kind.what);
        BrowseFor(std::move(request), kind.adjust);
        break;
    }
    // "ABC" (no dot) browses aliases, while "GRP.USR" or an empty text browses users by name.
    case ComboBrowse::UserOrAlias:
        if (!text.empty() && text.find('.') == std::string::npos)
            BrowseFor(Request(6, false), BrowseAdjust::None);
        else
            BrowseFor(Request(1, true), BrowseAdjust::None);
        break;
    case ComboBrowse::UserOrId:
        // "100,5" browses users by number; any text without a comma, empty included, browses by
        // name.
        BrowseFor(Request(1, text.find(',') == std::string::npos), BrowseAdjust::None);
        break;
    }
    if (events.OnPostDC)
        events.OnPostDC();
}

// Both limits are inclusive and compared as long long; with cctPri's -1 to 255 and nonZero, "0"
// and "256" fail and "255" passes.
bool VekComboLogic::CheckNumber(const std::string& text, bool nonZero) const
{
    const auto value = ParseInteger(text);
    return value && *value >= lower_ && *value <= upper_ && !(nonZero && *value == 0);
}

// "NONE" passes in any case; with no date check set, nothing else does.
bool VekComboLogic::CheckDate(const std::string& text) const
{
    return platform::SameText(text, "NONE") || (date_.isDate && date_.isDate(text));
}

// Without a handler a user cannot be confirmed, so the text is refused.
bool VekComboLogic::ValidId(const std::string& text) const
{
    return events.OnValidID && events.OnValidID(text, ComboUserType(onameType_)) == 0;
}

// Like ValidId: no handler or a non-zero code refuses, and the user type comes from the field's
// name kind through ComboUserType.
bool VekComboLogic::ValidName(const std::string& text) const
{
    return events.OnValidNm && events.OnValidNm(text, ComboUserType(onameType_)) == 0;
}

// The kind's message with the limits and date format filled in, followed by ComboKindText of the
// field's name kind when the row asks for it.
std::string VekComboLogic::FailureMessage() const
{
    const ComboKind& kind = Kind();
    std::string message = Format(kind.message);
    if (kind.withKindText)
        message += ComboKindText(onameType_);
    return message;
}

// An empty text passes unless ccoMustEnter is set; the kind's check then picks the rule, and a
// failure returns the message instead of showing it.
std::optional<std::string> VekComboLogic::CheckText(const std::string& text) const
{
    if (text.empty() && !(options_ & ccoMustEnter))
        return std::nullopt;
    const ComboKind& kind = Kind();
    bool valid = true;
    switch (kind.check) {
    case ComboCheck::Always:
        break;
    case ComboCheck::Menu:
        valid = MenuCheck(text);
        break;
    case ComboCheck::SystemName: {
        // The system-name rule lets an empty text and a lone backslash through; a field that
        // expects a system needs a name.
        const std::string name = platform::Trim(text);
        // The length is taken of the trimmed text, while IsValidSystemName gets the text with its
        // blanks.
        valid = name.size() > 1 && IsValidSystemName(text, true);
        break;
    }
    // The first name kind is always tried; the second only when it is non-zero.
    case ComboCheck::NskName:
        valid = IsValidNskName(kind.names[0], text, onameType_) ||
                (static_cast<int>(kind.names[1]) != 0 &&
                 IsValidNskName(kind.names[1], text, onameType_));
        break;
    case ComboCheck::OutFile:
        valid = IsValidOutFileName(text);
        break;
    case ComboCheck::ObjectTypeName:
        // The upper-cased text must equal the name that the type found for it converts back to, so
        // a text that maps to a type under another spelling fails.
        valid = UpperCaseName(text) == ObjectTypeToStr(ObjectTypeFromName(text));
        break;
    case ComboCheck::Alias:
        valid = IsValidAliasName(text);
        break;
    case ComboCheck::IdNumber:
        valid = IsValidIdNumber(text);
        break;
    case ComboCheck::GroupName:
        valid = IsValidGroupName(text);
        break;
    case ComboCheck::UserId:
        valid = ValidId(text);
        break;
    case ComboCheck::UserName:
        valid = ValidName(text);
        break;
    // Found means OnFindNm returns 0 and a non-empty name; without an OnFindNm handler any valid
    // ID counts as new. The exists message is returned as it stands, without limits filled in or
    // kind text.
    case ComboCheck::NewUserId: {
        if (!ValidId(text))
            return FailureMessage();
        std::string name;
        if (events.OnFindNm && events.OnFindNm(text, name) == 0 && !name.empty())
            return std::string(kind.existsMessage);
        break;
    }
    case ComboCheck::NewUserName: {
        if (!ValidName(text))
            return FailureMessage();
        std::string id;
        if (events.OnFindID && events.OnFindID(text, id) == 0 && !id.empty())
            return std::string(kind.existsMessage);
        break;
    }
    // Without an OnValidNm handler only an alias can pass.
    case ComboCheck::UserOrAlias:
        valid = ValidName(text) || IsValidAliasName(text);
        break;
    case ComboCheck::UserOrId:
        valid = ValidName(text) || ValidId(text);
        break;
    // Exactly four characters, not trimmed and case-sensitive: "NUNU" passes, "nunu" and "NUN"
    // fail.
    case ComboCheck::G90Security:
        valid = text.size() == kG90Length && AllOf(text, kG90Letters);
        break;
    // Blanks around the letters and their case do not matter, so " rwe " passes; repeats such as
    // "RR" pass, seven letters fail, and a text of blanks alone passes as no letters.
    case ComboCheck::Permissions: {
        const std::string letters = platform::UpperCase(platform::Trim(text));
        valid = letters.size() <= kPermissionsMax && AllOf(letters, kPermissionLetters);
        break;
    }
    case ComboCheck::Integer:
    case ComboCheck::Days:
        valid = CheckNumber(text, false);
        break;
    case ComboCheck::NonZeroInteger:
        valid = CheckNumber(text, true);
        break;
    // The length counts UTF-8 characters, not bytes: "äöü" is 3 though it takes 6 bytes. The
    // std::cmp functions compare the size with the int limits without turning a negative limit
    // unsigned, so a negative lower limit admits every length.
    case ComboCheck::Text: {
        const std::size_t length = platform::Utf8CharacterCount(text);
        valid = std::cmp_greater_equal(length, lower_) && std::cmp_less_equal(length, upper_);
        break;
    }
    case ComboCheck::Date:
        valid = CheckDate(text);
        break;
    // A number within the limits is tried first, then NONE or a date.
    case ComboCheck::DateOrDays:
        valid = CheckNumber(text, false) || CheckDate(text);
        break;
    }
    if (valid)
        return std::nullopt;
    return FailureMessage();
}

// The box shows the failure message, ".  Found " and the text: "Enter a number" with text "x"
// shows "Enter a number.  Found x".
bool VekComboLogic::Validate(bool silent)
{
    const std::string text = host_.Text();
    const auto failure = CheckText(text);
    if (!failure)
        return true;
    if (!silent)
        messages_->Show(kComboErrorCaption, *failure + ".  Found " + text, MessageIcon::Error,
                        MessageButtons::Ok);
    return false;
}

// The check and its message run on every leave; the focus is kept only when the text fails and
// ccoForceEdit is set.
bool VekComboLogic::KeepFocusOnLeave()
{
    return !Validate(false) && (options_ & ccoForceEdit) != 0;
}

} // namespace vek::common
