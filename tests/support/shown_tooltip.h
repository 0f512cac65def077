// The tooltip on show as its reader sees it: a tooltip that Qt takes for rich text is drawn as
// such, so its markup is read, not shown.
#pragma once

#include <QString>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace vek::test {

// What the tooltip on show reads; empty when none is shown.
inline QString ShownToolTip()
{
    if (!QToolTip::isVisible())
        return {};
    const QString tip = QToolTip::text();
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

// A host's text that Qt would take for rich text: an image to load and a link to follow.
inline const QString kMarkupLikeText =
    QStringLiteral("<b>bold</b> <img src=\"http://example.invalid/p.png\"> <a href=\"x\">link</a>");

} // namespace vek::test
