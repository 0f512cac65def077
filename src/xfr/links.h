// Links of the about box, built with proper encoding.
#pragma once

#include <QString>
#include <QUrl>

namespace vek::xfr {

// mailto:<address>?subject=<subject>&Body=<body>, each part percent-encoded.
QUrl MailLink(const QString& address, const QString& subject, const QString& body);
// The web address of a link caption, over https.
QUrl WebLink(const QString& caption);
// The subject of the support mail, filled with the about box's version label.
QString SupportMailSubject(const QString& versionLabel);

} // namespace vek::xfr
