// The progress dialog of a long Guardian read (Mail, Copy): "Retrieving page N of M" with a
// Cancel button that stops the read, over the window the user works in.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <memory>

namespace vek::nsk::ui {

// A progress that opens the dialog at its first step, so a read of one page shows none.
std::unique_ptr<TransferProgress> MakeTransferProgressDialog();

// Makes the dialog the progress of the program's reads (idempotent).
void UseTransferProgressDialog();

} // namespace vek::nsk::ui
