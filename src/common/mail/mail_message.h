// Mail sent directly, without the user's mail program: a plain-text message with optional file
// attachments, composed as an Internet message (MIME) and handed to the local `sendmail -t -i`.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

struct MailFile {
    std::string path; // the file to attach
    std::string name; // the file name the recipient sees; empty: the file's own name
};

struct MailMessage {
    std::vector<std::string> to; // at least one address
    std::vector<std::string> cc;
    std::string subject;
    std::string body; // UTF-8 plain text
    std::vector<MailFile> attachments;
};

// What makes each composed message unique; tests fix them, SendMail draws them afresh.
struct MailStamp {
    std::time_t date = 0;
    std::string messageId; // without the angle brackets
    std::string boundary;  // separates the parts of a message with attachments
};

struct MailResult {
    bool ok = false;
    std::string text; // the message when composing succeeded, else the reason it failed
};

// A header text on one line: every run of CR and LF becomes one space.
std::string OneLineHeaderText(std::string_view text);

// The text with every line break (CR LF, LF or a lone CR) made `lineBreak`.
std::string LineBreaksAs(std::string_view text, std::string_view lineBreak);

// True for one bare address (local@domain) of printable ASCII without blanks, quotes, brackets,
// separators or control characters, at most 254 characters.
bool IsPlainMailAddress(std::string_view address);

// The message as sendmail reads it (lines end in LF; sendmail makes them CR LF): Date, To, Cc,
// Subject (RFC 2047 encoded when it is not plain ASCII, on one line), Message-ID and MIME
// headers, then the body (7bit when it is short-lined ASCII, else UTF-8 in base64) and, with
// attachments, a multipart/mixed message with each file in base64. Fails with a clear text when
// there is no recipient, an address is not plain, a subject holds a NUL or a file cannot be read
// (at most 32 MiB each).
MailResult ComposeMailMessage(const MailMessage& message, const MailStamp& stamp);

// Composes the message and pipes it to `sendmail -t -i` (found on PATH). ok, or a text saying
// why not: the composition's reason, sendmail missing, its exit status. The message, which may
// hold a password, is wiped from memory afterwards and never logged.
MailResult SendMail(const MailMessage& message);

} // namespace vek::common
