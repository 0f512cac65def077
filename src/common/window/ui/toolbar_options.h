// The "Toolbar" submenu of a window with a toolbar: show or hide it, text labels under the
// buttons, and buttons always coloured instead of grey until the pointer is over them.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace vek::common::ui {

// A toolbar button's icon: grey while the button is not hot, coloured under the pointer.
QIcon ToolbarIcon(const QPixmap& grey, const QPixmap& coloured);

class TToolBarOptions {
public:
    // Inserts the submenu "Toolbar" as the first entry of `menuItem`, with "Show Toolbar" (object
    // name "mnuShowTb"), "Show Text Labels" and "Always Colored". The entries belong to the menu;
    // the window that makes this object keeps it as long as the menu.
    TToolBarOptions(QMenu& menuItem, QWidget& container, QToolBar& toolbar);

    QMenu* Submenu() const { return submenu_; }
    QAction* ShowToolbar() const { return showToolbar_; }
    QAction* ShowTextLabels() const { return showTextLabels_; }
    QAction* AlwaysColored() const { return alwaysColored_; }

private:
    QPointer<QMenu> submenu_;
    QPointer<QAction> showToolbar_;
    QPointer<QAction> showTextLabels_;
    QPointer<QAction> alwaysColored_;
};

} // namespace vek::common::ui
