// A window disabled for a while; see window_disabled.h.
#include "client/explorer/ui/window_disabled.h"

namespace vek::explorer {

WindowDisabled::WindowDisabled(QWidget& window) : window_(window), focus_(window.focusWidget())
{
    window_.setEnabled(false);
}

WindowDisabled::~WindowDisabled()
{
    window_.setEnabled(true);
    // Whatever the command focused while the window was disabled did not take; the control
    // that had the focus before gets it again.
    if (focus_ && focus_->isVisible() && focus_->isEnabled())
        focus_->setFocus();
}

} // namespace vek::explorer
