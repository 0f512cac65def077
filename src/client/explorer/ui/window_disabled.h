// A window disabled while one of its commands runs (a modal window it opens, a sort, a print),
// with the keyboard focus given back afterwards: a disabled window drops its focus, and enabling
// it again does not bring the focus back, which would leave the keyboard without a control.
#pragma once

#include <QPointer>
#include <QWidget>

namespace vek::explorer {

class WindowDisabled {
public:
    explicit WindowDisabled(QWidget& window);
    ~WindowDisabled();
    WindowDisabled(const WindowDisabled&) = delete;
    WindowDisabled& operator=(const WindowDisabled&) = delete;

private:
    QWidget& window_;
    QPointer<QWidget> focus_;
};

} // namespace vek::explorer
