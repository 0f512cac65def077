// Where windows open; see window_placement.h.
#include "common/window/ui/window_placement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vek::common::ui {
namespace {

// The frame is what the user sees; before the window is shown it is the window's own geometry.
// A window that would stand partly off the screen's available area is moved onto it, as far as
// it fits.
void CentreAt(QWidget& window, QPoint centre, const QScreen* screen)
{
    QRect placed(QPoint(), window.frameGeometry().size());
    placed.moveCenter(centre);
    if (screen) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), area.left(),
                                   std::max(area.left(), area.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), area.top(),
                                  std::max(area.top(), area.bottom() - placed.height() + 1)));
    }
    window.move(placed.topLeft());
}

} // namespace

void CentreOnOwner(QWidget& window)
{
    if (const QWidget* owner = window.parentWidget()) {
        const QWidget* top = owner->window();
        CentreAt(window, top->frameGeometry().center(), top->screen());
    } else {
        CentreOnScreen(window);
    }
}

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CentreAt(window, screen->availableGeometry().center(), screen);
}

} // namespace vek::common::ui
