// The page controls' decisions; see page_controls.h.
#include "client/session_properties/page_controls.h"

#include "platform/text/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/sysinfo.h>

namespace vek::session_properties {
namespace {

// Bytes per megabyte (1024 × 1024), shared by Megabytes and spnMemoryChange; for example
// 3221225472 bytes divide to exactly 3072, shown as "3072 MB".
constexpr double kMegabyte = 1048576.0;
// Each buffered event is counted as 3000 bytes, so the default 2500 entries make 7500000 bytes,
// about 7.15 MB, shown as "7 MB".
constexpr double kBytesPerEvent = 3000.0;

// Whole number, halves to even (the default rounding mode).
long long RoundHalfEven(double value)
{
    // llrint rounds in the current floating-point mode; in the default to-nearest mode 2.5 gives 2
    // and 3.5 gives 4.
    return std::llrint(value);
}

} // namespace

EmailProgramList FillEmailPrograms(bool mailAvailable, std::vector<common::MailClient> clients,
                                   const std::string& defaultId)
{
    EmailProgramList list;
    list.enabled = mailAvailable;
    // Without a mail hand-off the list stays disabled and empty, with selected -1 and no kept
    // name.
    if (!mailAvailable)
        return list;
    // The comparison is byte-wise std::string order, so upper-case names sort before lower-case
    // ones; stable_sort keeps the desktop's order among programs with equal names.
    std::stable_sort(
        clients.begin(), clients.end(),
        [](const common::MailClient& a, const common::MailClient& b) { return a.name < b.name; });
    list.clients = std::move(clients);
    // An empty default id skips the look-up, so keptName stays empty and a later save finds
    // nothing to compare against.
    list.keptName =
        defaultId.empty() ? std::string() : common::MailClientName(list.clients, defaultId);
    // With no programs listed but a name still found for the default, that default becomes the
    // single entry so the box can show it.
    if (list.clients.empty()) {
        if (!list.keptName.empty()) {
            list.clients.push_back({defaultId, list.keptName});
            list.selected = 0;
        }
        return list;
    }
    // Index 0 is the fallback when the default id is not listed; if ids repeat, the last matching
    // index wins.
    list.selected = 0;
    for (std::size_t i = 0; i < list.clients.size(); ++i)
        if (list.clients[i].id == defaultId)
            list.selected = static_cast<int>(i);
    return list;
}

// The first exact name match wins, so with duplicate names the one sorted earlier gives its id.
std::optional<std::string> EmailProgramId(const EmailProgramList& list, std::string_view name)
{
    for (const common::MailClient& c : list.clients)
        if (c.name == name)
            return c.id;
    return std::nullopt;
}

EmailPageLook EmailLook(bool mailAvailable, bool enabled, bool mapi)
{
    EmailPageLook look;
    look.mapiEnabled = mailAvailable && enabled;
    // Without a mail hand-off SMTP is forced even when mapi is true; with mailAvailable true and
    // mapi false it is checked too.
    look.smtpChecked = !mailAvailable || !mapi;
    // For example, mailAvailable true, enabled true and mapi true gives only the recipient button
    // among these parts; with mapi false it gives reply, address, server and time-out instead.
    if (look.smtpChecked) {
        look.replyShown = true;
        look.emailAddress = true;
        look.serverInfo = enabled;
        look.smtpTimeout = enabled;
    } else {
        look.recipientList = true;
    }
    // These three follow the Enable box whatever the transport is.
    look.smtpEnabled = enabled;
    look.userInfo = enabled;
    look.focusName = enabled;
    return look;
}

void chkAllClick(bool all, FeatureBoxes& boxes)
{
    // When `all` is false, the check marks are left as they were and only the boxes are
    // re-enabled.
    for (std::size_t i = 0; i < kFeatures; ++i) {
        if (all)
            boxes.checked[i] = true;
        boxes.enabled[i] = !all;
    }
    // This runs last so that Safeguard Management (box 0) is disabled again while Policy
    // Management (box 1) is checked, even after unchecking "All" re-enabled it.
    chkPolicyMgmtClick(boxes);
}

void chkPolicyMgmtClick(FeatureBoxes& boxes)
{
    const bool policy = boxes.checked[1];
    boxes.enabled[0] = !policy;
    // Safeguard's mark is only ever added here: unchecking Policy Management re-enables the box
    // but leaves it checked.
    boxes.checked[0] = boxes.checked[0] || policy;
}

AutoLogoffSpin chkEnableAutoOffClick(bool checked, int value)
{
    // Unchecking drops the previous value: the field becomes 0 with a minimum of 0.
    if (!checked)
        return {false, 0, 0};
    // For example, a value of 3 becomes 5, while 12 stays 12.
    return {true, 5, std::max(value, 5)};
}

bool cmdTryClick(std::string_view file, bool exists, common::MessageService& messages)
{
    if (exists)
        return true;
    // A blank or whitespace-only name returns false with no message.
    if (!platform::TrimView(file).empty())
        messages.Show("Sound Scheme Try Error",
                      "File \"" + std::string(file) +
                          "\" does not exist.  Please select a file that exists.",
                      common::MessageIcon::Error, common::MessageButtons::Ok);
    return false;
}

MemoryStatus ReadMemoryStatus()
{
    MemoryStatus status;
    struct sysinfo info {};
    // On failure every figure stays 0, including loadPercent.
    if (sysinfo(&info) != 0)
        return status;
    // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is treated as 1.
    const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status.totalPhys = std::uint64_t(info.totalram) * unit;
    // Available physical memory is counted as free RAM plus buffer RAM.
    status.availPhys = std::uint64_t(info.freeram + info.bufferram) * unit;
    status.totalPageFile = std::uint64_t(info.totalswap) * unit;
    status.availPageFile = std::uint64_t(info.freeswap) * unit;
    if (status.totalPhys > 0)
        status.loadPercent = static_cast<int>(100 - status.availPhys * 100 / status.totalPhys);
    return status;
}

std::string Megabytes(std::uint64_t bytes)
{
    return std::to_string(RoundHalfEven(double(bytes) / kMegabyte)) + " MB";
}

void tabQylMemoryShow(const MemoryStatus& status, SessionFormState& state)
{
    state.memoryLoad = std::to_string(status.loadPercent) + "%";
    state.availPhys = Megabytes(status.availPhys);
    state.availPageFile = Megabytes(status.availPageFile);
    // The sums are taken in bytes before rounding, so a total can differ by one from the sum of
    // the two figures shown above it.
    state.availTotal = Megabytes(status.availPhys + status.availPageFile);
    state.totalPhys = Megabytes(status.totalPhys);
    state.totalPageFile = Megabytes(status.totalPageFile);
    state.totalTotal = Megabytes(status.totalPhys + status.totalPageFile);
    // The allocation figure comes from the form's memoryEntries, not from the status.
    state.memAlloc = spnMemoryChange(state.memoryEntries);
}

std::string spnMemoryChange(int entries)
{
    // Negative counts are taken as 0, and anything under 1 MB is raised to it: 349 entries are
    // 1047000 bytes, about 0.998 MB, shown as "1 MB".
    const double megabytes =
        std::max(double(std::max(entries, 0)) * kBytesPerEvent / kMegabyte, 1.0);
    return std::to_string(RoundHalfEven(megabytes)) + " MB";
}

std::string OwnerText(int group, int user)
{
    char text[16];
    // `%.3d` pads each number to three digits, so group 5 and user 12 give "005,012".
    std::snprintf(text, sizeof text, "%.3d,%.3d", group, user);
    return text;
}

std::optional<std::string> cboOwnerButtonClick(bool loggedOn, std::string_view owner,
                                               const OwnerSelect& select,
                                               common::MessageService& messages)
{
    // The logged-off message comes first, so it shows even when no look-up function is set.
    if (!loggedOn) {
        messages.Show("Feature Not Available",
                      "Sorry, the user look up feature is not available while you are logged "
                      "off.  It will become available after you have successfully logged on.",
                      common::MessageIcon::Information, common::MessageButtons::Ok);
        return std::nullopt;
    }
    if (!select)
        return std::nullopt;
    const auto chosen = select(owner);
    // A cancelled look-up, or a group or user outside 0–255, returns nothing without a message.
    if (!chosen || chosen->first < 0 || chosen->first > 255 || chosen->second < 0 ||
        chosen->second > 255)
        return std::nullopt;
    return OwnerText(chosen->first, chosen->second);
}

bool cmdDelClick(const TAclEntry* selected, common::MessageService& messages)
{
    // With no entry selected, an error is shown and no question is asked.
    if (!selected) {
        common::ShowMessage(messages, common::MessageIcon::Error,
                            "Please select an ACL entry to delete.");
        return false;
    }
    // The default button is No; only a Yes answer returns true, so any other answer keeps the
    // entry.
    return messages.Show(common::CaptionOf(common::MessageIcon::Question),
                         "Are you sure you want to delete the ACL entry\nfor " + selected->userId +
                             "?",
                         common::MessageIcon::Question,
                         common::MessageButtons::YesNoDefaultNo) == common::MessageAnswer::Yes;
}

} // namespace vek::session_properties
