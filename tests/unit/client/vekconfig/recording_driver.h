// A driver of vekConfig's program body for tests run in the test's own process: it records every
// box and hands the first window to the test.
#pragma once

#include "client/vekconfig/ui/program_main.h"
#include "support/recording_messages.h"

#include <functional>

namespace vek::test {

class RecordingVekConfigDriver final : public vekconfig::ui::ProgramDriver {
public:
    common::MessageService& Messages() override { return messages; }
    void Opened(QWidget& window) override { opened(window); }

    RecordingMessages messages;
    std::function<void(QWidget&)> opened;
};

} // namespace vek::test
