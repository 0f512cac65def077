// Mail through the desktop's own mail program: a new message, with an attachment or without,
// opened in the program's compose window for the user to address and send; whether such a
// program is there, which mail programs the desktop knows and which one is its default.
#pragma once

#include "common/window/message_service.h"

#include <string>
#include <string_view>

namespace vek::common {

// Mail error codes, numbered as the classic simple mail interface numbers them.
inline constexpr int kMapiSuccess = 0;
inline constexpr int kMapiUserAbort = 1;
inline constexpr int kMapiFailure = 2;
inline constexpr int kMapiAttachmentNotFound = 11;
inline constexpr int kMapiAttachmentOpenFailure = 12;
inline constexpr int kMapiAttachmentWriteFailure = 13;
inline constexpr int kMapiAmbiguousRecipient = 21;

// Address-type prefixes of recipient addresses.
inline constexpr const char* kMapiSmtpPrefix = "SMTP:";
inline constexpr const char* kMapiFaxPrefix = "FAX:";

// The text of a mail error code; codes outside 0..26 get "Unknown MAPI error".
std::string MapiErrorText(int code);

// "MAPI Error <code>: <text>".
std::string MapiErrorMessage(int code);

// Shows MapiErrorMessage in an error box with an OK button, followed by `detail` (after an empty
// line) when there is one. Codes 0 (success) and 1 (cancelled by the user) show nothing.
void ShowMapiError(MessageService& messages, int code, std::string_view detail = {});

// Opens a new message in the desktop's mail program (xdg-email) with the subject, the body and,
// when `path` or `name` is not blank, the file `path` attached under the file name `name` (the
// file is copied, so the caller may delete its own at once). No recipient is set. Every failure
// is shown through `messages` as ShowMapiError does and otherwise swallowed; the result is the
// mail error code (the composer cannot report a cancelled mail, so 1 never comes back).
int MapiSendMail(MessageService& messages, std::string_view path, std::string_view name,
                 std::string_view subject, std::string_view body);

// MapiSendMail with an empty subject and body.
int MapiSendAttachment(MessageService& messages, std::string_view path, std::string_view name);

// True when the mail composer (xdg-email) is on PATH and the desktop has a mail program for
// mailto links.
bool IsMapiAvailable();

// There are no mail profiles on this platform: always false, `name` unchanged.
bool GetDefaultMapiProfile(std::string& name);

} // namespace vek::common
