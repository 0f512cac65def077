/*
 * Tracks a window's modified flag, notifying only on real changes, and runs OnApply, clearing the
 * flag only after a completed write.
 */
#include "common/window/property_sheet.h"

namespace vek::common::window {

void PropertySheet::SetModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    if (OnModifiedChanged)
        OnModifiedChanged(modified_);
}

bool PropertySheet::Apply()
{
    if (!modified_)
        return true;
    // With no OnApply set, the write counts as completed.
    if (OnApply && !OnApply())
        return false;
    SetModified(false);
    return true;
}

} // namespace vek::common::window
