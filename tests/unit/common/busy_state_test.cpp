// Nesting of busy periods, suspend and resume, and when the two handlers run.
#include "common/window/ui/vek_app.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vek::common::TVekApp;

class BusyState : public testing::Test {
protected:
    BusyState() : busy_([this] { log_ += "p"; })
    {
        busy_.SetBusyHandlers([this] { log_ += "S"; }, [this] { log_ += "E"; });
    }
    std::string log_; // S start handler, E end handler, p events pumped
    TVekApp busy_;
};

TEST_F(BusyState, NestedPeriodsRunEachHandlerOnce)
{
    busy_.BeginBusy();
    busy_.BeginBusy();
    busy_.EndBusy();
    EXPECT_TRUE(busy_.IsBusy());
    EXPECT_EQ(log_, "Sp"); // events run after the start handler so the cursor shows
    busy_.EndBusy();
    EXPECT_FALSE(busy_.IsBusy());
    EXPECT_EQ(log_, "SpE");
}

TEST_F(BusyState, EndWithoutBeginStaysAtZeroAndRunsTheEndHandler)
{
    busy_.EndBusy();
    EXPECT_EQ(busy_.Depth(), 0);
    EXPECT_EQ(log_, "E");
    busy_.BeginBusy();
    EXPECT_EQ(busy_.Depth(), 1);
}

TEST_F(BusyState, SuspendParksTheDepthAndResumeRestoresIt)
{
    busy_.BeginBusy();
    busy_.BeginBusy();
    log_.clear();
    busy_.SuspendBusy();
    EXPECT_FALSE(busy_.IsBusy());
    EXPECT_EQ(log_, "E");
    // A period begun and ended while suspended does not start the cursor.
    busy_.BeginBusy();
    EXPECT_EQ(log_, "E");
    busy_.EndBusy();
    busy_.ResumeBusy();
    EXPECT_EQ(busy_.Depth(), 2);
    EXPECT_EQ(log_, "EESp");
    busy_.ClearBusy();
    EXPECT_EQ(busy_.Depth(), 0);
    EXPECT_EQ(log_, "EESpE");
}

TEST_F(BusyState, ResumeAtDepthZeroStartsNothing)
{
    busy_.SuspendBusy();
    busy_.ResumeBusy();
    EXPECT_EQ(log_, "E");
    EXPECT_FALSE(busy_.Suspended());
}

TEST(BusyStateHandlers, EmptyUntilSetAndReplaceableFromInside)
{
    TVekApp busy([] {});
    busy.BeginBusy(); // no handlers: nothing to call
    busy.EndBusy();
    int starts = 0;
    busy.SetBusyHandlers(
        [&] {
            ++starts;
            busy.SetBusyHandlers({}, {});
        },
        {});
    busy.BeginBusy();
    busy.EndBusy();
    busy.BeginBusy();
    EXPECT_EQ(starts, 1);
}

} // namespace
