// vekConfig's program body: the start-up record from the command line or the files beside the
// program, then the session manager at its level, or one session's properties alone.
#pragma once

#include "common/window/message_service.h"

class QWidget;

namespace vek::vekconfig::ui {

// What a test puts in place of the user: it answers every box and is handed the first window
// (the session manager or the properties dialog) once it is open, to look at and close it.
class ProgramDriver {
public:
    virtual ~ProgramDriver() = default;
    virtual common::MessageService& Messages() = 0;
    virtual void Opened(QWidget& window) = 0;
};

// Runs vekConfig; returns the program's exit code.
int ProgramMain(int argc, char** argv, ProgramDriver* driver);

} // namespace vek::vekconfig::ui
