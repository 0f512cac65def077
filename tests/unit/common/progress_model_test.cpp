// The progress dialog's modes, count line, range and cancelled flag, without a window.
#include "common/window/progress_model.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vek::common::ProgressModel;

struct ModeCase {
    int mode;
    const char* caption;
    const char* fixedLine; // the count line right after SetMode
    const char* stepLine;  // the count line after SetPosition(2) with maximum 7
    const char* animation;
    bool barVisible;
};

// The count line of a counting mode starts with its prefix, trailing blank included.
const ModeCase kModes[] = {
    {0, "", "", "", "", true},
    {1, "Find", "Finding Folder", "Finding Folder", "AVI_FIND_FOLDER", true},
    {2, "Find", "Finding File", "Finding File", "AVI_FIND_FILE", true},
    {3, "Find", "Finding Computer", "Finding Computer", "AVI_FIND_COMPUTER", true},
    {4, "Copy", "", "Copying file 2 of 7", "AVI_COPY_FILES", true},
    {5, "Copy", "", "Copying file 2 of 7", "AVI_COPY_FILE", true},
    {6, "Recycle", "Recycling File(s)", "Recycling File(s)", "AVI_RECYCLE_FILE", true},
    {7, "Empty", "Emptying Recycle Bin", "Emptying Recycle Bin", "AVI_EMPTY_RECYCLE", true},
    {8, "Delete", "", "Deleting file 2 of 7", "AVI_DELETE_FILE", true},
    {9, "Print", "", "Printing page 2 of 7", "AVI_PRINT_PROGRESS", true},
    {10, "Copying...", "", "Copying file 2 of 7", "AVI_COPY_TO_NSK", true},
    {11, "Copying...", "", "Copying file 2 of 7", "AVI_COPY_FROM_NSK", true},
    {12, "Copying...", "", "Copying page 2 of 7", "AVI_COPY_FROM_NSK", true},
    {13, "Retrieving...", "", "Retrieving page 2 of 7", "AVI_COPY_FROM_NSK", true},
    {14, "Retrieving IDs...", "", "", "AVI_COPY_FROM_NSK", false},
    {15, "Retrieving...", "", "Retrieving Vidiza Zaziv information 2 of 7", "AVI_COPY_FROM_NSK",
     true},
};

TEST(ProgressModel, EveryModeHasItsCaptionLineAnimationAndBar)
{
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.mode);
        ProgressModel model;
        model.SetMode(c.mode);
        EXPECT_EQ(model.Mode(), c.mode);
        EXPECT_EQ(model.Caption(), c.caption);
        EXPECT_EQ(model.CountLine(), c.fixedLine);
        EXPECT_EQ(model.Animation(), c.animation);
        EXPECT_EQ(model.BarVisible(), c.barVisible);
        model.SetProgressMax(7);
        model.SetPosition(2);
        EXPECT_EQ(model.CountLine(), c.stepLine);
        EXPECT_EQ(model.Position(), 2);
    }
}

TEST(ProgressModel, EachStepNamesThePageBeingPrinted)
{
    ProgressModel model;
    model.SetMode(9);
    model.SetProgressMax(3);
    model.SetProgressMin(1);
    model.SetPosition(0); // below the range: the bar rests on its minimum
    EXPECT_EQ(model.Position(), 1);
    for (const char* line :
         {"Printing page 1 of 3", "Printing page 2 of 3", "Printing page 3 of 3"}) {
        model.StepIt();
        EXPECT_EQ(model.CountLine(), line);
    }
    EXPECT_EQ(model.Position(), 3);
    model.StepIt(); // one step too many stays on the last page
    EXPECT_EQ(model.CountLine(), "Printing page 3 of 3");
    EXPECT_EQ(model.Position(), 3);
}

TEST(ProgressModel, TheRangeKeepsThePositionInsideItInWhateverOrderItIsSet)
{
    ProgressModel model;
    model.SetMode(9);
    model.SetProgressMin(1); // above the maximum 0: the maximum follows
    EXPECT_EQ(model.GetProgressMax(), 1);
    model.SetProgressMax(10);
    model.SetPosition(12);
    EXPECT_EQ(model.Position(), 10);
    model.SetProgressMax(4);
    EXPECT_EQ(model.Position(), 4);
    model.SetProgressMin(6);
    EXPECT_EQ(model.GetProgressMax(), 6);
    EXPECT_EQ(model.Position(), 6);
    model.SetProgressMax(2); // below the minimum: the minimum follows
    EXPECT_EQ(model.GetProgressMin(), 2);
    EXPECT_EQ(model.Position(), 2);
}

TEST(ProgressModel, ANewModeStartsFromAnEmptyRange)
{
    ProgressModel model;
    model.SetMode(9);
    model.SetProgressMax(5);
    model.SetProgressMin(1);
    model.StepIt();
    model.SetMode(10);
    EXPECT_EQ(model.GetProgressMin(), 0);
    EXPECT_EQ(model.GetProgressMax(), 0);
    EXPECT_EQ(model.Position(), 0);
    EXPECT_EQ(model.CountLine(), "");
}

TEST(ProgressModel, AHiddenBarStaysHiddenForTheModesAfterIt)
{
    ProgressModel model;
    model.SetMode(14);
    EXPECT_FALSE(model.BarVisible());
    for (int mode : {9, 0, 13}) {
        model.SetMode(mode);
        EXPECT_FALSE(model.BarVisible()) << mode;
    }
}

TEST(ProgressModel, AModeOutsideTheTableOnlyResetsTheRangeAndCounting)
{
    for (int mode : {16, 99, -1}) {
        SCOPED_TRACE(mode);
        ProgressModel model;
        model.SetMode(9);
        model.SetProgressMax(5);
        model.SetPosition(3);
        model.SetMode(mode);
        EXPECT_EQ(model.Mode(), mode);
        EXPECT_EQ(model.Caption(), "Print");
        EXPECT_EQ(model.Animation(), "AVI_PRINT_PROGRESS");
        EXPECT_EQ(model.GetProgressMax(), 0);
        EXPECT_FALSE(model.Counting());
        model.SetPosition(1);
        EXPECT_EQ(model.CountLine(), "Printing page 3 of 5"); // no longer counts
    }
}

TEST(ProgressModel, TheSessionManagersDialogStopsAtTheIdMode)
{
    ProgressModel model(14);
    model.SetMode(14);
    model.SetMode(15);
    EXPECT_EQ(model.Mode(), 15);
    EXPECT_EQ(model.Caption(), "Retrieving IDs...");
    EXPECT_FALSE(model.Counting());
}

TEST(ProgressModel, CancelIsRemembered)
{
    ProgressModel model;
    EXPECT_FALSE(model.Cancelled());
    model.Cancel();
    model.SetMode(9);
    EXPECT_TRUE(model.Cancelled());
}

} // namespace
