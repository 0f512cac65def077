// The about box's web link and the subject of its support mail.
#pragma once

#include <QString>
#include <QUrl>

namespace vek::xfr {

// The web address of a link caption, over https.
QUrl WebLink(const QString& caption);
// The subject of the support mail, filled with the about box's version label.
QString SupportMailSubject(const QString& versionLabel);

} // namespace vek::xfr
