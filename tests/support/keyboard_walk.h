// A window walked by the keyboard as a user walks it: key presses go to the focused widget of the
// active window, never to a control picked by the test.
#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPoint>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vek::test {

// Makes `window` the active window, so its focused widget gets the keys; false (with a failure
// noted) when it never becomes active.
inline bool Activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (QTest::qWaitForWindowActive(&window))
        return true;
    ADD_FAILURE() << "the window never became active";
    return false;
}

// Presses `key` on the focused widget of the active window (the window when nothing has focus).
inline void Press(QWidget& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, static_cast<Qt::Key>(key), modifiers);
}

// The pages Ctrl+Tab (Ctrl+Shift+Tab when `backwards`) lands on, one press a page of `pages`, by
// object name ("#" and its index for a page without one). Focus starts in the pages, where a
// user's is.
inline QStringList PagesByCtrlTab(QTabWidget& pages, bool backwards = false)
{
    QWidget& window = *pages.window();
    if (!Activate(window))
        return {};
    if (QWidget* focus = QApplication::focusWidget();
        focus == nullptr || !pages.isAncestorOf(focus))
        pages.setFocus(Qt::OtherFocusReason);
    const Qt::KeyboardModifiers modifiers =
        backwards ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    QStringList landed;
    for (int i = 0; i < pages.count(); ++i) {
        Press(window, Qt::Key_Tab, modifiers);
        const QString name = pages.currentWidget()->objectName();
        landed << (name.isEmpty() ? QStringLiteral("#%1").arg(pages.currentIndex()) : name);
    }
    return landed;
}

// The name of the control that has the focus: an unnamed part (a combo box's line edit) goes by
// the name of the control it belongs to.
inline QString FocusName()
{
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            return w->objectName();
    return {};
}

// The controls Tab walks through from the focused one, by FocusName, until it comes back (at
// most `most` presses).
inline QStringList TabWalk(QWidget& window, int most = 40)
{
    const QString start = FocusName();
    QStringList walked{start};
    for (int i = 0; i < most; ++i) {
        Press(window, Qt::Key_Tab);
        if (FocusName() == start)
            break;
        walked << FocusName();
    }
    return walked;
}

// The menu a key opened: its entries (separators and hidden entries left out) and the point it
// opened at; no entries when none opened.
struct OpenedMenu {
    QStringList entries;
    QPoint at;
};

// Presses `key` on the focused widget and closes the menu it opens, whether the menu runs its
// own loop or only shows.
inline OpenedMenu MenuByKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers)
{
    OpenedMenu opened;
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || seen)
            return;
        seen = true;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible())
                opened.entries << action->text();
        opened.at = menu->pos();
        menu->close();
    });
    poll.start(5);
    Press(window, key, modifiers);
    for (int i = 0; i < 40 && !seen; ++i)
        QTest::qWait(10);
    // The window is active again once its menu has gone, as on a desktop (the offscreen platform
    // leaves no window active).
    if (QApplication::activeWindow() != &window)
        Activate(window);
    return opened;
}

// The current item of `view` on the screen.
inline QRect CurrentItemOnScreen(const QAbstractItemView& view)
{
    const QRect item = view.visualRect(view.currentIndex());
    return {view.viewport()->mapToGlobal(item.topLeft()), item.size()};
}

} // namespace vek::test
