// Message boxes of the program: modal, centred over the active window.
#pragma once

#include "message_service.h"

namespace vek::xfr {

class QtMessageService final : public MessageService {
public:
    common::MessageAnswer Show(std::string_view caption, std::string_view text,
                               common::MessageIcon icon, common::MessageButtons buttons) override;
};

} // namespace vek::xfr
