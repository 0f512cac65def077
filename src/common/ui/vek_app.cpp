// The busy-state object's event filter, idle quit and cursor.
#include "common/ui/vek_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace vek::common {

namespace {

constexpr int kMainLoopLevel = 1; // the application's own exec()

void PumpEvents()
{
    QCoreApplication::processEvents();
}

// A close that the window manager (or the taskbar) sends to a top-level window.
bool IsWindowManagerClose(QObject* watched, const QEvent* event)
{
    if (event->type() != QEvent::Close || !event->spontaneous()) {
        return false;
    }
    // The widget of a top-level window gets the close as spontaneous only when it came from
    // outside; the program's own close() reaches it as a plain event and passes.
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow();
}

// Whether the object belongs to a window that takes input while busy. Input reaches a window's
// QWindow before its widgets, so both are asked.
bool TakesInputWhileBusy(QObject* watched)
{
    const QWidget* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        if (const auto* window = qobject_cast<QWindow*>(watched)) {
            for (const QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == window)
                    widget = top;
        }
    }
    return widget != nullptr && widget->window()->property(kTakesInputWhileBusy).toBool();
}

// The events that are user input and are dropped while busy. Paint, timer, window-management
// and posted events pass.
bool IsBusyBlockedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride: // shortcuts are tried before the key is delivered
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

TVekApp::TVekApp(QObject* parent) : QObject(parent), state_(PumpEvents)
{
    auto* app = QCoreApplication::instance();
    if (app == nullptr) {
        return; // nothing to watch: the counter still works, input is not filtered
    }
    app->installEventFilter(this);
    if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TVekApp::OnIdle);
    }
}

TVekApp::~TVekApp()
{
    if (auto* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    HourglassOff();
}

void TVekApp::SetBusyHandlers(std::function<void()> busyStart, std::function<void()> busyEnd)
{
    state_.SetBusyHandlers(std::move(busyStart), std::move(busyEnd));
}

void TVekApp::BeginBusy()
{
    state_.BeginBusy();
}

void TVekApp::EndBusy()
{
    state_.EndBusy();
}

void TVekApp::ClearBusy()
{
    state_.ClearBusy();
}

bool TVekApp::IsBusy() const
{
    return state_.IsBusy();
}

void TVekApp::SuspendBusy()
{
    state_.SuspendBusy();
}

void TVekApp::ResumeBusy()
{
    state_.ResumeBusy();
}

void TVekApp::HourglassOn()
{
    if (!cursorSet_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    PumpEvents();
}

void TVekApp::HourglassOff()
{
    if (cursorSet_) {
        QGuiApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

bool TVekApp::eventFilter(QObject* watched, QEvent* event)
{
    if (!state_.IsBusy()) {
        return false;
    }
    if (IsBusyBlockedInput(event->type())) {
        if (TakesInputWhileBusy(watched))
            return false;
        // An accepted override tells the shortcut map that no shortcut may take the key.
        event->accept();
        return true;
    }
    if (IsWindowManagerClose(watched, event)) {
        // Closing a window now would delete it under the host request that waits below.
        event->ignore();
        return true;
    }
    return false;
}

void TVekApp::OnIdle()
{
    if (QuitRequest && QThread::currentThread()->loopLevel() == kMainLoopLevel) {
        QCoreApplication::exit(0);
    }
}

} // namespace vek::common
