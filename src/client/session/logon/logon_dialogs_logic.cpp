// The logic of the change-password and remote-logon dialogs; see logon_dialogs_logic.h.
#include "client/session/logon/logon_dialogs_logic.h"

#include "common/password/password_mask.h"
#include "common/text/html_format.h"

namespace vek::session {

namespace {

// One "*" per character (a UTF-8 sequence counts once).
std::string Masked(std::string_view text)
{
    // Only lead bytes count: a byte whose top two bits are 10 is a UTF-8 continuation byte and
    // adds nothing. So "é" stored as C3 A9 gives one "*", "ab" gives "**", and an empty box gives
    // an empty string.
    std::string out;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            out += '*';
    return out;
}

} // namespace

bool TChgPasswordLogic::ConfirmOk(std::string_view newPassword, std::string_view confirmation,
                                  std::string_view programTitle, common::MessageService& messages)
{
    // The comparison is byte for byte, so two empty boxes pass, and a trailing blank in only one
    // box fails.
    if (newPassword == confirmation)
        return true;
    messages.Show(programTitle, kMismatch, common::MessageIcon::Error, common::MessageButtons::Ok);
    return false;
}

TChgPasswordLogic::BoxState TChgPasswordLogic::GenerateToggled(bool ticked, std::string_view mask)
{
    // The braces follow BoxState's field order (enabled, masked, text). Ticked gives {false,
    // false, generated}; cleared gives {true, true, empty}.
    if (ticked)
        return {false, false, common::GeneratePassword(mask)};
    return {true, true, {}};
}

std::string TChgPasswordLogic::PlainText(std::string_view caption, std::string_view newPassword,
                                         std::string_view confirmation)
{
    return std::string(caption) + "\n\n\tNew Password: " + Masked(newPassword) +
           "\n\tConfirm Password: " + Masked(confirmation) + "\n";
}

std::string TChgPasswordLogic::HtmlBody(std::string_view caption, std::string_view newPassword,
                                        std::string_view confirmation)
{
    // Only the caption is HTML-escaped; the masked values are all asterisks and need no escaping.
    return "<h3>" + common::HtmlEscape(caption) +
           "</h3>\n<blockquote>\n<p>New Password: " + Masked(newPassword) +
           "</p>\n<p>Confirm Password: " + Masked(confirmation) + "</p>\n</blockquote>\n";
}

std::string TRemoteLogonLogic::Prompt(std::string_view node)
{
    return "Please provide your password for node: " + std::string(node);
}

} // namespace vek::session
