// korvane's about box offscreen: its caption and version, the links it opens, and the one chord
// that shows the release letter, and that it is laid out whole. VEK_WIZARD_SHOTS=<folder> saves its
// picture there.
#include "client/wizard/about_logic.h"
#include "client/wizard/ui/about_box.h"
#include "support/keyboard_walk.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace vek::wizard;

TEST(AboutBox, CaptionVersionAndLinks)
{
    vek::test::RecordingMessages messages;
    std::vector<QUrl> opened;
    // The fourth argument stands in for opening links. The test collects each URL instead of
    // launching anything, and the lambda returns true every time.
    ui::TfrmVekAbout box("2.30", "9", messages, [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_EQ(box.windowTitle().toStdString(), "About VEK Korvane");
    // The app-name line joins both constructor arguments, "2.30" and "9", into "2.30.9".
    EXPECT_EQ(box.pnlAppName->text().toStdString(), "VEK Korvane 2.30.9");
    // Emitting linkActivated runs the box's handlers without a click. The order of the two emits
    // makes opened[0] the mail link and opened[1] the web link.
    emit box.JvHotLinkEmail->linkActivated("mail");
    emit box.JvHotLinkWeb->linkActivated("web");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].scheme().toStdString(), "mailto");
    EXPECT_EQ(opened[0].path().toStdString(), "support@orvalent.example");
    // The subject is read fully decoded so its spaces and punctuation compare as plain text. It
    // carries only "2.30", without the ".9" that the caption shows.
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue("subject", QUrl::FullyDecoded).toStdString(),
              "To VEK Support team, Korvane v.2.30");
    EXPECT_EQ(opened[1].scheme().toStdString(), "https");
    // A picture is saved only when the variable is set. Showing the box and processing events
    // first lays it out, so grab captures the finished box.
    if (const char* folder = std::getenv("VEK_WIZARD_SHOTS")) {
        box.show();
        QApplication::processEvents();
        box.grab().save(QString("%1/about.png").arg(folder));
    }
}

// By keyboard alone: the box opens on OK; Tab reaches the web link, then the mail link, and
// Enter on each opens what a click opens.
TEST(AboutBox, TabReachesEachLinkAndEnterFollowsIt)
{
    vek::test::RecordingMessages messages;
    std::vector<QString> opened;
    ui::TfrmVekAbout box("2.30", "9", messages, [&](const QUrl& url) {
        opened.push_back(url.scheme());
        return true;
    });
    // Activate must succeed before focus is checked, because the box opens with focus on its OK
    // button.
    ASSERT_TRUE(vek::test::Activate(box));
    auto* ok = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    const struct {
        QLabel* link;
        const char* scheme;
    } links[] = {{box.JvHotLinkWeb, "https"}, {box.JvHotLinkEmail, "mailto"}};
    for (const auto& link : links) {
        vek::test::Press(box, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), link.link);
        vek::test::Press(box, Qt::Key_Return);
        // This is an ASSERT rather than an EXPECT so the test stops before back() can be called on
        // an empty vector.
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), link.scheme);
        // Enter on a focused link must not also press the default OK button and close the box.
        EXPECT_TRUE(box.isVisible()) << "Enter on a link is not OK";
    }
    EXPECT_EQ(opened.size(), 2u);
    // A third Tab wraps from the mail link back to OK, so the chain has exactly three stops.
    vek::test::Press(box, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok) << "round to OK";
}

TEST(AboutBox, HasADialogBorderRoomForEveryTextAndOpensCentredOnItsOwner)
{
    vek::test::RecordingMessages messages;
    QWidget owner;
    // The owner's centre is (420, 313). The tolerance of 8 in Manhattan length allows for a frame
    // that is not yet known when the box is placed.
    owner.setGeometry(100, 80, 640, 466);
    owner.show();
    // An empty opener is passed because no link is followed here. &owner makes the window the box
    // centres on.
    ui::TfrmVekAbout box("2.30", "9", messages, {}, &owner);
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "the box is not resizable";
    EXPECT_LE((box.geometry().center() - owner.geometry().center()).manhattanLength(), 8);
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        SCOPED_TRACE(label->text().toStdString());
        // Every label is compared with its own size hint. The trace names the label whose text is
        // too narrow.
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the text is cut off";
    }
}

TEST(AboutBox, OnlyShiftCtrlAndTheRightButtonShowTheReleaseLetter)
{
    const struct {
        Qt::KeyboardModifiers keys;
        Qt::MouseButton button;
        bool shown;
    } rows[] = {
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton, true},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton, false},
        {Qt::ShiftModifier, Qt::RightButton, false},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, Qt::RightButton, false},
    };
    for (const auto& row : rows) {
        vek::test::RecordingMessages messages;
        // A fresh box and message recorder for each row keep messages.shown() to what that row's
        // press produced.
        ui::TfrmVekAbout box("2.30", "9", messages, {});
        QTest::mousePress(box.imgPicture, row.button, row.keys);
        EXPECT_EQ(messages.shown(), row.shown ? std::vector<std::string>{"Information: Release "
                                                                         "letter = E"}
                                              : std::vector<std::string>{});
    }
    // The chord is checked directly because QTest presses one button at a time. With both buttons
    // set it is rejected, so an extra button spoils the chord just as an extra Alt does.
    MouseChord twoButtons;
    twoButtons.shift = twoButtons.ctrl = twoButtons.right = twoButtons.left = true;
    EXPECT_FALSE(IsReleaseLetterChord(twoButtons));
}

} // namespace
