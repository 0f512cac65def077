// The busy-state object: while a host request waits in a nested event loop, it shows one busy
// cursor, swallows keyboard and mouse input and refuses window-manager closes; and it ends the
// program at the main loop's next idle moment once some part has asked it to quit.
#pragma once

#include "common/window/busy_state.h"

#include <QObject>
#include <functional>

namespace vek::common {

// A top-level window with this property set to true takes the user's input while busy: the
// progress dialog whose Cancel stops the very request the busy period waits for.
inline constexpr const char* kTakesInputWhileBusy = "vekTakesInputWhileBusy";

class TVekApp : public QObject {
    Q_OBJECT

public:
    // Watches every event of the application and the main thread's idle moments, so it is
    // created after the application object.
    explicit TVekApp(QObject* parent = nullptr);
    ~TVekApp() override;
    TVekApp(const TVekApp&) = delete;
    TVekApp& operator=(const TVekApp&) = delete;

    // Set by whoever wants the program to end. It is acted on only when the main loop (the
    // outermost event loop) is about to wait for events; a nested wait, such as a host request
    // or a Delay, never ends early because of it. Nested waits must run their own QEventLoop
    // (as Delay does) rather than block in processEvents, or their idle moment would look like
    // the main loop's.
    bool QuitRequest = false;

    void SetBusyHandlers(std::function<void()> busyStart, std::function<void()> busyEnd);
    void BeginBusy();
    void EndBusy();
    void ClearBusy();
    bool IsBusy() const;
    void SuspendBusy(); // around a message box or dialog shown in the middle of a busy period
    void ResumeBusy();

    // The standard handlers: the wait cursor on / off. Only one cursor override is ever held.
    void HourglassOn();
    void HourglassOff();

    int BusyDepth() const { return state_.Depth(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnIdle();

    TBusyState state_;
    bool cursorSet_ = false;
};

} // namespace vek::common
