// mailto links; see send_mail_to.h.
#include "common/mail/ui/send_mail_to.h"

#include "common/mail/mailto.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QUrl>

namespace vek::common::ui {

QUrl MailToUrl(std::string_view address, std::string_view subject, std::string_view body)
{
    const std::string link = BuildMailToLink(address, subject, body);
    // The link is encoded already: take it as it stands, without a second encoding.
    return QUrl::fromEncoded(QByteArray(link.data(), static_cast<qsizetype>(link.size())),
                             QUrl::StrictMode);
}

bool SendMailTo(std::string_view address, std::string_view subject, std::string_view body)
{
    const QUrl url = MailToUrl(address, subject, body);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace vek::common::ui
