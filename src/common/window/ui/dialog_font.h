// The small font of the programs' dialogs and of their print-outs.
#pragma once

#include <QFont>

namespace vek::common::ui {

// The system's sans-serif font at 8 points, without style.
QFont SmallSansFont();

} // namespace vek::common::ui
