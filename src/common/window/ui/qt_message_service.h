// Message boxes of the programs: modal, owned by and centred over the window the user sees (so
// never hidden under it), texts always plain (a host text never becomes markup).
#pragma once

#include "common/window/message_service.h"

class QWidget;

namespace vek::common::ui {

// The window the user sees: the modal dialog or the active window, else, while a logon runs with
// no window active, its splash, else any window on the screen; null when none is shown. A box or
// prompt parented to it stays above it.
QWidget* WindowTheUserSees();

class QtMessageService final : public MessageService {
public:
    MessageAnswer Ask(std::string_view caption, std::string_view text, MessageIcon icon,
                      MessageButtons buttons) override;
};

} // namespace vek::common::ui
