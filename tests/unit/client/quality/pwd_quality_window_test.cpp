// The password-quality window offscreen over a scripted host: what it opens on, switching
// systems from the keyboard, the rows without the "GE" feature, Update, and its copy and print
// commands.
// VEK_QUALITY_SHOTS=<folder> saves a picture of the window there.
#include "client/quality/ui/pwd_quality_window.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/progress_dialog.h"
#include "support/manual_clock.h"
#include "support/print_fakes.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace vek::quality;
using vek::common::MessageAnswer;
using vek::quality::ui::TfrmVekPwdQuality;

// notCurrent is true here, so the "can equal current password" box shows "No"; minNumeric and
// minSpecial vary by system.
TPwdQualityView Rules(std::uint16_t minNumeric, std::uint16_t minSpecial = 0)
{
    TPwdQualityView v;
    v.qualityOn = true;
    v.minChars = 8;
    v.minAlpha = 2;
    v.minNumeric = minNumeric;
    v.minSpecial = minSpecial;
    v.notCurrent = true;
    v.dictionary = "$SYSTEM.SAFE.DICT";
    return v;
}

// The fixture builds the real window over a scripted host; each Open builds a new window in place
// of the last.
class PwdQualityWindow : public ::testing::Test {
protected:
    // The image library is loaded once for the suite, so the window's pictures and tree icons are
    // not null.
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    void Open(bool ge = true)
    {
        window = std::make_unique<TfrmVekPwdQuality>(PwdQualityEnvironment{
            messages,
            [this](std::string_view node) -> std::optional<TPwdQualityView> {
                asked.emplace_back(node);
                // The window records what it shows each time a host request goes out. The check
                // skips any request made before make_unique has returned and `window` is assigned.
                if (window) // what the user sees while the host is asked
                    whileAsking.push_back(window->lblPwdQuality->text().toStdString() + " " +
                                          Text(QualityBox::MinNumericChar) + "|" +
                                          (window->btnUpdateMask->isEnabled() ? "on" : "off"));
                const auto found = replies.find(std::string(node));
                if (found == replies.end())
                    return std::nullopt;
                return found->second;
            },
            [this](std::string_view mask) { stored.emplace_back(mask); }});
        // The names arrive unsorted; the tree orders them \HOME, \SYS2, \SYS3, so the down arrow
        // moves through them in that order, and \SYS3 has no reply.
        window->Fill(
            ge,
            [] {
                return std::vector<std::string>{"\\SYS3", "\\HOME", "\\SYS2"};
            },
            "\\HOME");
        window->show();
        QApplication::setActiveWindow(window.get());
        // Key clicks need an active window; ASSERT_TRUE in this helper leaves only Open, and the
        // test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::string Text(QualityBox box) const { return window->Box(box)->text().toStdString(); }
    std::string Current() const { return window->tvSystems->currentItem()->text(0).toStdString(); }

    void Shot(const char* name) const
    {
        // Pending events run first, so the picture shows the current layout; it is saved as
        // <folder>/<name>.png only when the variable is set.
        QApplication::processEvents();
        if (const char* folder = std::getenv("VEK_QUALITY_SHOTS"))
            window->grab().save(QString("%1/%2.png").arg(folder, name));
    }

    vek::test::RecordingMessages messages;
    // \HOME needs 1 numeric character; \SYS2 needs 4 numeric and 2 special.
    std::map<std::string, TPwdQualityView> replies{{"\\HOME", Rules(1)}, {"\\SYS2", Rules(4, 2)}};
    std::vector<std::string> asked;
    std::vector<std::string> whileAsking;
    std::vector<std::string> stored;
    std::unique_ptr<TfrmVekPwdQuality> window;
};

TEST_F(PwdQualityWindow, OpensOnTheHomeNodeAndFollowsTheSelectionFromTheKeyboard)
{
    Open();
    EXPECT_EQ(window->windowTitle(), "Password Quality Settings");
    EXPECT_EQ(window->property("helpContext").toInt(), 10);
    EXPECT_EQ(window->pgcQuality->currentIndex(), 0);
    EXPECT_FALSE(window->imgGeneral->pixmap().isNull());
    ASSERT_EQ(window->tvSystems->topLevelItemCount(), 3);
    EXPECT_FALSE(window->tvSystems->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(Current(), "\\HOME");
    EXPECT_EQ(window->lblPwdQuality->text(), "Password Quality for \\HOME is:");
    EXPECT_EQ(window->txtPwdQuality->text(), "On");
    EXPECT_EQ(Text(QualityBox::MinNumericChar), "1");
    EXPECT_EQ(Text(QualityBox::NotCurrent), "No");
    EXPECT_EQ(Text(QualityBox::Mask), "VNCNvNcN");
    EXPECT_TRUE(window->btnUpdateMask->isEnabled());
    EXPECT_EQ(window->btnUpdateMask->toolTip(),
              "Update session configurarion mask with this sample mask");
    // Every line edit in the window must be read-only.
    for (QWidget* box : window->findChildren<QLineEdit*>())
        EXPECT_TRUE(static_cast<QLineEdit*>(box)->isReadOnly()) << box->objectName().toStdString();
    Shot("quality-home");

    window->tvSystems->setFocus();
    // The down arrow changes the current item, and the window then asks the host and refills its
    // boxes.
    QTest::keyClick(window->tvSystems, Qt::Key_Down);
    EXPECT_EQ(Current(), "\\SYS2");
    EXPECT_EQ(Text(QualityBox::MinNumericChar), "4");
    EXPECT_EQ(Text(QualityBox::Mask), "vNScNSNN");

    // \SYS3 fails: the boxes of \SYS2 are gone, Update is off.
    QTest::keyClick(window->tvSystems, Qt::Key_Down);
    EXPECT_EQ(Current(), "\\SYS3");
    EXPECT_EQ(window->txtPwdQuality->text(), "Off");
    EXPECT_EQ(Text(QualityBox::MinNumericChar), "");
    EXPECT_EQ(Text(QualityBox::Dictionary), "");
    EXPECT_FALSE(window->btnUpdateMask->isEnabled());
    // Each system is asked once, in tree order. When the host is asked, the label already names
    // the new node.
    EXPECT_EQ(asked, (std::vector<std::string>{"\\HOME", "\\SYS2", "\\SYS3"}));
    // The previous system's values are gone before the next system is asked.
    EXPECT_EQ(whileAsking, (std::vector<std::string>{"Password Quality for \\HOME is: |off",
                                                     "Password Quality for \\SYS2 is: |off",
                                                     "Password Quality for \\SYS3 is: |off"}));
}

TEST_F(PwdQualityWindow, WithoutGeTheUpperAndLowerCaseRowTakesTheCurrentPasswordRowsPlace)
{
    Open(true);
    // The y positions are taken with GE, then the window is rebuilt without it, so each row below
    // the hidden one should take the place of the row above.
    const int currentRowAt = window->Box(QualityBox::NotCurrent)->y();
    const int upLowRowAt = window->Box(QualityBox::PasswordUpLowCase)->y();
    Open(false);
    // Pending events run first, so the layout and visibility changes are applied before they are
    // read.
    QApplication::processEvents();
    EXPECT_FALSE(window->Box(QualityBox::NotCurrent)->isVisible());
    EXPECT_FALSE(window->Caption(QualityBox::NotCurrent)->isVisible());
    EXPECT_EQ(window->Box(QualityBox::PasswordUpLowCase)->y(), currentRowAt);
    // The caption is centred on its box; a box 22 high with a caption 16 high puts the caption 3
    // pixels lower.
    EXPECT_EQ(window->Caption(QualityBox::PasswordUpLowCase)->y(),
              window->Box(QualityBox::PasswordUpLowCase)->y() +
                  (window->Box(QualityBox::PasswordUpLowCase)->height() -
                   window->Caption(QualityBox::PasswordUpLowCase)->height()) /
                      2);
    EXPECT_EQ(window->Box(QualityBox::Dictionary)->y(), upLowRowAt);
    Shot("quality-without-ge");
}

TEST_F(PwdQualityWindow, HasADialogBorderAndOpensCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(40, 60, 720, 500);
    owner.show();
    // This window is built here with `owner` as its parent instead of through the fixture.
    TfrmVekPwdQuality box({messages, nullptr, nullptr}, &owner);
    box.Fill(
        true, [] { return std::vector<std::string>{"\\HOME"}; }, "\\HOME");
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.minimumSize(), box.maximumSize()) << "the window is not resizable";
    // The centres may differ by at most 8 pixels in Manhattan distance.
    EXPECT_LE((box.geometry().center() - owner.geometry().center()).manhattanLength(), 8);
    EXPECT_LE(box.frameGeometry().width(), box.screen()->availableGeometry().width())
        << "the window fits on an 800 x 600 screen";
    // Each page is made current so its labels are laid out, and every visible label must be at
    // least as wide as its size hint.
    for (int page = 0; page < box.pgcQuality->count(); ++page) {
        box.pgcQuality->setCurrentIndex(page);
        QApplication::processEvents();
        for (const QLabel* label : box.pgcQuality->currentWidget()->findChildren<QLabel*>()) {
            if (!label->isVisible())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), label->sizeHint().width()) << "the text is cut off";
        }
    }
    // The status label is not on a page, so it is checked on its own.
    for (const QLabel* label : {box.lblPwdQuality}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width()) << "the text is cut off";
    }
}

TEST_F(PwdQualityWindow, UpdateStoresTheMaskAfterTheQuestion)
{
    Open();
    messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(window->btnUpdateMask, Qt::LeftButton);
    // Exactly one box is shown, and the mask stored is the one shown for \HOME.
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Confirm: Update session configuration mask with this "
                                        "sample mask?"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"VNCNvNcN"}));
}

TEST_F(PwdQualityWindow, CopyWindowPutsTheTextAndTheHtmlOnTheClipboard)
{
    Open();
    // Ctrl+Alt+Insert runs the copy command.
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The plain text matches the logic's text rendering exactly; the HTML is only checked for its
    // title and one row.
    EXPECT_EQ(data->text().toStdString(), window->Logic().QualityAsText());
    EXPECT_TRUE(data->html().contains("<TITLE>Password Quality Settings</TITLE>"));
    EXPECT_TRUE(data->html().contains("<td>Password can equal current password:</td>"));
}

TEST_F(PwdQualityWindow, PrintWindowPrintsTheTextAfterThePrintDialog)
{
    // The temporary folder, with the PDF in it, is removed at the end of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("quality.pdf");
    // Output from the current printer goes to a PDF in the temporary folder.
    vek::test::SendToPdf(vek::common::ui::CurrentPrinter().Device(), output);
    Open();
    vek::test::ManualClock clock;
    // A manual clock replaces the print steps' waits, and sleeps > 0 shows the steps did wait
    // without real time passing.
    window->printSteps.clock = &clock;
    // The zero-delay timer fires once the print dialog's own event loop is running, and accepts
    // the dialog so the key click can return.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    // Ctrl+Alt+P runs the print command.
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_GT(clock.sleeps, 0);
    // No message box was shown while printing ran.
    EXPECT_TRUE(messages.boxes.empty());
    const QString printed = vek::test::PdfText(output);
    EXPECT_TRUE(printed.contains("Password Quality for \\HOME is: On"));
    EXPECT_TRUE(printed.contains("Sample Password Mask: VNCNvNcN"));
}

} // namespace
