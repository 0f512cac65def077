// The busy-state object under a real (offscreen) application: input swallowed while busy and
// delivered after, nested and suspended periods, window-manager closes, and the idle quit.
#include "common/bridge/delay.h"
#include "common/window/ui/qt_message_service.h"
#include "common/window/ui/vek_app.h"
#include "support/manual_clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace {

using vek::common::Delay;
using vek::common::TVekApp;

class VekApp : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        button_ = new QPushButton(QStringLiteral("OK"), window_.get());
        layout->addWidget(button_);
        shortcut_ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), window_.get());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        button_->setFocus();
    }

    void Click() { QTest::mouseClick(button_, Qt::LeftButton); }
    void Shortcut() { QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier); }

    TVekApp app_;
    std::unique_ptr<QWidget> window_;
    QPushButton* button_ = nullptr;
    QShortcut* shortcut_ = nullptr;
};

TEST_F(VekApp, InputIsSwallowedWhileBusyAndDeliveredAfter)
{
    QSignalSpy clicks(button_, &QPushButton::clicked);
    QSignalSpy shortcuts(shortcut_, &QShortcut::activated);
    app_.BeginBusy();
    Click();
    QTest::keyClick(button_, Qt::Key_Space);
    Shortcut();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(shortcuts.count(), 0);
    app_.EndBusy();
    Click();
    QTest::keyClick(button_, Qt::Key_Space);
    Shortcut();
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(shortcuts.count(), 1);
}

TEST_F(VekApp, NestedPeriodsStayBusyUntilTheOutermostEnds)
{
    QSignalSpy clicks(button_, &QPushButton::clicked);
    int starts = 0;
    int ends = 0;
    app_.SetBusyHandlers([&] { ++starts; }, [&] { ++ends; });
    app_.BeginBusy();
    app_.BeginBusy();
    app_.EndBusy();
    Click();
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    app_.EndBusy();
    EXPECT_EQ(ends, 1);
    Click();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(VekApp, InputFlowsWhileSuspended)
{
    QSignalSpy clicks(button_, &QPushButton::clicked);
    int starts = 0;
    app_.SetBusyHandlers([&] { ++starts; }, {});
    app_.BeginBusy();
    app_.BeginBusy();
    app_.SuspendBusy();
    Click();
    EXPECT_EQ(clicks.count(), 1);
    app_.ResumeBusy();
    EXPECT_EQ(app_.Depth(), 2);
    EXPECT_EQ(starts, 2);
    Click();
    EXPECT_EQ(clicks.count(), 1);
    app_.ClearBusy();
}

// What comes up modally in the middle of a busy period is the user's to answer with one Enter:
// a box of the program's message service and any modal dialog. The busy period waits while it is
// up; the progress dialog, which takes input while busy anyway, does not pause it.
TEST_F(VekApp, WhatComesUpModallyWhileBusyTakesEnterAndThePeriodWaitsForIt)
{
    const auto pressEnterOnTheModal = [](int& depthSeen, TVekApp& app) {
        QTimer::singleShot(0, [&] {
            depthSeen = app.Depth();
            if (QWidget* modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Return);
        });
        // Closes what the key did not, so a swallowed Enter fails instead of hanging.
        QTimer::singleShot(3000, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->done(-1);
        });
    };
    const struct {
        const char* what;
        bool takesInputWhileBusy;
    } dialogs[] = {{"a modal dialog", false}, {"the progress dialog", true}};
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.what);
        QDialog dialog(window_.get());
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.setProperty(vek::common::kTakesInputWhileBusy, row.takesInputWhileBusy);
        app_.BeginBusy();
        app_.BeginBusy();
        int depthSeen = -1;
        pressEnterOnTheModal(depthSeen, app_);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(depthSeen, row.takesInputWhileBusy ? 2 : 0);
        EXPECT_EQ(app_.Depth(), 2);
        EXPECT_FALSE(app_.Suspended());
        app_.ClearBusy();
    }

    vek::common::ui::QtMessageService boxes;
    app_.BeginBusy();
    int depthSeen = -1;
    pressEnterOnTheModal(depthSeen, app_);
    EXPECT_EQ(boxes.Show("Error", "Incomplete reply received from server process.",
                         vek::common::MessageIcon::Error, vek::common::MessageButtons::Ok),
              vek::common::MessageAnswer::Ok);
    EXPECT_EQ(depthSeen, 0);
    EXPECT_EQ(app_.Depth(), 1);
    app_.ClearBusy();
}

TEST_F(VekApp, PaintAndTimersPassWhileBusy)
{
    // A due timer fires on the delay's first pass of the event loop; no real time need pass.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(0);
    vek::test::ManualClock clock;
    app_.BeginBusy();
    Delay(30, clock);
    window_->repaint();
    EXPECT_GE(ticks, 1);
    app_.EndBusy();
}

TEST_F(VekApp, WindowManagerCloseIsRefusedWhileBusy)
{
    QWindow* handle = window_->windowHandle();
    ASSERT_NE(handle, nullptr);
    // What the platform delivers when the window manager's close button is pressed.
    const auto closeFromWindowManager = [&] {
        QCloseEvent close;
        QSpontaneKeyEvent::setSpontaneous(&close);
        qApp->notify(handle, &close);
        return close.isAccepted();
    };
    app_.BeginBusy();
    EXPECT_FALSE(closeFromWindowManager());
    EXPECT_TRUE(window_->isVisible());
    app_.EndBusy();
    EXPECT_TRUE(closeFromWindowManager());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(VekApp, TheProgramMayStillCloseItsOwnWindowsWhileBusy)
{
    app_.BeginBusy();
    EXPECT_TRUE(window_->close());
    EXPECT_FALSE(window_->isVisible());
    app_.EndBusy();
}

TEST_F(VekApp, HourglassIsOneManagedOverride)
{
    app_.SetBusyHandlers([&] { app_.HourglassOn(); }, [&] { app_.HourglassOff(); });
    app_.BeginBusy();
    app_.HourglassOn(); // a second call does not stack another cursor
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app_.EndBusy();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    app_.HourglassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(VekApp, QuitRequestWaitsForTheMainLoopToBeIdle)
{
    bool nestedWaitFinished = false;
    int ticksAfterRequest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (app_.QuitRequest) {
            ++ticksAfterRequest;
        }
    });
    ticker.start(1);
    // The delay's time is the test's: each of its sleeps runs a short real nested event loop
    // (where the request could wrongly be acted on) and then moves the clock on by a quarter.
    vek::test::ManualClock clock;
    clock.duringSleep = [&](auto) {
        auto& loopClock = vek::common::EventLoopClock();
        clock.ending = !loopClock.SleepUntil(loopClock.Now() + std::chrono::milliseconds(5));
        clock.Advance(vek::common::DelayDuration(10));
    };
    vek::test::ManualClock::Duration nestedWait{};
    QTimer::singleShot(0, [&] {
        // A host request waiting in a nested loop asks the program to quit.
        app_.QuitRequest = true;
        const auto start = clock.Now();
        Delay(40, clock);
        nestedWait = clock.Now() - start;
        nestedWaitFinished = true;
    });
    // Ends the test instead of hanging if the request were never acted on.
    QTimer::singleShot(20'000, [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(nestedWaitFinished);
    EXPECT_EQ(nestedWait, vek::common::DelayDuration(40)); // not cut short by the request
    EXPECT_EQ(clock.sleeps, 4);
    EXPECT_GE(ticksAfterRequest, 1); // the nested wait kept running after the request
}

TEST_F(VekApp, NoQuitWithoutARequest)
{
    QTimer::singleShot(0, [] { Delay(5); });
    QTimer::singleShot(30, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QApplication::exec(), 3);
}

} // namespace
