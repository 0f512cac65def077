// The eliding label; see elided_label.h.
#include "common/window/ui/elided_label.h"

#include "common/window/ui/widget_parts.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace vek::common::ui {

// Plain text shows a name exactly as typed, and no wrapping keeps it on one line. The Ignored
// horizontal policy lets the layout set the width whatever the text's size hint is.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void ElidedLabel::SetFullText(const QString& text)
{
    full_ = text;
    Refresh();
}

void ElidedLabel::SetHint(const QString& hint)
{
    hint_ = hint;
    Refresh();
}

void ElidedLabel::SetWholeWords(bool wholeWords)
{
    wholeWords_ = wholeWords;
    Refresh();
}

QString ElidedLabel::ShownText() const
{
    // The room is the contents width less the margin and indent on both sides. It is clamped at 0,
    // so a very narrow label never asks for a negative width.
    const int room = std::max(contentsRect().width() - 2 * margin() - 2 * indent(), 0);
    const QFontMetrics metrics = fontMetrics();
    const QString elided = metrics.elidedText(full_, Qt::ElideRight, room);
    if (!wholeWords_ || elided == full_)
        return elided;
    // The longest run of whole words, each with the blank after it, that leaves room for "…".
    const QString ellipsis(QChar(0x2026));
    QString shown = ellipsis;
    // The blanks are walked from left to right, and each candidate is longer than the one before,
    // so the first that overflows ends the search. With "Ann Bob Carl", where only "Ann Bob …"
    // fits, "Ann Bob …" is shown. If not even the first word fits, "…" alone is shown.
    for (qsizetype blank = full_.indexOf(u' '); blank >= 0;
         blank = full_.indexOf(u' ', blank + 1)) {
        const QString words = full_.left(blank + 1) + ellipsis;
        if (metrics.horizontalAdvance(words) > room)
            break;
        shown = words;
    }
    return shown;
}

QSize ElidedLabel::minimumSizeHint() const
{
    // As narrow as "…": the window's layout decides the width, never the text.
    const QSize hint = QLabel::minimumSizeHint();
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), hint.height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refresh();
}

void ElidedLabel::Refresh()
{
    const QString shown = ShownText();
    // The text is only set when it changed, so each resize does not set the same text again.
    if (text() != shown)
        setText(shown);
    // While the whole text shows, the tooltip is the hint; once the text is cut, it is the full
    // text.
    setToolTip(PlainToolTip(shown == full_ ? hint_ : full_));
}

} // namespace vek::common::ui
