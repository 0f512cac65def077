// What the progress dialog shows in each of its modes, and its range, position, count line and
// cancelled flag, kept apart from the widgets so they can be checked without a window.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vek::common {

// One row of the mode table. An empty caption, label or animation means none.
struct ProgressModeRow {
    int mode;
    std::string_view caption;   // window caption
    std::string_view label;     // fixed text of the count line, shown at once
    bool counting;              // the count line shows prefix + step + " of " + maximum
    std::string_view prefix;    // with its trailing blank
    std::string_view animation; // name in the picture bundle
    bool hidesBar;              // the bar is hidden by this mode
};

inline constexpr int kProgressModeCount = 16; // modes 0 to 15

// The sixteen rows, in mode order.
std::span<const ProgressModeRow> ProgressModes();

// The dialog's state. The range and position are kept here rather than read back from a widget,
// so a position outside the range is clamped into it and a range set in either order keeps the
// position the user expects.
class ProgressModel {
public:
    // `lastMode` is the highest mode this program's dialog knows (the session manager's stops
    // at 14); a mode above it changes nothing further.
    explicit ProgressModel(int lastMode = kProgressModeCount - 1) : lastMode_(lastMode) {}

    int Mode() const { return mode_; }
    const std::string& Caption() const { return caption_; }
    const std::string& Animation() const { return animation_; }
    const std::string& CountLine() const { return countLine_; }
    bool BarVisible() const { return barVisible_; }
    bool Counting() const { return counting_; }

    // Resets the range and the position to 0 and counting to off, then applies the row of
    // `mode`. A mode below 0 or above the last is stored but changes nothing further. A bar
    // hidden once stays hidden for the modes that follow.
    void SetMode(int mode);

    void SetProgressMin(int n);
    void SetProgressMax(int n);
    int GetProgressMin() const { return min_; }
    int GetProgressMax() const { return max_; }
    int Position() const { return position_; }

    // Shows step `n` on the count line (when counting) and moves the bar to it.
    void SetPosition(int n);
    // Shows the step at the bar's current position, then advances the bar by one: the line
    // names the step being done.
    void StepIt();

    bool Cancelled() const { return cancelled_; }
    void Cancel() { cancelled_ = true; }

private:
    int Clamped(int n) const;

    int lastMode_;
    int mode_ = 0;
    std::string caption_;
    std::string animation_;
    std::string prefix_;
    std::string countLine_;
    bool counting_ = false;
    bool barVisible_ = true;
    int min_ = 0;
    int max_ = 0;
    int position_ = 0;
    bool cancelled_ = false;
};

} // namespace vek::common
