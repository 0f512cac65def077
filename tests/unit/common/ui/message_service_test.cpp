// The programs' message boxes: the exact caption, text, icon and buttons, and host texts shown as
// plain text even when they look like markup.
#include "common/window/ui/qt_message_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using vek::common::MessageAnswer;
using vek::common::MessageButtons;
using vek::common::MessageIcon;
using vek::common::ui::QtMessageService;

// Runs `inspect` on the box once it is up, then presses `press` (or closes the box).
void WhenBoxShows(std::function<void(QMessageBox&)> inspect, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [inspect = std::move(inspect), press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(*box);
        if (press == QMessageBox::NoButton)
            box->reject();
        else
            box->button(press)->click();
    });
}

TEST(QtMessageService, ShowsTheTextsAsPlainTextAndReturnsTheButton)
{
    QtMessageService messages;
    WhenBoxShows(
        [](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Printer Error");
            EXPECT_EQ(box.text(), "<b>\\PROD</b> & more");
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
        },
        QMessageBox::No);
    EXPECT_EQ(messages.Show("Printer Error", "<b>\\PROD</b> & more", MessageIcon::Error,
                            MessageButtons::YesNo),
              MessageAnswer::No);
}

TEST(QtMessageService, ClosingTheBoxAnswersCancelOrNo)
{
    struct Case {
        MessageButtons buttons;
        MessageAnswer closed;
    };
    for (const Case c : {Case{MessageButtons::OkCancel, MessageAnswer::Cancel},
                         Case{MessageButtons::YesNoCancel, MessageAnswer::Cancel},
                         Case{MessageButtons::YesNo, MessageAnswer::No},
                         Case{MessageButtons::YesNoDefaultNo, MessageAnswer::No}}) {
        QtMessageService messages;
        WhenBoxShows([](QMessageBox&) {}, QMessageBox::NoButton);
        EXPECT_EQ(messages.Show("Question", "Go on?", MessageIcon::Question, c.buttons), c.closed);
    }
}

TEST(QtMessageService, AQuestionCanMakeNoItsDefault)
{
    for (const MessageButtons buttons : {MessageButtons::YesNo, MessageButtons::YesNoDefaultNo}) {
        QtMessageService messages;
        WhenBoxShows(
            [buttons](QMessageBox& box) {
                EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No);
                if (buttons == MessageButtons::YesNoDefaultNo) {
                    EXPECT_EQ(static_cast<QAbstractButton*>(box.defaultButton()),
                              box.button(QMessageBox::No));
                }
            },
            QMessageBox::Yes);
        EXPECT_EQ(messages.Show("Question", "Go on?", MessageIcon::Question, buttons),
                  MessageAnswer::Yes);
    }
}

// A box belongs to the window the user sees, so no window covers it: the modal dialog, else
// the active window, else (a logon under way, nothing active) the splash on the screen.
TEST(QtMessageService, ABoxIsOwnedByTheWindowTheUserSees)
{
    QWidget hidden; // never shown: no box may hang on it
    QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.show();
    QCoreApplication::processEvents();
    QtMessageService messages;
    QWidget* owner = nullptr;
    WhenBoxShows([&owner](QMessageBox& box) { owner = box.parentWidget(); }, QMessageBox::Ok);
    messages.Show("Error", "The host cannot be reached.", MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(owner, &splash);

    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QCoreApplication::processEvents();
    WhenBoxShows([&owner](QMessageBox& box) { owner = box.parentWidget(); }, QMessageBox::Ok);
    messages.Show("Error", "Refused.", MessageIcon::Error, MessageButtons::Ok);
    EXPECT_EQ(owner, &dialog) << "a modal dialog over the splash owns the box";
}

} // namespace
