// The eliding label; see elided_label.h.
#include "common/ui/elided_label.h"

#include "common/ui/widget_parts.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <algorithm>

namespace vek::common::ui {

// Plain text keeps a host string from ever being read as markup.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The Ignored width lets the layout shrink the label below its text, and the text is then
    // elided to fit.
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

QString ElidedLabel::ShownText() const
{
    // Subtracts margin and indent on both sides. A label narrower than those is clamped to 0
    // rather than given a negative width.
    const int room = contentsRect().width() - 2 * margin() - 2 * indent();
    return fontMetrics().elidedText(full_, Qt::ElideRight, std::max(room, 0));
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
    // The room changes with the size, so the elision is recomputed after every resize.
    Refresh();
}

void ElidedLabel::Refresh()
{
    const QString shown = ShownText();
    if (text() != shown)
        setText(shown);
    // When the text fits, the tooltip shows the hint; when it is cut, it shows the full text.
    setToolTip(PlainToolTip(shown == full_ ? hint_ : full_));
}

} // namespace vek::common::ui
