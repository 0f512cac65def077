// The printable session summary; see session_summary_text.h.
#include "client/session_properties/session_summary_text.h"

#include "client/session_properties/session_values_io.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vek::session_properties {
namespace {

// Every line of the summary ends with CR LF, including the column rows built by TPrintEngine.
constexpr std::string_view NL = "\r\n";
// This is the width Pad fills to, so the second column starts at the same place on every row; text
// of 50 or more characters is not cut, and it pushes that row's second column further right.
constexpr std::size_t kColumnWidth = 50;

// The count is clamped to zero before the cast, so a negative count gives no tabs rather than a
// huge size_t length.
std::string Tabs(int n)
{
    return std::string(static_cast<std::size_t>(std::max(n, 0)), '\t');
}

// For example, "Add" becomes "Add" followed by 47 spaces, while a 60-character text is returned
// unchanged.
std::string Pad(std::string_view s)
{
    std::string text(s);
    if (text.size() < kColumnWidth)
        text.append(kColumnWidth - text.size(), ' ');
    return text;
}

// "\t\t" + label + value + NL.
void Line(std::string& out, int tabs, std::string_view label, std::string_view value,
          int lineEnds = 1)
{
    out += Tabs(tabs);
    out += label;
    out += value;
    // A lineEnds of 2 leaves a blank line after headings and after the last line of a group; zero
    // or a negative count leaves the line open.
    for (int i = 0; i < lineEnds; ++i)
        out += NL;
}

// The caption constants carry a space at each end, as the pages show them, so they go through
// platform::Trim before being printed.
std::string Caption(const char* caption)
{
    return platform::Trim(caption);
}

// TextOnly, and any value outside the four named choices, falls through to "Text Only".
std::string_view SpoolerChoice(JobAttachmentChoice choice)
{
    switch (choice) {
    case JobAttachmentChoice::TextPages:
        return "Text with Page Breaks";
    case JobAttachmentChoice::WebPage:
        return "Web Page";
    case JobAttachmentChoice::RichText:
        return "Rich Text Format";
    case JobAttachmentChoice::TextOnly:
        break;
    }
    return "Text Only";
}

void GeneralBlock(std::string& s, const SessionFormState& st)
{
    s += NL;
    s += "\tGeneral";
    s += NL;
    s += NL;
    Line(s, 2, "Application Name = ", st.appName);
    Line(s, 2, "Version = ", st.appVersion);
    Line(s, 2, "User Id = ", st.user);
    Line(s, 2, "Mask = ", st.passwordMask);
    Line(s, 2, "Comment = ", st.comment);
    Line(s, 2, "Time Zone = ", st.zoneName);
}

// The VekConfig variant ends after the encryption line and its blank line, so it never prints the
// auto logoff or e-mail provider lines; every other variant prints those two instead of the
// encryption line.
void TcpIpBlock(std::string& s, const SessionFormState& st, SummaryVariant variant)
{
    s += NL;
    s += "\tTCP/IP";
    s += NL;
    s += NL;
    Line(s, 2, "Server = ", st.server);
    Line(s, 2, "Hosting Address = ", st.hostAddress);
    Line(s, 2, "Port = ", std::to_string(st.port));
    Line(s, 2, "Timeout = ", TimeoutLabel(st.gateTimeout.position));
    if (variant == SummaryVariant::VekConfig) {
        Line(s, 2, "Encrypt Messages = ", st.encryption ? "On" : "Off", 2);
        return;
    }
    Line(s, 2,
         "Automatic logoff after = ", std::to_string(st.autoLogoff) + " minutes of inactivity");
    Line(s, 2, "E-Mail Provider = ", st.emailProvider);
}

void EmailBlock(std::string& s, const SessionFormState& st)
{
    // A disabled e-mail feature prints this single heading and none of the transport, server or
    // user details.
    if (!st.emailEnabled) {
        Line(s, 1, "Email Feature Is Disabled", "", 2);
        return;
    }
    Line(s, 1, "Email Configuration", "", 2);
    // Anything that is not MAPI counts as SMTP, and this flag chooses both the server section and
    // whether a reply address is printed.
    const bool smtp = !st.transportMapi;
    if (smtp) {
        Line(s, 2, "Transport = Simple Mail Transfer Protocol (SMTP)", "", 2);
        Line(s, 2, "Server Information", "", 2);
        Line(s, 3, "SMTP Address = ", st.smtpAddress);
        Line(s, 3, "Port = ", std::to_string(st.smtpPort));
        Line(s, 3, "Timeout = ", TimeoutLabel(st.smtpTimeout.position), 2);
    } else {
        Line(s, 2, "Transport = Windows Messaging System (MAPI)", "", 2);
    }
    Line(s, 2, "User Information", "", 2);
    Line(s, 3, "Name = ", st.emailName);
    Line(s, 3, "Email Address = ", st.emailAddress);
    if (smtp)
        Line(s, 3, "Reply Address = ", st.replyAddress);
}

void MemoryBlock(std::string& s, const SessionFormState& st)
{
    s += NL;
    Line(s, 1, "QYL Memory Pool", "", 2);
    Line(s, 2, "Current Memory = ", st.memoryLoad, 2);
    Line(s, 2, "Available Physical Memory = ", st.availPhys);
    Line(s, 2, "Available Page File = ", st.availPageFile);
    Line(s, 2, "Total Available Memory = ", st.availTotal, 2);
    Line(s, 2, "Total Physical Memory = ", st.totalPhys);
    Line(s, 2, "Total Page File = ", st.totalPageFile);
    Line(s, 2, "Total Memory = ", st.totalTotal, 2);
    Line(s, 2, "Buffer Size (Event Entries) = ", std::to_string(st.memoryEntries));
    Line(s, 2, "Approximate Memory Allocation = ", st.memAlloc, 2);
}

void OptionsBlock(std::string& s, const SessionFormState& st)
{
    s += NL;
    Line(s, 1, "Tarnock Options", "");
    s += NL;
    Line(s, 2, Caption(kFeatureGroupCaption), "", 2);
    // Each group gets its own engine because FormatColumns empties every record through Take, so
    // an engine cannot be laid out a second time.
    TPrintEngine features;
    // Captions and flags are paired by index, so FeatureCaptions must list the boxes in the same
    // order as st.features.
    for (std::size_t i = 0; i < kFeatures; ++i)
        features.Add(FeatureCaptions()[i], st.features[i]);
    s += features.FormatColumns(2, 2);
    s += NL;
    Line(s, 2, Caption(kConfirmGroupCaption), "", 2);
    TPrintEngine confirmations;
    for (std::size_t i = 0; i < kConfirmations; ++i)
        confirmations.Add(ConfirmationCaptions()[i], st.confirmations[i]);
    s += confirmations.FormatColumns(2, 3);
    s += NL;
    Line(s, 2, Caption(kDeletionGroupCaption), "", 2);
    TPrintEngine deletion;
    // The three deletion flags are added in the order DeletionCaptions lists them; indices 0 to 2
    // must stay matched to these fields.
    deletion.Add(DeletionCaptions()[0], st.disableUserDeletes);
    deletion.Add(DeletionCaptions()[1], st.disableObjectDeletes);
    deletion.Add(DeletionCaptions()[2], st.completeDelete);
    s += deletion.FormatChecklist(2);
}

// Any index outside the array gives an empty value instead of a read past its end; for example, -1
// prints the label with nothing after it.
template <std::size_t N>
std::string CheckedCaption(const std::array<const char*, N>& captions, int index)
{
    return index >= 0 && std::size_t(index) < N ? Caption(captions[std::size_t(index)])
                                                : std::string();
}

void BroadcastBlock(std::string& s, const SessionFormState& st)
{
    s += NL;
    Line(s, 1, "Broadcast", "", 2);
    // The label and the choice are both trimmed, so the printed line reads "Multiple Object
    // Processing - Add".
    Line(s, 2, Caption(kMultiObjectCaption) + " - ",
         CheckedCaption(MultiCommandCaptions(), st.multiCommand));
    Line(s, 2, Caption(kMultiAclCaption) + " - ", CheckedCaption(MultiAclCaptions(), st.multiAcl));
    s += NL;
    TPrintEngine prompts;
    // The prompt captions are passed untrimmed, since these two constants carry no surrounding
    // spaces.
    prompts.Add(kPromptOptionsCaption, st.confirmMulti);
    prompts.Add(kPromptBroadcastCaption, st.broadcastSelect);
    s += prompts.FormatChecklist(2);
}

void AclBlock(std::string& s, const SessionFormState& st)
{
    s += NL;
    Line(s, 1, Caption(kAclGroupCaption), "");
    s += NL;
    Line(s, 2, "OWNER ID: ", platform::Trim(st.owner), 2);
    Line(s, 1, "Default Subvolume Access Control List", "", 2);
    for (const TAclEntry& e : st.acls) {
        // A null buffer with size 0 makes snprintf return only the length the formatted row needs;
        // the fields are left-aligned and padded to 20, 8 and 16 characters, and longer values are
        // not cut.
        const int n = std::snprintf(nullptr, 0, "%-20s %-8s %-16s", e.userId.c_str(),
                                    e.grant.c_str(), e.permission.c_str());
        // The extra byte holds the terminating NUL that snprintf writes; a negative result still
        // leaves a one-byte buffer.
        std::string entry(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
        std::snprintf(entry.data(), entry.size(), "%-20s %-8s %-16s", e.userId.c_str(),
                      e.grant.c_str(), e.permission.c_str());
        // The NUL is dropped so that it does not end up inside the summary text.
        entry.resize(entry.size() - 1);
        Line(s, 2, entry, "");
    }
}

} // namespace

// Box order matters: the same index selects st.features in the summary and the feature code in
// session_values_io.
const std::array<const char*, kFeatures>& FeatureCaptions()
{
    static const std::array<const char*, kFeatures> captions{
        "Safeguard Management", "Policy Management", "Cinderley (Safeguard Audit)",
        "QRM (Compliance)", "Holmgrave"};
    return captions;
}

// This order must match kConfirmOperation, which maps each box to its stored operation.
const std::array<const char*, kConfirmations>& ConfirmationCaptions()
{
    static const std::array<const char*, kConfirmations> captions{
        "Add",    "Alter", "Delete",  "Next File", "Release",
        "Freeze", "Thaw",  "Restore", "List",      "Submit"};
    return captions;
}

const std::array<const char*, 3>& DeletionCaptions()
{
    static const std::array<const char*, 3> captions{"Disable User and Alias Deletes",
                                                     "Disable Object Deletes",
                                                     "Complete Deletion from Safeguard"};
    return captions;
}

const std::array<const char*, 3>& MultiCommandCaptions()
{
    static const std::array<const char*, 3> captions{" Add ", " Alter ", " Both "};
    return captions;
}

const std::array<const char*, 2>& MultiAclCaptions()
{
    static const std::array<const char*, 2> captions{" Add ", " Replace "};
    return captions;
}

void TPrintEngine::Add(std::string_view text, bool checked)
{
    // Duplicate texts are kept as separate records, and each prints on a row of its own.
    records_.push_back({std::string(text), checked});
}

std::string TPrintEngine::Take(bool checked)
{
    // Records are searched in insertion order. A record whose text has been emptied counts as
    // taken, so a record added with empty text is never returned by Take.
    for (TPrnRec& r : records_)
        if (r.checked == checked && !r.text.empty())
            return std::exchange(r.text, std::string());
    return {};
}

std::string TPrintEngine::FormatColumns(int a, int b)
{
    std::string out = Tabs(a) + Pad("SELECTED FEATURES") + "\t\t" + Pad("UNSELECTED FEATURES");
    out += NL;
    for (;;) {
        // The next checked text is paired with the next unchecked one. For checked A and C with
        // unchecked B, the rows are "-A" padded, then "-B", followed by a row holding only "-C".
        const std::string s = Take(true);
        const std::string u = Take(false);
        // Only a row with both texts pads its first column; a row holding just a selected text
        // ends without any trailing tabs.
        if (!s.empty() && !u.empty())
            out += Tabs(a) + "-" + Pad(s) + Tabs(b) + "-" + u;
        else if (!s.empty())
            out += Tabs(a) + "-" + s;
        else if (!u.empty())
            out += Tabs(a) + Pad("") + Tabs(b) + "-" + u;
        else
            break;
        out += NL;
    }
    return out;
}

std::string TPrintEngine::FormatChecklist(int a) const
{
    std::string out;
    // Two passes print the checked records first and then the unchecked ones, each pass in
    // insertion order; the records are left unchanged, so the list can be printed again.
    for (const bool checked : {true, false})
        for (const TPrnRec& r : records_)
            if (r.checked == checked) {
                out += Tabs(a) + (checked ? "[CHECKED] " : "[UNCHECKED] ") + r.text;
                out += NL;
            }
    return out;
}

std::string BuildSummaryText(const SummaryInput& input, const SessionFormState& st)
{
    // Only the Korvane variant prints the three Tarnock blocks, even when those pages are in the
    // page set.
    const bool korvane = input.variant == SummaryVariant::Korvane;
    std::string s = "Session: " + input.sessionName;
    s += NL;
    // Blocks appear in this fixed order, and each one only when its page is in input.pages.
    if (input.pages.Has(Page::General))
        GeneralBlock(s, st);
    if (input.pages.Has(Page::TcpIp))
        TcpIpBlock(s, st, input.variant);
    if (input.pages.Has(Page::Email))
        EmailBlock(s, st);
    if (input.pages.Has(Page::QylMemory))
        MemoryBlock(s, st);
    if (input.pages.Has(Page::Spooler)) {
        s += NL;
        Line(s, 1, "Spooler", "", 2);
        Line(s, 2, "Email Spooler Jobs Attachments As: ", SpoolerChoice(st.jobAttachment), 2);
    }
    if (input.pages.Has(Page::Schemes)) {
        Line(s, 1, "Sound Scheme", "", 2);
        for (std::size_t i = 0; i < kSoundEvents; ++i)
            Line(s, 2,
                 std::string(SoundEvents()[i].caption) +
                     (st.sounds[i].enabled ? "  (enabled) = " : " (disabled) = "),
                 st.sounds[i].file);
    }
    if (korvane && input.pages.Has(Page::TarnockOpt))
        OptionsBlock(s, st);
    if (korvane && input.pages.Has(Page::TarnockBroadcast))
        BroadcastBlock(s, st);
    if (korvane && input.pages.Has(Page::TarnockAcl))
        AclBlock(s, st);
    return s;
}

} // namespace vek::session_properties
