// The result page and the notice mail; see notice_mail.h.
#include "client/wizard/reports/notice_mail.h"

#include "platform/secrets/wipe.h"

#include <algorithm>
#include <cstring>

namespace vek::wizard::reports {

// The password is read back from the record's second copy, so it is what SetPassword last stored,
// cut to 64 characters. It is masked unless `generated` is true.
TResultPageView ResultPageEnter(const TPwdChangeRecord& record, bool generated)
{
    TResultPageView view;
    view.lblNskUser = record.Alias() ? "Alias:" : "User:";
    view.txtNskUser = record.TargetName();
    view.txtNotifyPwd = SecondPasswordCopy(record);
    view.passwordMasked = !generated;
    return view;
}

// The text stops at the first NUL in the 65-byte field, or at the field's end when there is none,
// so it never runs into the next field. For example, "abc" followed by 62 zeros gives "abc".
std::string SecondPasswordCopy(const TPwdChangeRecord& record)
{
    const auto field = record.Bytes().subspan(record::kPasswordAgain, record::kPasswordSize);
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    return std::string(field.begin(), end);
}

// An empty list gives false.
bool AnyPasswordChanged(const std::vector<ResultRow>& progress)
{
    return std::any_of(progress.begin(), progress.end(),
                       [](const ResultRow& row) { return row.state == RowState::Success; });
}

// Rows in any state other than Success are left out. A null `progress` gives the heading with no
// system lines. The password line has no line break of its own; the "\r\n\r\n" that follows
// separates it from the user's text.
std::string NoticeBody(const NoticeInput& in)
{
    std::string body = "The password for logon id \"" + in.user +
                       "\" has been changed on the following systems:\r\n\r\n";
    if (in.progress)
        for (const ResultRow& row : *in.progress)
            if (row.state == RowState::Success)
                body += "\t- " + row.system + "\r\n";
    body += "\r\n\r\n";
    if (in.includePassword)
        body += "Password has been changed to: " + in.password;
    body += "\r\n\r\n" + in.text;
    return body;
}

// `in` is taken by value, so clearing includePassword and wiping the password affect only this
// copy, never the caller's input.
bool wipgResultFinishButtonClick(NoticeInput in, std::string_view subject, NoticeMailer& mailer,
                                 common::MessageService& messages)
{
    // A null progress list counts as no success.
    if (!in.progress || !AnyPasswordChanged(*in.progress)) {
        messages.Show(kNoticeUnnecessaryCaption, kNoticeUnnecessaryText,
                      common::MessageIcon::Warning, common::MessageButtons::Ok);
        return false;
    }
    if (in.includePassword && !mailer.Private()) {
        messages.Show(kNoticeWithoutPasswordCaption, kNoticeWithoutPasswordText,
                      common::MessageIcon::Warning, common::MessageButtons::Ok);
        in.includePassword = false;
    }
    std::string body = NoticeBody(in);
    mailer.Compose(subject, body);
    // The wipes come after Compose returns, so Compose must take what it needs from its views
    // before it returns.
    platform::WipeSecret(body.data(), body.size());
    platform::WipeSecret(in.password.data(), in.password.size());
    return true;
}

} // namespace vek::wizard::reports
