// The toolbar submenu; see toolbar_options.h.
#include "common/window/ui/toolbar_options.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

namespace vek::common::ui {
namespace {

// Each button's own (grey until hot) icon, kept while "Always Colored" shows the coloured one.
constexpr const char* kOwnIconProperty = "vekOwnIcon";

// When switched on, every button but the separators gets an icon made of its Active pixmap alone,
// at the toolbar's icon size, so it is drawn coloured in every mode. When switched off, the stored
// icon is put back. A button that never had its icon stored is left as it is.
void SetAlwaysColored(QToolBar& toolbar, bool coloured)
{
    for (QAction* action : toolbar.actions()) {
        if (action->isSeparator())
            continue;
        if (coloured) {
            // The icon is stored only once, so a second "on" does not replace the
            // grey-and-coloured original with the coloured-only copy.
            if (!action->property(kOwnIconProperty).isValid())
                action->setProperty(kOwnIconProperty, action->icon());
            const QIcon own = action->property(kOwnIconProperty).value<QIcon>();
            action->setIcon(QIcon(own.pixmap(toolbar.iconSize(), QIcon::Active)));
        } else if (action->property(kOwnIconProperty).isValid()) {
            action->setIcon(action->property(kOwnIconProperty).value<QIcon>());
            // Clearing the property lets the next "on" store whatever icon the button has by then.
            action->setProperty(kOwnIconProperty, QVariant());
        }
    }
}

} // namespace

// Two pixmaps in one icon: the Normal mode draws the grey one and the Active mode the coloured
// one.
QIcon ToolbarIcon(const QPixmap& grey, const QPixmap& coloured)
{
    QIcon icon;
    icon.addPixmap(grey, QIcon::Normal);
    icon.addPixmap(coloured, QIcon::Active);
    return icon;
}

TToolBarOptions::TToolBarOptions(QMenu& menuItem, QWidget& container, QToolBar& toolbar)
{
    // The submenu is a child of `menuItem`, so the menu owns it and deletes it.
    submenu_ = new QMenu(QStringLiteral("Toolbar"), &menuItem);
    // With no entries the submenu is appended, which also makes it the first entry.
    QAction* first = menuItem.actions().isEmpty() ? nullptr : menuItem.actions().first();
    menuItem.insertMenu(first, submenu_);

    // The connections live as long as the submenu, which may outlive the container or the toolbar;
    // the guarded pointers become null then, and each handler does nothing.
    QPointer<QWidget> box(&container);
    QPointer<QToolBar> bar(&toolbar);

    showToolbar_ = submenu_->addAction(QStringLiteral("Show Toolbar"));
    showToolbar_->setObjectName(QStringLiteral("mnuShowTb"));
    showToolbar_->setCheckable(true);
    // isHidden rather than isVisible: a container that was not hidden explicitly counts as shown
    // even while its window is not yet on the screen.
    showToolbar_->setChecked(!container.isHidden());
    QObject::connect(showToolbar_, &QAction::toggled, submenu_, [box](bool on) {
        if (box)
            box->setVisible(on);
    });

    showTextLabels_ = submenu_->addAction(QStringLiteral("Show Text Labels"));
    showTextLabels_->setCheckable(true);
    // Only text under the icon counts as checked; any other style starts the entry unchecked.
    showTextLabels_->setChecked(toolbar.toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
    QObject::connect(showTextLabels_, &QAction::toggled, submenu_, [box, bar](bool on) {
        if (!bar)
            return;
        bar->setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        // Let the buttons take their new size before the container follows it.
        QCoreApplication::processEvents();
        bar->adjustSize();
        if (box)
            box->setFixedHeight(bar->sizeHint().height());
    });

    alwaysColored_ = submenu_->addAction(QStringLiteral("Always Colored"));
    alwaysColored_->setCheckable(true);
    // The entry always starts unchecked and does not read the buttons' icons.
    QObject::connect(alwaysColored_, &QAction::toggled, submenu_, [bar](bool on) {
        if (bar)
            SetAlwaysColored(*bar, on);
    });
}

} // namespace vek::common::ui
