// The host file name of the custom node-list file, asked in a simple name box: the stand-in for
// the Guardian save dialog, with the same question before an existing file is replaced.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/wizard/reports/selection_files.h"

class QWidget;

namespace vek::wizard::ui {

// A chooser that asks for the name in a box starting with the default name; a name that names
// an existing file is taken only after the replace question's Yes.
reports::ChooseHostFileName HostFileNameBox(QWidget& owner, nsk::NskEngine& engine);

} // namespace vek::wizard::ui
