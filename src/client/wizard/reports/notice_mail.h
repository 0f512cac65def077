// The result page of the wizard: what it shows on entry and the notice mail its Finish composes
// for the user to address and send.
#pragma once

#include "client/wizard/pwd_change_messages.h"
#include "client/wizard/wizard_loops.h"
#include "common/window/message_service.h"

#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard::reports {

// The result page's controls on entry.
struct TResultPageView {
    std::string lblNskUser;     // "Alias:" or "User:"
    std::string txtNskUser;     // the target's name
    std::string txtNotifyPwd;   // the new password (the record's second copy)
    bool passwordMasked = true; // shown as "*" unless the password was generated
};
TResultPageView ResultPageEnter(const TPwdChangeRecord& record, bool generated);

// The record's second password copy, read within its field.
std::string SecondPasswordCopy(const TPwdChangeRecord& record);

// True when some row of the progress list has the status "Success".
bool AnyPasswordChanged(const std::vector<ResultRow>& progress);

struct NoticeInput {
    std::string user; // txtUser: the target user
    const std::vector<ResultRow>* progress = nullptr;
    bool includePassword = false; // chkNotifyIncPwd
    std::string password;         // txtNotifyPwd
    std::string text;             // memNotifyText, lines joined by CR LF
};
// The notice body: the systems whose change succeeded, the password when it is included, the
// user's text.
std::string NoticeBody(const NoticeInput& in);

inline constexpr std::string_view kNoticeUnnecessaryCaption = "Email Notification Unnecessary";
inline constexpr std::string_view kNoticeUnnecessaryText =
    "No passwords have been successfully changed, so an \"Email Password Change Notification\" "
    "is not neccessary.";
inline constexpr std::string_view kNoticeWithoutPasswordCaption =
    "Email Password Change Notification";
inline constexpr std::string_view kNoticeWithoutPasswordText =
    "The desktop's mail program can only be handed this notice on a command line, where other "
    "users of this computer could read it, so the new password is left out of the notice.";

// How the notice reaches the desktop's mail program.
class NoticeMailer {
public:
    virtual ~NoticeMailer() = default;
    // True when the notice reaches the mail program without passing a command line (the
    // desktop portal), so it may carry the password.
    virtual bool Private() = 0;
    // Opens the mail program's compose window with no recipient; errors are shown here.
    virtual void Compose(std::string_view subject, std::string_view body) = 0;
};

// Finish on the result page with the notice wanted: the "not neccessary" box when no change
// succeeded, else the notice composed. A password wanted in a notice that could only travel on
// a command line is left out, with a warning. True when a notice was composed.
bool wipgResultFinishButtonClick(NoticeInput in, std::string_view subject, NoticeMailer& mailer,
                                 common::MessageService& messages);

} // namespace vek::wizard::reports
