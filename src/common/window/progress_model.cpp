// The progress dialog's mode table and state; see progress_model.h.
#include "common/window/progress_model.h"

#include <algorithm>
#include <array>

namespace vek::common {
namespace {

constexpr std::string_view kCopyFile = "Copying file ";
constexpr std::string_view kFromNsk = "AVI_COPY_FROM_NSK";

// Each row is looked up by the mode number itself, so the rows must stay in mode order with the
// mode field matching the index.
constexpr std::array<ProgressModeRow, kProgressModeCount> kModes{{
    {0, "", "", false, "", "", false},
    {1, "Find", "Finding Folder", false, "", "AVI_FIND_FOLDER", false},
    {2, "Find", "Finding File", false, "", "AVI_FIND_FILE", false},
    {3, "Find", "Finding Computer", false, "", "AVI_FIND_COMPUTER", false},
    {4, "Copy", "", true, kCopyFile, "AVI_COPY_FILES", false},
    {5, "Copy", "", true, kCopyFile, "AVI_COPY_FILE", false},
    {6, "Recycle", "Recycling File(s)", false, "", "AVI_RECYCLE_FILE", false},
    {7, "Empty", "Emptying Recycle Bin", false, "", "AVI_EMPTY_RECYCLE", false},
    {8, "Delete", "", true, "Deleting file ", "AVI_DELETE_FILE", false},
    {9, "Print", "", true, "Printing page ", "AVI_PRINT_PROGRESS", false},
    {10, "Copying...", "", true, kCopyFile, "AVI_COPY_TO_NSK", false},
    {11, "Copying...", "", true, kCopyFile, kFromNsk, false},
    {12, "Copying...", "", true, "Copying page ", kFromNsk, false},
    {13, "Retrieving...", "", true, "Retrieving page ", kFromNsk, false},
    {14, "Retrieving IDs...", "", false, "", kFromNsk, true},
    {15, "Retrieving...", "", true, "Retrieving Vidiza Zaziv information ", kFromNsk, false},
}};

} // namespace

std::span<const ProgressModeRow> ProgressModes()
{
    return kModes;
}

void ProgressModel::SetMode(int mode)
{
    mode_ = mode;
    min_ = max_ = position_ = 0;
    counting_ = false;
    // The reset above has already happened, so an unknown mode zeroes the range but keeps the
    // caption, animation and prefix of the previous mode.
    if (mode < 0 || mode > lastMode_ || mode >= kProgressModeCount)
        return;
    const ProgressModeRow& row = kModes[static_cast<std::size_t>(mode)];
    caption_ = row.caption;
    countLine_ = row.label;
    counting_ = row.counting;
    prefix_ = row.prefix;
    animation_ = row.animation;
    // barVisible_ is only ever cleared here, never set again.
    if (row.hidesBar)
        barVisible_ = false;
}

int ProgressModel::Clamped(int n) const
{
    return std::clamp(n, min_, max_);
}

void ProgressModel::SetProgressMin(int n)
{
    // Raising the minimum past the maximum drags the maximum along: with range 0 to 10 and
    // position 7, SetProgressMin(20) gives range 20 to 20 and position 20.
    min_ = n;
    max_ = std::max(max_, n);
    position_ = Clamped(position_);
}

void ProgressModel::SetProgressMax(int n)
{
    // With range 0 to 10 and position 7, SetProgressMax(5) gives range 0 to 5 and position 5.
    max_ = n;
    min_ = std::min(min_, n);
    position_ = Clamped(position_);
}

void ProgressModel::SetPosition(int n)
{
    // The count line shows n as given, while the bar position is clamped into the range.
    if (counting_)
        countLine_ = prefix_ + std::to_string(n) + " of " + std::to_string(max_);
    position_ = Clamped(n);
}

void ProgressModel::StepIt()
{
    // With mode 4, range 0 to 10 and position 3, the line becomes "Copying file 3 of 10" and the
    // bar moves to 4.
    SetPosition(position_);
    position_ = Clamped(position_ + 1);
}

} // namespace vek::common
