// korvane's program body, from the start-up to the end of the main loop. The shipped program runs
// it without a driver; the end-to-end tests' scripted program runs it under theirs.
#pragma once

namespace vek::korvane {

class ProgramDriver;

// Runs korvane; the program's exit code. `driver`, when given, answers every box and prompt and
// drives the wizard's window in place of the user.
int ProgramMain(int argc, char** argv, ProgramDriver* driver);

} // namespace vek::korvane
