// The Guardian open/save dialog's decisions; see nsk_open_logic.h.
#include "client/nsk/nsk_open_logic.h"

#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

namespace vek::nsk {

// Turns the open/save dialog's inputs into decisions without touching widgets. The mode picks the
// texts and adjusts the option bits, and the adjusted bits pick the layout. NskOpenOk takes the
// name box through completions and the host's existence checks to an accept, stay or navigate
// result. Host access comes only through the TNskExists and TNskPathCheck callbacks, and questions
// only through MessageService, so no function keeps state of its own. NavigateNskPath drives a
// TNskNavigator through at most three levels of a typed path.
TNskOpenTexts NskOpenTexts(NskOpenMode mode)
{
    // Open, and any value that is neither Save mode, falls out of the switch to the Open texts,
    // the only ones that allow the Read-Only box.
    switch (mode) {
    case NskOpenMode::Save:
        return {"Save", "Save &in:", "Save as &type:", "&Save", "NSK File Save Error", false};
    case NskOpenMode::SaveAs:
        return {"Save As", "Save &in:", "Save as &type:", "&Save As", "NSK File Save As Error",
                false};
    case NskOpenMode::Open:
        break;
    }
    return {"Open", "Look &in:", "Files of &type:", "&Open", "NSK File Open Error", true};
}

std::uint8_t AdjustNskOpenOptions(NskOpenMode mode, std::uint8_t options)
{
    // Example: Save with 0x03 gives (0x03 & ~0x01) | 0x04 = 0x06, while Open with 0x03 gives 0x01.
    if (mode == NskOpenMode::Open)
        return static_cast<std::uint8_t>(options & ~kNskOpenAskReplace);
    return static_cast<std::uint8_t>((options & ~kNskOpenReadOnly) | kNskOpenHideReadOnly);
}

TNskOpenLayout NskOpenLayout(std::uint8_t options)
{
    // Starts from a file choice, where the Read-Only box shows unless 0x04 is set.
    TNskOpenLayout layout{(options & kNskOpenHideReadOnly) == 0, true, true, "File &name:"};
    // The volume bit is tested first, so it wins when both choice bits are set. It also disables
    // the default-location control, which the subvolume choice leaves enabled.
    if (options & kNskOpenChooseVolume) {
        layout = {false, false, false, "&Volume"};
    } else if (options & kNskOpenChooseSubvol) {
        layout.readOnlyVisible = false;
        layout.fileTypeVisible = false;
        layout.nameLabel = "&Subvolume";
    }
    return layout;
}

std::string FilterNskNameText(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        // Lower-case letters are upper-cased and everything not listed is dropped, so "ab-1"
        // becomes "AB1".
        if (c >= 'a' && c <= 'z')
            kept += platform::UpperAscii(c);
        else if (platform::IsControl(c) || platform::IsDigit(c) || (c >= 'A' && c <= 'Z') ||
                 c == '$' || c == '*' || c == '.' || c == '?' || c == '\\')
            kept += c;
    }
    return kept;
}

std::string FileSetCandidate(std::string_view text)
{
    if (text.empty())
        return "\\*.$*.*.*";
    // The text's parts pick the completion: "\SYS" becomes "\SYS.$*.*.*" and "\SYS.$VOL" becomes
    // "\SYS.$VOL.*.*", while four parts leave the text as typed.
    const std::size_t parts = SplitNskPoints(text).size();
    static constexpr std::string_view kRest[] = {".$*.*.*", ".*.*", ".*"};
    std::string candidate(text);
    if (parts <= 3)
        candidate += kRest[parts - 1];
    return candidate;
}

bool IsBareNskName(std::string_view text)
{
    return !text.empty() && text.size() <= 8 && text.find_first_of(".\\*") == text.npos;
}

std::string NskOpenMessage(std::string_view text, std::string_view name)
{
    std::string out(text);
    // Only the first %s is replaced; a text without one comes back unchanged.
    if (const std::size_t at = out.find("%s"); at != out.npos)
        out.replace(at, 2, name);
    return out;
}

namespace {

bool Asked(common::MessageService& messages, std::string_view caption, std::string_view text,
           std::string_view name)
{
    // Only an explicit Yes counts as consent; any other answer keeps the dialog open.
    return messages.Show(caption, NskOpenMessage(text, name), common::MessageIcon::Warning,
                         common::MessageButtons::YesNoDefaultNo) == common::MessageAnswer::Yes;
}

} // namespace

TNskOkResult NskOpenOk(const TNskOkInput& input, const TNskExists& exists,
                       common::MessageService& messages)
{
    const std::string caption = NskOpenTexts(input.mode).errorCaption;
    std::string text = platform::Trim(input.text);
    // Both lambdas capture text by reference, so they return the name as the steps below have
    // completed it by the time they are called.
    const auto stay = [&] { return TNskOkResult{NskOkAction::StayOpen, text}; };
    const auto accept = [&] { return TNskOkResult{NskOkAction::Accept, text}; };

    // Choosing a volume or a subvolume takes the name only where it exists.
    if ((input.options & kNskOpenChooseVolume) && input.entry == NskEntryKind::System)
        return exists(text, NskLevel::Volume) == NskExistence::Exists ? accept() : stay();
    if ((input.options & kNskOpenChooseSubvol) && input.entry == NskEntryKind::Volume)
        return exists(text, NskLevel::Subvolume) == NskExistence::Exists ? accept() : stay();

    // A bare name typed while a subvolume is selected is put below it. For example, entry
    // "\SYS.$VOL.SUB" and "FILE" give "\SYS.$VOL.SUB.FILE", which is kept only when it is a valid
    // file name.
    if (input.entry == NskEntryKind::Subvolume && IsBareNskName(text)) {
        const std::string candidate = input.entryName + "." + text;
        if (common::IsValidFileName(candidate, common::ONT_AnyNetwork))
            text = candidate;
    }
    // Runs on the text as completed above and accepts the file set without asking the host whether
    // anything matches it.
    if (input.options & kNskOpenFileSets) {
        const std::string candidate = FileSetCandidate(text);
        if (common::IsValidFileName(candidate, common::ONT_AnyNetwork)) {
            text = candidate;
            return accept();
        }
    }
    // A text that is not a full file name is taken for a place in the tree; the caller goes there
    // and the dialog stays open.
    if (!common::IsValidFileName(text, common::ONT_NetworkSpecific))
        return {NskOkAction::Navigate, text};

    switch (exists(text, NskLevel::File)) {
    case NskExistence::Failed:
        // The request's error has been shown; nothing is known, so nothing is asked.
        return stay();
    case NskExistence::Absent:
        if (input.options & kNskOpenMustExist) {
            messages.Show(caption, NskOpenMessage(kNotFoundText, text), common::MessageIcon::Error,
                          common::MessageButtons::Ok);
            return stay();
        }
        if ((input.options & kNskOpenAskCreate) && !Asked(messages, caption, kCreateText, text))
            return stay();
        return accept();
    case NskExistence::Exists:
        if ((input.options & kNskOpenAskReplace) && !Asked(messages, caption, kReplaceText, text))
            return stay();
        return accept();
    }
    // Reached only for an existence value outside the three cases above.
    return stay();
}

bool NavigateNskPath(std::string_view path, const TNskPathCheck& check, TNskNavigator& navigator)
{
    // The check can ask for a missing subvolume to be created; the walk honours that only at the
    // third level.
    bool createSubvolume = false;
    if (!check(path, createSubvolume))
        return false;
    const std::string trimmed = platform::Trim(path);
    const bool wildcard = trimmed.find_first_of("*?") != std::string::npos;
    const std::vector<std::string> parts =
        trimmed.empty() ? std::vector<std::string>{} : SplitNskPoints(trimmed);
    const std::size_t n = parts.size();
    // A path that is a single wildcard part filters the root's own list and opens nothing below
    // it.
    navigator.SelectRoot(wildcard && n == 1 ? parts[0] : std::string());
    // At most three parts are opened, and any later part is not. With a wildcard, the last part is
    // not opened but becomes the pattern of the level above: "\SYS.$V*" opens "\SYS" listing only
    // captions matching "$V*".
    for (std::size_t i = 1; i <= 3; ++i) {
        if (i > n || (i == n && wildcard))
            break;
        const std::string& caption = parts[i - 1];
        const std::string pattern = wildcard && i + 1 == n ? parts[n - 1] : std::string();
        // When the item is missing, the current entry is reloaded from the host and tried once
        // more. A second miss ends the walk, yet true is still returned because the path passed
        // its check.
        if (navigator.OpenItem(caption, pattern))
            continue;
        if (i == 3 && createSubvolume) {
            navigator.AddSubvolume(caption);
            continue;
        }
        navigator.RefreshCurrent();
        if (!navigator.OpenItem(caption, pattern))
            break;
    }
    return true;
}

std::optional<std::string> RenamedNskCaption(std::string_view parentName, std::string_view text)
{
    // For example, parent "\SYS.$VOL.SUB" and " file " give "FILE", checked as
    // "\SYS.$VOL.SUB.FILE"; a blank text gives nothing.
    std::string caption = platform::UpperCase(platform::TrimView(text));
    if (caption.empty() || !common::IsValidFileName(std::string(parentName) + "." + caption,
                                                    common::ONT_AnyNetworkSpecific))
        return std::nullopt;
    return caption;
}

std::string RenameErrorText(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid NSK file name.";
}

std::optional<std::string> NewSubvolumeName(std::string_view volume, std::string_view text)
{
    // The volume is put in front only for the check; the name returned is the bare upper-cased
    // subvolume.
    std::string name = platform::UpperCase(platform::TrimView(text));
    if (name.empty() ||
        !common::IsValidSubvolName(std::string(volume) + "." + name, common::ONT_NetworkSpecific))
        return std::nullopt;
    return name;
}

} // namespace vek::nsk
