// Message boxes of the program: modal, centred over the active window, one OK button.
#pragma once

#include "message_service.h"

namespace vek::xfr {

class QtMessageService final : public MessageService {
public:
    void show(MessageKind kind, const std::string& text) override;
};

} // namespace vek::xfr
