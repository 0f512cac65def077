// Showing the help file with the desktop's opener (xdg-open), which tells through its exit status
// whether the desktop had a program for it; QDesktopServices only says that the opener started.
#pragma once

#include "client/korvane/help_file.h"

class QObject;

namespace vek::korvane {

// A HelpOpener that starts xdg-open on the file's URL, its output discarded, and calls `failed`
// once the opener ends with a failure or cannot be started. The opener runs on under `context`:
// when the context goes first, the opener is ended without a call.
HelpOpener DesktopHelpOpener(QObject& context);

} // namespace vek::korvane
