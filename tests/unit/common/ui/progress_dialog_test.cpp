// The progress dialog's window: its layout, what it shows in each mode, its animations, and that
// only Cancel closes it.
#include "common/window/ui/image_library.h"
#include "common/window/ui/progress_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vek::common::ui::TfrmVekProgress;

template <typename W>
W& Child(const TfrmVekProgress& dialog, const char* name)
{
    auto* w = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return *w;
}

TEST(TfrmVekProgress, HasItsLayoutAndNoWindowButtons)
{
    TfrmVekProgress dialog;
    // The dialog's size is fixed at 322 by 136, and the dialog is not modal.
    EXPECT_EQ(dialog.size(), QSize(322, 136));
    EXPECT_FALSE(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // None of the four title-bar button hints may be set. Streaming the hint into the failure
    // message names the one that was found.
    for (const Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(button)) << button;

    // These are the expected geometries in dialog coordinates. The "ani" label fills the full
    // width of the top 60 pixels, and Cancel sits to the right of the bar and the progress line.
    const std::pair<const char*, QRect> controls[] = {
        {"ani", QRect(0, 0, 322, 60)},          {"lblDetail", QRect(8, 68, 305, 13)},
        {"pgbProgress", QRect(8, 88, 221, 16)}, {"lblProgress", QRect(8, 112, 225, 13)},
        {"cmdCancel", QRect(240, 103, 75, 25)},
    };
    // Child<QWidget> works for every entry, because findChild also matches subclasses such as
    // QLabel or QPushButton.
    for (const auto& [name, geometry] : controls)
        EXPECT_EQ(Child<QWidget>(dialog, name).geometry(), geometry) << name;
    EXPECT_EQ(Child<QPushButton>(dialog, "cmdCancel").text(), "Cancel");
    EXPECT_EQ(Child<QLabel>(dialog, "lblDetail").text(), "");
}

TEST(TfrmVekProgress, ShowsTheModeAndEachStep)
{
    TfrmVekProgress dialog;
    auto& bar = Child<QProgressBar>(dialog, "pgbProgress");
    auto& line = Child<QLabel>(dialog, "lblProgress");
    // Mode 9 titles the window "Print". Its progress line counts pages against the maximum that
    // was set.
    dialog.SetMode(9);
    dialog.SetProgressMax(3);
    // The maximum is set before the minimum, and the loop checks that both limits survive.
    dialog.SetProgressMin(1);
    EXPECT_EQ(dialog.windowTitle(), "Print");
    EXPECT_EQ(dialog.GetProgressMax(), 3);
    // Tracing min 1, max 3: steps one and two move the bar to 2 and 3. Step three leaves it
    // clamped at 3. The text still reads "Printing page 3 of 3", so the text counts steps while
    // the bar stops at its maximum.
    for (int page = 1; page <= 3; ++page) {
        dialog.StepIt();
        EXPECT_EQ(line.text(), QStringLiteral("Printing page %1 of 3").arg(page));
        EXPECT_EQ(bar.value(), std::min(page + 1, 3));
        EXPECT_EQ(bar.minimum(), 1);
        EXPECT_EQ(bar.maximum(), 3);
    }

    // Mode 7 replaces both the title and the progress line. A later SetPosition does not rewrite
    // that fixed line.
    dialog.SetMode(7);
    EXPECT_EQ(dialog.windowTitle(), "Empty");
    EXPECT_EQ(line.text(), "Emptying Recycle Bin");
    dialog.SetPosition(4);
    EXPECT_EQ(line.text(), "Emptying Recycle Bin");
    EXPECT_EQ(bar.value(), 0); // an empty range, shown as an empty bar rather than a busy one
    // After mode 7 and SetPosition(4), the bar keeps value 0 within a maximum of 1.
    EXPECT_EQ(bar.maximum(), 1);
}

TEST(TfrmVekProgress, ABarHiddenByTheIdModeStaysHidden)
{
    TfrmVekProgress dialog;
    auto& bar = Child<QProgressBar>(dialog, "pgbProgress");
    // Mode 13 shows the bar, mode 14 hides it, and a later switch to mode 9 changes the title but
    // does not show the bar again.
    dialog.SetMode(13);
    EXPECT_FALSE(bar.isHidden());
    dialog.SetMode(14);
    EXPECT_EQ(dialog.windowTitle(), "Retrieving IDs...");
    EXPECT_TRUE(bar.isHidden());
    dialog.SetMode(9);
    EXPECT_EQ(dialog.windowTitle(), "Print");
    EXPECT_TRUE(bar.isHidden());
}

TEST(TfrmVekProgress, AModeAboveTheLastChangesNothingFurther)
{
    TfrmVekProgress dialog;
    // Mode 16 lies past the last mode, 15, so the title and animation name set by mode 11 remain.
    dialog.SetMode(11);
    dialog.SetMode(16);
    EXPECT_EQ(dialog.windowTitle(), "Copying...");
    EXPECT_EQ(dialog.Model().Animation(), "AVI_COPY_FROM_NSK");
}

TEST(TfrmVekProgress, OnlyCancelClosesIt)
{
    QWidget owner;
    // The owner is shown at a known geometry, so the dialog's centre can be compared with it once
    // shown.
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    TfrmVekProgress dialog(&owner);
    dialog.SetMode(9);
    dialog.show();
    EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());

    // close() returns false because the dialog rejects the close event.
    EXPECT_FALSE(dialog.close());
    // A close event sent directly, as from the window system, is also rejected. It leaves the
    // dialog visible and not cancelled.
    QCloseEvent spontaneous;
    QApplication::sendEvent(&dialog, &spontaneous);
    EXPECT_FALSE(spontaneous.isAccepted());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Cancelled());

    // Only the Cancel button both sets Cancelled and hides the dialog.
    QTest::mouseClick(&Child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TfrmVekProgress, EscapeIsCancel)
{
    TfrmVekProgress dialog;
    dialog.show();
    // Escape takes the same path as Cancel.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TfrmVekProgress, WithoutThePictureBundleTheAnimationAreaStaysEmpty)
{
    // With the picture bundle unloaded, no mode from 0 to 15 yields a movie, not even after a
    // step, and the "ani" label is left without one.
    vek::common::ui::UnloadImageLibrary();
    TfrmVekProgress dialog;
    for (int mode = 0; mode <= 15; ++mode) {
        dialog.SetMode(mode);
        dialog.StepIt();
        EXPECT_EQ(dialog.Animation(), nullptr) << mode;
        EXPECT_EQ(Child<QLabel>(dialog, "ani").movie(), nullptr) << mode;
    }
}

// With the bundle the program ships: every mode but 0 plays its own animation once per step.
class WithPictureBundle : public testing::Test {
protected:
    // The bundle is loaded from the path named by VEK_IMAGE_BUNDLE. TearDown unloads it, so later
    // tests start without it.
    void SetUp() override { vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE)); }
    void TearDown() override { vek::common::ui::UnloadImageLibrary(); }
};

TEST_F(WithPictureBundle, EveryModeLoadsItsAnimationAndStartsItOnAStep)
{
    TfrmVekProgress dialog;
    auto& ani = Child<QLabel>(dialog, "ani");
    // Mode 0 has no animation. Every mode from 1 to 15 must have one.
    dialog.SetMode(0);
    EXPECT_EQ(dialog.Animation(), nullptr);
    for (int mode = 1; mode <= 15; ++mode) {
        SCOPED_TRACE(mode);
        dialog.SetMode(mode);
        // AnimationPath turns the model's animation name into a file. The movie must come from
        // that file and be the one shown by the "ani" label.
        const QString file = vek::common::ui::AnimationPath(dialog.Model().Animation());
        QMovie* movie = dialog.Animation();
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->fileName(), file);
        EXPECT_EQ(ani.movie(), movie);
        EXPECT_NE(movie->state(), QMovie::Running); // not playing until the first step
        // Each animation has between 2 and 24 frames.
        EXPECT_GT(movie->frameCount(), 1);
        EXPECT_LE(movie->frameCount(), 24);
        dialog.SetProgressMax(2);
        dialog.StepIt();
        EXPECT_EQ(movie->state(), QMovie::Running);
    }
}

TEST_F(WithPictureBundle, AStepPlaysTheAnimationOnceThrough)
{
    TfrmVekProgress dialog;
    dialog.SetMode(9);
    dialog.SetProgressMax(3);
    QMovie* movie = dialog.Animation();
    ASSERT_NE(movie, nullptr);
    movie->setSpeed(1000); // ten times as fast: the test need not wait the real length
    // The spy counts every frameChanged from the first step onward.
    QSignalSpy frames(movie, &QMovie::frameChanged);
    dialog.StepIt();
    // The test waits, up to two seconds per frame, until play reaches frame 3, so the position
    // change below arrives mid-play.
    while (movie->currentFrameNumber() < 3)
        ASSERT_TRUE(frames.wait(2000));
    dialog.SetPosition(2); // a position that arrives mid-play lets the play go on
    EXPECT_GE(movie->currentFrameNumber(), 3);
    // The test waits until the movie stops by itself.
    while (movie->state() == QMovie::Running)
        ASSERT_TRUE(frames.wait(2000));
    // It rests on its last frame until the next step.
    EXPECT_EQ(movie->state(), QMovie::Paused);
    EXPECT_EQ(movie->currentFrameNumber(), movie->frameCount() - 1);
    // One signal per frame after the starting one, so a 10-frame movie gives 9. The SetPosition
    // mid-play did not restart it.
    EXPECT_EQ(frames.count(), movie->frameCount() - 1);
    // The next step plays again from an earlier frame.
    dialog.StepIt();
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_LT(movie->currentFrameNumber(), movie->frameCount() - 1);
}

} // namespace
