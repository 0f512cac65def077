// Message boxes of the programs: modal, owned by and centred over the window the user sees (so
// never hidden under it), texts always plain (a host text never becomes markup).
#pragma once

#include "common/window/message_service.h"

namespace vek::common::ui {

class QtMessageService final : public MessageService {
public:
    MessageAnswer Show(std::string_view caption, std::string_view text, MessageIcon icon,
                       MessageButtons buttons) override;
};

} // namespace vek::common::ui
