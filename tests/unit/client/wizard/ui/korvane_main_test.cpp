// korvane's main window offscreen over the wizard's logic and a scripted host: the pages, their
// buttons and File items through an administrator's run with pre-validation and a mismatch
// retry, what each list shows, that the password boxes are empty once the run is over, and where
// the window opens and how large it is.
// VEK_WIZARD_SHOTS=<folder> saves a picture of each page there.
#include "client/wizard/ui/korvane_main.h"
#include "common/window/ui/image_library.h"
#include "scripted_sender.h"
#include "support/freed_secret_watch.h"
#include "support/keyboard_walk.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "wizard_window_parts.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMovie>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <utility>

namespace {

using namespace vek::wizard;
using vek::common::MessageAnswer;
using vek::test::CountingRandom;
using vek::test::Failed;
using vek::test::Ok;

class KorvaneMain : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    KorvaneMain()
    {
        // The window keeps its placement below the data folder: a private one.
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        wizard = vek::test::SuperAdministratorsWizard({sender, busy, messages, random, {}, {}, {}});
        window = vek::test::WindowPickingGrpUsr(*wizard);
        window->resize(620, 480);
        window->show();
    }

    void Shot(const char* name)
    {
        QApplication::processEvents();
        if (const char* folder = std::getenv("VEK_WIZARD_SHOTS"))
            window->grab().save(QString("%1/%2.png").arg(folder, name));
    }

    std::string Page() const { return window->pages->currentWidget()->objectName().toStdString(); }
    std::string Buttons() const
    {
        std::string out;
        for (QPushButton* b :
             {window->cmdBack, window->cmdNext, window->cmdCancel, window->cmdFinish})
            out += b->isVisible() ? b->text().toStdString() + " " : "";
        return out;
    }
    std::string Row(QTreeWidget* list, int i) const
    {
        QTreeWidgetItem* item = list->topLevelItem(i);
        return (item->text(0) + " | " + item->text(1) + " | " + item->text(2)).toStdString();
    }

    ~KorvaneMain() override
    {
        window.reset();
        vek::common::ui::SetCtxDataFolder({});
    }

    vek::test::TempHome home;
    vek::test::ScriptedSender sender;
    vek::common::TVekApp busy;
    vek::test::RecordingMessages messages;
    CountingRandom random;
    std::unique_ptr<TKorvaneWizard> wizard;
    std::unique_ptr<ui::TfrmVekKorvaneMain> window;
};

TEST_F(KorvaneMain, AnAdministratorsRunThroughEveryPage)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255),
                     {"\\HOME", "\\SYS2", "\\SYS3"}, false, {});
    EXPECT_EQ(window->windowTitle().toStdString(), "VEK Korvane");
    EXPECT_EQ(Page(), "wwpgWelcome");
    EXPECT_EQ(window->lblTitle->text().toStdString(), "Welcome to VEK Korvane!");
    EXPECT_EQ(Buttons(), "&Next > Cancel ");
    EXPECT_FALSE(window->mnuFileSave->isEnabled());
    EXPECT_EQ(window->pnlAdmin->text().toStdString(), "Super Administrator");
    EXPECT_EQ(window->chklstSystem->count(), 3);
    EXPECT_TRUE(window->cmdUser->isEnabled());
    window->cmdUser->click();
    EXPECT_EQ(window->txtUser->text().toStdString(), "GRP.USR");
    EXPECT_EQ(window->lblUserID->text().toStdString(), "USER Guardian ID [003,007]");
    window->chklstSystem->item(2)->setCheckState(Qt::Unchecked);
    Shot("1-welcome");

    window->cmdNext->click();
    EXPECT_EQ(Page(), "wipgPwd");
    EXPECT_EQ(Buttons(), "< &Back &Next > Cancel ");
    EXPECT_TRUE(window->chkGenerate->isChecked());
    EXPECT_FALSE(window->txtNew->isVisible());
    window->chkGenerate->click(); // off: the boxes appear
    EXPECT_TRUE(window->txtNew->isVisible());
    window->txtNew->setText("Tiger7");
    window->txtConfirm->setText("Tiger8");
    window->cmdNext->click();
    EXPECT_EQ(Page(), "wipgPwd");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Password Entry Error");
    // Both boxes are typed again, as the message asks, starting in the first.
    EXPECT_TRUE(window->txtNew->text().isEmpty());
    EXPECT_TRUE(window->txtConfirm->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), window->txtNew);
    window->txtNew->setText("Tiger7");
    window->txtConfirm->setText("Tiger7");
    Shot("2-password");
    window->cmdNext->click();
    EXPECT_EQ(Page(), "wipgConfirm");
    EXPECT_TRUE(window->mnuFileSave->isEnabled());
    const std::string summary = window->rheConfirmation->toPlainText().toStdString();
    EXPECT_NE(summary.find("You are about to set the password for NSK user GRP.USR on the "
                           "following systems:"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find("Tiger7"), std::string::npos); // a typed password is never shown
    Shot("3-confirm");

    sender.replies["\\SYS2"] = {Ok(true, true), Failed("GRP.USR has a different ID on \\SYS2"),
                                Ok(true, false, "Password changed on \\SYS2")};
    window->cmdNext->click();
    EXPECT_EQ(Page(), "wipgVerify");
    QApplication::processEvents(); // the page runs its requests once it is shown
    ASSERT_EQ(window->lvVerify->topLevelItemCount(), 2);
    EXPECT_EQ(Row(window->lvVerify, 0),
              "\\HOME | Success | Password would be successfully changed.");
    EXPECT_EQ(Row(window->lvVerify, 1), "\\SYS2 | Success | Password would be successfully "
                                        "changed, if not in password history.");
    ASSERT_NE(window->aniVerify->movie(), nullptr);
    EXPECT_EQ(window->aniVerify->movie()->currentFrameNumber(),
              window->aniVerify->movie()->frameCount() - 1)
        << "the run over, the animation rests on its last frame";
    Shot("4-verify");

    messages.answers = {MessageAnswer::Yes};
    window->cmdNext->click();
    QApplication::processEvents();
    EXPECT_EQ(Page(), "wipgProgress");
    EXPECT_EQ(Buttons(), "F&inish ");
    EXPECT_EQ(Row(window->lvProgress, 1), "\\SYS2 | Success | Password changed on \\SYS2");
    EXPECT_EQ(messages.boxes.back().caption, "User ID Mismatch Error");
    EXPECT_EQ(sender.sent.back(), "7001 \\SYS2 suppress");
    Shot("5-progress");

    window->cmdFinish->click();
    EXPECT_EQ(Page(), "wwpgWelcome");
    EXPECT_TRUE(window->txtNew->text().isEmpty());
    EXPECT_TRUE(window->txtConfirm->text().isEmpty());
    EXPECT_EQ(wizard->Record().Bytes()[record::kPassword], 0);
    EXPECT_EQ(window->chklstSystem->item(2)->checkState(), Qt::Unchecked); // marks are kept
    EXPECT_EQ(busy.Depth(), 0);
}

// Where the desktop has no mail program the notice box is disabled, and its tip says what is
// missing.
TEST_F(KorvaneMain, TheDisabledNoticeBoxSaysWhatIsMissing)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    window->cmdUser->click();
    QTest::keyClick(window->cmdNext, Qt::Key_Space);
    ASSERT_EQ(Page(), "wipgPwd");
    EXPECT_FALSE(window->chkEmail->isEnabled());
    const std::string tip = window->chkEmail->toolTip().toStdString();
    EXPECT_NE(tip.find("xdg-email"), std::string::npos) << tip;
    EXPECT_NE(tip.find("mail program for mailto links"), std::string::npos) << tip;
    Shot("2-notice-disabled");
}

// At the window's own size the verify page shows a system's validation text whole: the longest
// the wizard writes itself, for a system that keeps no password history (no Safeguard).
TEST_F(KorvaneMain, TheVerifyPageShowsTheValidationsOwnTextsWhole)
{
    // Each page on the way validates again.
    sender.replies["\\SYS3"] = std::vector<TPwdChangeReply>(3, Ok(false, true));
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME", "\\SYS3"},
                     false, {});
    for (int page = 0; page < 3; ++page)
        QTest::keyClick(window->cmdNext, Qt::Key_Space);
    ASSERT_EQ(Page(), "wipgVerify");
    QApplication::processEvents();
    QTreeWidget* list = window->lvVerify;
    ASSERT_EQ(list->topLevelItemCount(), 2);
    const QString text = list->topLevelItem(1)->text(2);
    EXPECT_EQ(text.toStdString(), kValidUnlessInHistory);
    // As the style draws an item's text: inside a margin each side, elided when it is wider.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int room = list->columnWidth(2) - 2 * margin;
    EXPECT_EQ(list->fontMetrics().elidedText(text, Qt::ElideRight, room), text);
    EXPECT_LE(list->header()->sectionViewportPosition(2) + list->columnWidth(2),
              list->viewport()->width());
    Shot("4-verify-whole");
}

TEST_F(KorvaneMain, ACopiedGeneratedPasswordIsMarkedAsASecret)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    window->cmdNext->click();
    window->cmdNext->click(); // generated
    ASSERT_EQ(Page(), "wipgConfirm");
    window->CopySummary();
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->text().indexOf("Generated password: "), -1);
    EXPECT_TRUE(copied->hasHtml());
    // The box draws the password in place of a placeholder; the copy holds the password itself.
    for (const SummaryRun& run : wizard->Summary())
        if (run.secret) {
            EXPECT_NE(copied->text().indexOf(QString::fromStdString(run.text)), -1);
            EXPECT_NE(copied->html().indexOf(QString::fromStdString(run.text)), -1);
            EXPECT_EQ(copied->text().indexOf(QChar::ObjectReplacementCharacter), -1);
        }
    EXPECT_EQ(copied->data("x-kde-passwordManagerHint"), QByteArray("secret"));

    window->cmdBack->click();
    window->chkGenerate->click(); // typed: nothing secret in the summary
    window->txtNew->setText("Tiger7");
    window->txtConfirm->setText("Tiger7");
    window->cmdNext->click();
    window->CopySummary();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint"));
}

TEST_F(KorvaneMain, CancelOrEscapeReturnsToTheWelcomePageAndThereClosesTheWindow)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    bool closed = false;
    window->OnFormClose = [&] { closed = true; };
    window->cmdNext->click();
    window->cmdNext->click();
    EXPECT_EQ(Page(), "wipgConfirm");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(Page(), "wwpgWelcome");
    EXPECT_FALSE(closed);
    window->cmdCancel->click();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(std::filesystem::exists(home.dataHome() / "nskCache" / "FORM.ctx"));
}

TEST_F(KorvaneMain, OpensCentredAtAFixedSizeThatShowsTheResultColumnsAndKeepsItsSavedPlace)
{
    // A single border: not resizable, never below 512 x 416.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_GE(window->width(), 512);
    EXPECT_GE(window->height(), 416);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred before its frame is known: off by no more than the frame's thickness.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 8)
        << "the window opens in the middle of the screen";
    EXPECT_TRUE(screen.contains(window->frameGeometry()));

    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    const QSize size = window->size();
    const int titleTop = window->pages->mapTo(window.get(), QPoint(0, 0)).y();
    window->cmdNext->click();
    window->cmdNext->click();
    window->cmdNext->click();
    ASSERT_EQ(Page(), "wipgVerify");
    QApplication::processEvents();
    EXPECT_EQ(window->size(), size) << "the pages never change the window's size";
    EXPECT_EQ(window->pages->mapTo(window.get(), QPoint(0, 0)).y(), titleTop)
        << "a two-line subtitle moves the page";
    EXPECT_LE(window->lvVerify->header()->length(), window->lvVerify->viewport()->width())
        << "the System, Status and Description columns fit side by side";
    EXPECT_FALSE(window->lvVerify->horizontalScrollBar()->isVisible());

    // A saved place is taken again, a saved size is not.
    window->SaveCtx();
    std::ofstream(home.dataHome() / "nskCache" / "FORM.ctx")
        << "[Korvane Wizard]\nWindowState=0\nTop=40\nLeft=30\nWidth=900\nHeight=700\n";
    window->LoadCtx();
    EXPECT_EQ(window->pos(), QPoint(30, 40));
    EXPECT_EQ(window->size(), size);
}

TEST_F(KorvaneMain, EnterTakesThePagesWayOnAndTypedPasswordsShowAStarEach)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window->chklstSystem, Qt::Key_Return);
    ASSERT_EQ(Page(), "wipgPwd");
    window->chkGenerate->click(); // typed
    for (QLineEdit* box : {window->txtNew, window->txtConfirm}) {
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box),
                  '*');
        QTest::keyClicks(box, "Tiger7");
    }
    QTest::keyClick(window->txtConfirm, Qt::Key_Enter);
    EXPECT_EQ(Page(), "wipgConfirm");
    window->cmdBack->setFocus(); // a focused button is the one Enter presses
    QTest::keyClick(window->cmdBack, Qt::Key_Return);
    EXPECT_EQ(Page(), "wipgPwd");
}

// The new password, typed or generated, is in memory only while the run needs it: no conversion
// of the boxes on each Next and no rendering of the summary (which shows a generated password)
// leaves a copy in a freed block, and none is left in use once the window is back on the welcome
// page, whether the run was abandoned or finished. The mask of literals generates the password.
TEST_F(KorvaneMain, NextLeavesNoCopyOfTheNewPasswordInMemory)
{
    static constexpr char kSecret[] = "Qz7#wK2p";
    window.reset();
    wizard = vek::test::SuperAdministratorsWizard(
        {sender, busy, messages, random, {}, [] { return std::string(kSecret); }, {}});
    window = vek::test::WindowPickingGrpUsr(*wizard);
    window->resize(620, 480);
    window->show();
    sender.keepPasswords = false;
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    const struct {
        const char* what;
        bool generated;
        bool finished; // run to Finish, else Back from the summary
    } rows[] = {
        {"typed, abandoned", false, false},
        {"typed, finished", false, true},
        {"generated, abandoned", true, false},
        {"generated, finished", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(Page(), "wwpgWelcome");
        window->cmdNext->click();
        ASSERT_EQ(Page(), "wipgPwd");
        if (window->chkGenerate->isChecked() != row.generated)
            window->chkGenerate->click();
        if (!row.generated) {
            // The boxes' own copy is not the window's: text that is no heap block.
            window->txtNew->setText(QStringLiteral("Qz7#wK2p"));
            window->txtConfirm->setText(QStringLiteral("Qz7#wK2p"));
        }
        std::optional<vek::test::FreedSecretWatch> watch(kSecret);
        window->cmdNext->click();
        ASSERT_EQ(Page(), "wipgConfirm");
        // As the user sees it: laid out and painted.
        (void)window->grab();
        const auto& runs = wizard->Summary();
        EXPECT_EQ(std::any_of(runs.begin(), runs.end(),
                              [](const SummaryRun& r) { return r.secret && r.text == kSecret; }),
                  row.generated);
        if (row.finished) {
            window->cmdNext->click();
            QApplication::processEvents(); // the pre-validation runs once its page is shown
            ASSERT_EQ(Page(), "wipgVerify");
            window->cmdNext->click();
            QApplication::processEvents();
            ASSERT_EQ(Page(), "wipgProgress");
            (void)window->grab();
            window->cmdFinish->click();
        } else {
            window->cmdBack->click();
            window->cmdBack->click();
        }
        ASSERT_EQ(Page(), "wwpgWelcome");
        QApplication::processEvents();
        (void)window->grab();
        EXPECT_EQ(watch->Found(), 0) << "freed";
        EXPECT_EQ(watch->LiveFound(), 0) << "in use";
        watch.reset();
    }
    EXPECT_GE(sender.sent.size(), 4u) << "both finished runs reached the host";
}

TEST_F(KorvaneMain, F1OpensTheHelpOfTheWindowItIsPressedIn)
{
    std::vector<int> asked;
    window->OnHelp = [&](int context) { asked.push_back(context); };
    QDialog withContext(window.get());
    withContext.setProperty("helpContext", 68);
    QDialog without(window.get());
    for (QDialog* dialog : {&withContext, &without}) {
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClick(dialog, Qt::Key_F1);
        dialog->hide();
    }
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME"}, false, {});
    QTest::keyClick(window->chklstSystem, Qt::Key_F1); // the page's section, as Help gives it
    window->cmdHelp->click();
    window->cmdNext->click();
    QTest::keyClick(window->focusWidget(), Qt::Key_F1);
    EXPECT_EQ(asked, (std::vector<int>{68, 15, 15, 12}));
}

TEST_F(KorvaneMain, EachPageOpensWhereTheKeyboardIsNeededAndShiftF10OpensTheSystemsMenu)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME", "\\SYS2"},
                     false, {});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->focusWidget(), window->chklstSystem);
    // The user's box only shows a value: read only, and the Tab key passes it by.
    EXPECT_TRUE(window->txtUser->isReadOnly());
    EXPECT_FALSE(window->txtUser->focusPolicy() & Qt::TabFocus);

    auto* menu = window->findChild<QMenu*>("pmnuSystem");
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(window->chklstSystem, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    window->cmdNext->click();
    ASSERT_EQ(Page(), "wipgPwd");
    EXPECT_EQ(window->focusWidget(), window->chkPwdVerify) << "generated: the first switch";
    window->chkGenerate->click(); // typed
    window->cmdBack->click();
    window->cmdNext->click();
    EXPECT_EQ(window->focusWidget(), window->txtNew) << "typed: the new password";
    QTest::keyClicks(window->txtNew, "Tiger7");
    QTest::keyClicks(window->txtConfirm, "Tiger7");
    window->cmdNext->click();
    ASSERT_EQ(Page(), "wipgConfirm");
    EXPECT_EQ(window->focusWidget(), window->rheConfirmation)
        << "the keyboard reaches the summary's end";
}

// Shift+F10 and the Menu key open the menu of the systems list, of the summary and of the
// notice text, as the right button does: at the current system, in the text they are pressed in.
TEST_F(KorvaneMain, BothMenuKeysOpenTheMenusOfTheSystemsTheSummaryAndTheNotice)
{
    window->FormShow(vek::test::TestLogon("SUPER.OPER", false, 255, 255), {"\\HOME", "\\SYS2"},
                     false, {});
    ASSERT_TRUE(vek::test::Activate(*window));
    window->chklstSystem->setCurrentRow(1);
    const auto onScreen = [](QWidget* w) { return QRect(w->mapToGlobal(QPoint()), w->size()); };
    const struct {
        const char* page;
        QWidget* control;
        QStringList entries;
        std::function<QRect()> where;
    } cases[] = {
        {"wwpgWelcome",
         window->chklstSystem,
         {"Check All", "Uncheck All", "Load", "Save", "Create KVCSTM File"},
         [this] { return vek::test::CurrentItemOnScreen(*window->chklstSystem); }},
        {"wipgConfirm",
         window->rheConfirmation,
         {"Copy", "Print"},
         [&] { return onScreen(window->rheConfirmation); }},
        {"wipgResult",
         window->memNotifyText,
         {"Load", "Save"},
         [&] { return onScreen(window->memNotifyText); }},
    };
    for (const auto& c : cases) {
        if (c.page == std::string_view("wipgConfirm")) {
            window->cmdNext->click();
            window->cmdNext->click();
        } else if (c.page == std::string_view("wipgResult")) {
            window->pages->setCurrentWidget(window->findChild<QWidget*>("wipgResult"));
        }
        ASSERT_EQ(Page(), c.page);
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            SCOPED_TRACE(std::string(c.page) + " key " + std::to_string(key));
            c.control->setFocus();
            const vek::test::OpenedMenu menu = vek::test::MenuByKey(*window, key, modifiers);
            EXPECT_EQ(menu.entries, c.entries);
            EXPECT_TRUE(c.where().contains(menu.at)) << menu.at.x() << "," << menu.at.y();
        }
    }
}

TEST_F(KorvaneMain, TheLockPictureShowsWithEncryptionAndALongNameIsCutShort)
{
    const QString alias = "AN.ALIAS.OF.THIRTY.TWO.CHARACTER";
    window->FormShow(vek::test::TestLogon(alias.toStdString(), true, 3, 7), {"\\HOME"}, false, {});
    QApplication::processEvents();
    EXPECT_EQ(window->pnlUser->FullText(), alias);
    EXPECT_TRUE(window->pnlUser->text().endsWith(QChar(0x2026)))
        << window->pnlUser->text().toStdString();
    EXPECT_EQ(window->pnlUser->toolTip(), alias);

    EXPECT_FALSE(window->pnlLockImg->isVisible());
    window->SetEncryption(true, "Data is being encrypted (AES 256-bit)");
    EXPECT_TRUE(window->pnlLockImg->isVisible());
    EXPECT_TRUE(window->imgLockImg->isVisible());
    EXPECT_FALSE(window->imgLockImg->pixmap().isNull());
    EXPECT_EQ(window->pnlLockImg->toolTip(), "Data is being encrypted (AES 256-bit)");
    window->SetEncryption(false, "Data is not being encrypted");
    EXPECT_FALSE(window->pnlLockImg->isVisible());
}

} // namespace
