// About-box links; see links.h.
#include "xfr/links.h"

namespace vek::xfr {

QUrl WebLink(const QString& caption)
{
    QString host = caption.trimmed();
    for (const char* scheme : {"https://", "http://"}) {
        if (host.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            host = host.mid(static_cast<int>(qstrlen(scheme)));
    }
    // StrictMode makes QUrl reject a caption with invalid characters, yielding an invalid URL
    // instead of a silently corrected one.
    return QUrl(QStringLiteral("https://") + host, QUrl::StrictMode);
}

QString SupportMailSubject(const QString& versionLabel)
{
    return QStringLiteral("To VEK Support team, Tarnock XP v.%1").arg(versionLabel);
}

} // namespace vek::xfr
