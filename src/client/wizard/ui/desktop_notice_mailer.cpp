// The notice mail through the desktop; see desktop_notice_mailer.h.
#include "client/wizard/ui/desktop_notice_mailer.h"

#include "common/mail/mapi_mail.h"
#include "common/mail/portal_mail.h"

namespace vek::wizard::ui {

bool DesktopNoticeMailer::Private()
{
    // Returns true only when the portal path will be taken, because Compose tests the same
    // condition.
    return common::PortalMailAvailable();
}

void DesktopNoticeMailer::Compose(std::string_view subject, std::string_view body)
{
    // The portal is tested again on each call; without it, the mail layer composes the mail with
    // its two list arguments empty.
    if (common::PortalMailAvailable())
        common::PortalSendMail(messages_, subject, body);
    else
        common::MapiSendMail(messages_, {}, {}, subject, body);
}

bool NoticeMailAvailable()
{
    // Either path is enough for mailing to be offered.
    return common::PortalMailAvailable() || common::IsMapiAvailable();
}

} // namespace vek::wizard::ui
