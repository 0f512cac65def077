// The busy-state object, one per program: while a host request waits in a nested event loop, it
// shows one busy cursor, swallows keyboard and mouse input and refuses window-manager closes; a
// box or a modal dialog that comes up meanwhile suspends it until it goes; and it ends the program
// at the main loop's next idle moment once some part has asked it to quit.
#pragma once

#include "common/window/busy_control.h"

#include <QObject>
#include <functional>
#include <vector>

namespace vek::common {

// A top-level window with this property set to true takes the user's input while busy: the
// progress dialog whose Cancel stops the very request the busy period waits for.
inline constexpr const char* kTakesInputWhileBusy = "vekTakesInputWhileBusy";

class TVekApp : public QObject, public BusyControl {
    Q_OBJECT

public:
    using Handler = std::function<void()>;

    // Watches every event of the application and the main thread's idle moments, so it is
    // created after the application object; without one the counter still works. It is the
    // program's busy state (ProgramBusy) while it lives. `pumpEvents` lets pending window events
    // run once after a busy period starts, so the cursor change shows; by default the
    // application's events.
    explicit TVekApp(Handler pumpEvents = {});
    ~TVekApp() override;
    TVekApp(const TVekApp&) = delete;
    TVekApp& operator=(const TVekApp&) = delete;

    // Set by whoever wants the program to end. It is acted on only when the main loop (the
    // outermost event loop) is about to wait for events; a nested wait, such as a host request
    // or a Delay, never ends early because of it. Nested waits must run their own QEventLoop
    // (as Delay does) rather than block in processEvents, or their idle moment would look like
    // the main loop's.
    bool QuitRequest = false;

    void SetBusyHandlers(Handler busyStart, Handler busyEnd);
    // Every call that starts a busy period (BeginBusy, ResumeBusy) lets events run, so it can
    // re-enter its caller.
    void
    BeginBusy() override; // the start handler runs when the first level begins (unless suspended)
    void EndBusy() override;   // the end handler runs whenever the depth reaches 0, also from 0
    void ClearBusy() override; // depth 0 and the end handler
    bool IsBusy() const override { return counter_ > 0; }
    void SuspendBusy() override; // parks the depth; input flows until ResumeBusy
    void ResumeBusy() override;  // restores the parked depth, the start handler runs when above 0
    void UseHourglass() override;
    void RequestQuit() override { QuitRequest = true; }
    void WithdrawQuit() override { QuitRequest = false; }
    bool QuitRequested() const override { return QuitRequest; }

    // The standard handlers: the wait cursor on / off. Only one cursor override is ever held.
    void HourglassOn();
    void HourglassOff();

    int Depth() const { return counter_; }
    bool Suspended() const { return !savedCounters_.empty(); }
    bool UsesHourglass() const { return usesHourglass_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoBusyStart();
    void DoBusyEnd();
    void OnIdle();
    void ModalShown(QObject* window);
    void ModalGone(QObject* window);

    ProgramBusyRegistration registration_{*this};
    Handler pump_;
    Handler busyStart_;
    Handler busyEnd_;
    int counter_ = 0;
    std::vector<int> savedCounters_; // one per suspension, innermost last
    std::vector<QObject*> modalsUp_; // modal windows that opened in a busy period, newest last
    bool usesHourglass_ = false;
    bool cursorSet_ = false;
};

} // namespace vek::common
