// Where windows open; see window_placement.h.
#include "common/ui/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace vek::common::ui {
namespace {

// The frame is what the user sees; before the window is shown it is the window's own geometry.
void CentreAt(QWidget& window, QPoint centre)
{
    const QRect frame = window.frameGeometry();
    window.move(centre - (frame.center() - frame.topLeft()));
}

} // namespace

void CentreOnOwner(QWidget& window)
{
    if (const QWidget* owner = window.parentWidget())
        CentreAt(window, owner->window()->frameGeometry().center());
}

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CentreAt(window, screen->availableGeometry().center());
}

} // namespace vek::common::ui
