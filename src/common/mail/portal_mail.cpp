// Mail through the desktop portal; see portal_mail.h.
#include "common/mail/portal_mail.h"

#include "common/mail/mail_message.h"
#include "common/mail/mapi_mail.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QVariantMap>
#include <string>

namespace vek::common {

namespace {

// The bus name, object path and interface of the desktop portal; the probe and the compose call
// both address this one object.
constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kEmail = "org.freedesktop.portal.Email";
// Each call below blocks, waiting at most ten seconds, so a hung portal stalls the caller that
// long.
constexpr int kCallTimeoutMs = 10000;

QString FromUtf8(std::string_view text)
{
    // The length is passed explicitly because a string_view need not end in a NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

bool PortalMailAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The probe reads the Email interface's "version" property; an error reply or a timeout is not
    // a ReplyMessage, so only an answered read counts as available.
    QDBusMessage get =
        QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    get << QString::fromLatin1(kEmail) << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

int PortalSendMail(MessageService& messages, std::string_view subject, std::string_view body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    int code = kMapiFailure;
    if (bus.isConnected()) {
        QVariantMap options;
        options.insert("subject", FromUtf8(OneLineHeaderText(subject)));
        options.insert("body", FromUtf8(LineBreaksAs(body, "\r\n")));
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kEmail, "ComposeEmail");
        // The empty string fills ComposeEmail's parent-window argument; no address option is set,
        // so the mail opens without a recipient.
        call << QString() << options;
        const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage)
            code = kMapiSuccess;
    }
    // ShowMapiError shows nothing on success, so this text appears only with a failure, including
    // when the session bus is not connected at all.
    ShowMapiError(messages, code, "The desktop portal did not open the mail program.");
    return code;
}

} // namespace vek::common
