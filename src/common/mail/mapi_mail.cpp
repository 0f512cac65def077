// Mail through the desktop's mail composer; see mapi_mail.h.
#include "common/mail/mapi_mail.h"

#include "common/mail/mail_attachments.h"
#include "common/mail/mail_clients.h"
#include "common/mail/mail_message.h"
#include "common/mail/mailto.h"
#include "common/text/text_utils.h"
#include "platform/process/child_process.h"
#include "platform/secrets/wipe.h"

#include <array>
#include <vector>

namespace vek::common {

namespace {

constexpr std::array<const char*, 27> kMapiTexts = {
    "Success",
    "Aborted by user",
    "Mapi error",
    "Logon failure or Logon aborted",
    "Disk full",
    "Insufficient Memory",
    "Access denied",
    "Undocumented",
    "To many sessions",
    "To many files",
    "To many recipients",
    "Attachment not found",
    "Attachement open error",
    "Attachement write error",
    "Unknown recipient",
    "Illegal recipient type",
    "No Message error",
    "Invalid Message",
    "Text to large",
    "Invalid session",
    "type not supported",
    "Ambiguos recipient",
    "Message in use",
    "Mapi Network error",
    "Invalid edit fields",
    "Invalid recipient",
    "not supported",
};

constexpr const char* kComposer = "xdg-email";
constexpr const char* kComposerMissingText =
    "The desktop's mail composer (xdg-email, of the xdg-utils package) was not found.";
constexpr const char* kNoMailProgramText =
    "The desktop has no mail program set up to open the message.";

// xdg-email's exit statuses: 1 bad arguments, 2 a file missing, 3 a needed tool missing,
// 4 the action failed, 5 a file not readable.
int ComposerExitToMapi(int status)
{
    switch (status) {
    case 0:
        return kMapiSuccess;
    case 2:
        return kMapiAttachmentNotFound;
    case 5:
        return kMapiAttachmentOpenFailure;
    default:
        return kMapiFailure;
    }
}

// The composer's argument vector for an attachment file (empty: none).
std::vector<std::string> MailComposerArguments(const std::string& attachment,
                                               std::string_view subject, std::string_view body)
{
    // Subject and body travel inside one mailto link that we encode, not as --subject and --body:
    // xdg-email passes those through the shell's echo, which eats backslash sequences ("\c" ends
    // the text) and a lone "-n", and it answers "--help", "--manual" or "--version" anywhere in
    // its arguments with its usage text instead of a message. An encoded link has none of that.
    // Mail readers expect CR LF line breaks inside a mailto body.
    std::string link = BuildMailToLink("", OneLineHeaderText(subject), LineBreaksAs(body, "\r\n"),
                                       {.bodyName = "body", .skipEmptyFields = true});

    std::vector<std::string> argv{kComposer};
    if (!attachment.empty()) {
        argv.emplace_back("--attach");
        argv.push_back(attachment);
    }
    argv.push_back(std::move(link));
    return argv;
}

int SendThroughComposer(MessageService& messages, std::string_view path, std::string_view name,
                        std::string_view subject, std::string_view body)
{
    std::string attachment;
    if (!Trim(path).empty() || !Trim(name).empty()) {
        const MailAttachmentCopy copy = CopyMailAttachment(path, name);
        if (copy.mapiCode != kMapiSuccess) {
            ShowMapiError(messages, copy.mapiCode);
            return copy.mapiCode;
        }
        attachment = copy.file.string();
    }
    auto argv = MailComposerArguments(attachment, subject, body);
    const platform::ChildResult run = platform::RunChild(argv);
    // The arguments may carry a password of a notice mail.
    for (auto& arg : argv)
        platform::WipeSecret(arg.data(), arg.size());

    int code = kMapiFailure;
    std::string_view detail;
    if (run.status == platform::ChildResult::Status::Exited) {
        code = ComposerExitToMapi(run.code);
        if (run.code == 3)
            detail = kNoMailProgramText;
    } else if (run.status == platform::ChildResult::Status::NotFound) {
        detail = kComposerMissingText;
    }
    if (code != kMapiSuccess && !attachment.empty())
        DiscardMailAttachment(attachment);
    ShowMapiError(messages, code, detail);
    return code;
}

} // namespace

std::string MapiErrorText(int code)
{
    if (code < 0 || code >= static_cast<int>(kMapiTexts.size()))
        return "Unknown MAPI error";
    return kMapiTexts[static_cast<std::size_t>(code)];
}

std::string MapiErrorMessage(int code)
{
    return "MAPI Error " + std::to_string(code) + ": " + MapiErrorText(code);
}

void ShowMapiError(MessageService& messages, int code, std::string_view detail)
{
    if (code == kMapiSuccess || code == kMapiUserAbort)
        return;
    std::string text = MapiErrorMessage(code);
    if (!detail.empty())
        text += "\n\n" + std::string(detail);
    ShowMessage(messages, MessageIcon::Error, text);
}

int MapiSendMail(MessageService& messages, std::string_view path, std::string_view name,
                 std::string_view subject, std::string_view body)
{
    try {
        // No profiles here, so there is never a session to log on to first.
        return SendThroughComposer(messages, path, name, subject, body);
    } catch (...) {
        return kMapiFailure;
    }
}

int MapiSendAttachment(MessageService& messages, std::string_view path, std::string_view name)
{
    return MapiSendMail(messages, path, name, {}, {});
}

bool IsMapiAvailable()
{
    try {
        return platform::IsOnPath(kComposer) && HasMailClient();
    } catch (...) {
        return false;
    }
}

bool GetDefaultMapiProfile(std::string& /*name*/)
{
    return false;
}

} // namespace vek::common
