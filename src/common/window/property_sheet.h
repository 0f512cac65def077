// The state every property window shares, apart from its widgets: whether its values were
// edited since they were shown or last written, and the write that OK and Apply run.
#pragma once

#include <functional>

namespace vek::common::window {

class PropertySheet {
public:
    // Writes the window's values; true when all of it completed. A failed write keeps the
    // window modified, so Apply stays available and OK does not close the window.
    std::function<bool()> OnApply;
    // Told whenever the modified flag changes (the window enables its Apply button with it).
    std::function<void(bool modified)> OnModifiedChanged;

    bool Modified() const { return modified_; }
    void SetModified(bool modified = true);

    // Runs the write when there is something to write; the flag clears only when it completed.
    // Returns whether the window's values are now written (true when nothing was edited).
    bool Apply();
    // Whether the window may close after OK: the same write as Apply.
    bool Ok() { return Apply(); }

private:
    bool modified_ = false;
};

} // namespace vek::common::window
