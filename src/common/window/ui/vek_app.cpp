// The busy-state object's event filter, idle quit and cursor.
#include "common/window/ui/vek_app.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace vek::common {

namespace {

constexpr int kMainLoopLevel = 1; // the application's own exec()

void PumpEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

// A dialog or box of its own that blocks the program's other windows until it goes.
bool IsModalWindow(QObject* watched)
{
    if (!watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    return widget->isWindow() && widget->isModal();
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

TVekApp::TVekApp(Handler pumpEvents) : pump_(pumpEvents ? std::move(pumpEvents) : PumpEvents)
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

void TVekApp::SetBusyHandlers(Handler busyStart, Handler busyEnd)
{
    busyStart_ = std::move(busyStart);
    busyEnd_ = std::move(busyEnd);
}

void TVekApp::BeginBusy()
{
    if (!Suspended() && counter_ == 0)
        DoBusyStart();
    ++counter_; // also while suspended, so the depth stays balanced with EndBusy
}

void TVekApp::EndBusy()
{
    if (--counter_ <= 0) {
        counter_ = 0;
        DoBusyEnd();
    }
}

void TVekApp::ClearBusy()
{
    counter_ = 0;
    DoBusyEnd();
}

void TVekApp::SuspendBusy()
{
    savedCounters_.push_back(counter_);
    counter_ = 0;
    DoBusyEnd();
}

void TVekApp::ResumeBusy()
{
    if (savedCounters_.empty())
        return;
    counter_ = savedCounters_.back();
    savedCounters_.pop_back();
    if (counter_ > 0)
        DoBusyStart();
}

void TVekApp::UseHourglass()
{
    usesHourglass_ = true;
    SetBusyHandlers([this] { HourglassOn(); }, [this] { HourglassOff(); });
}

void TVekApp::DoBusyStart()
{
    // Copies, so a handler may replace the handlers while it runs.
    if (const Handler start = busyStart_)
        start();
    if (const Handler pump = pump_)
        pump();
}

void TVekApp::DoBusyEnd()
{
    if (const Handler end = busyEnd_)
        end();
}

void TVekApp::HourglassOn()
{
    if (!cursorSet_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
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
    // A modal dialog shown in the middle of a busy period is the user's to answer: the period
    // waits while it is up. The progress dialog, which takes input while busy, does not pause it.
    if (event->type() == QEvent::Show && IsBusy() && IsModalWindow(watched) &&
        !TakesInputWhileBusy(watched)) {
        ModalShown(watched);
        return false;
    }
    if (event->type() == QEvent::Hide) {
        ModalGone(watched);
        return false;
    }
    if (!IsBusy()) {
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

void TVekApp::ModalShown(QObject* window)
{
    if (std::find(modalsUp_.begin(), modalsUp_.end(), window) != modalsUp_.end())
        return;
    modalsUp_.push_back(window);
    // A dialog destroyed while shown is gone too.
    connect(window, &QObject::destroyed, this, [this, window] { ModalGone(window); });
    SuspendBusy();
}

void TVekApp::ModalGone(QObject* window)
{
    const auto up = std::find(modalsUp_.begin(), modalsUp_.end(), window);
    if (up == modalsUp_.end())
        return;
    modalsUp_.erase(up);
    disconnect(window, &QObject::destroyed, this, nullptr);
    ResumeBusy();
}

void TVekApp::OnIdle()
{
    if (QuitRequest && QThread::currentThread()->loopLevel() == kMainLoopLevel) {
        QCoreApplication::exit(0);
    }
}

} // namespace vek::common
