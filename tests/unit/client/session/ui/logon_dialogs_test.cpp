// The change-password and remote-logon dialogs offscreen: the mismatch check, the generated
// password, the prompt, Copy Window and Print Window with masked values, and the dialogs as the
// connection object's prompts.
#include "client/session/logon/logon_dialogs_logic.h"
#include "client/session/ui/dialog_logon_prompts.h"
#include "client/session/ui/logon_dialogs.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/image_library.h"
#include "support/freed_secret_watch.h"
#include "support/recording_messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPageLayout>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace vek::session;
using namespace vek::session::ui;
using vek::test::RecordingMessages;

class LogonDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vek::common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }

    static void Activate(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    RecordingMessages messages;
};

// A mismatch raises exactly one error box, captioned with the first constructor argument, and
// leaves the dialog open with both boxes emptied and focus back on the first box; a matching pair
// then accepts without a second box.
TEST_F(LogonDialogs, AMismatchKeepsTheDialogOpenAndClearsBothBoxes)
{
    // The arguments are the caption used for message boxes, a callable returning the mask the
    // generator works from, and the sink that records every message box.
    TfrmVekChgPassword dialog(
        "Korvane", [] { return std::string("CVCVCN"); }, messages);
    EXPECT_EQ(dialog.HelpContext(), 68);
    EXPECT_EQ(dialog.ctxLabel(), "frmVekChgPassword");
    Activate(dialog);
    QTest::keyClicks(dialog.txtNewPwd, "secret1");
    QTest::keyClicks(dialog.txtCfmPwd, "secret2");
    // The two entries differ only in their last character, so the check must compare whole texts.
    dialog.cmdOK->click();

    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Korvane");
    EXPECT_EQ(messages.boxes[0].text,
              "The new and reentered passwords do not match.  Please type them again.");
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.txtNewPwd->text().isEmpty());
    EXPECT_TRUE(dialog.txtCfmPwd->text().isEmpty());
    EXPECT_TRUE(dialog.txtNewPwd->hasFocus());

    QTest::keyClicks(dialog.txtNewPwd, "same");
    QTest::keyClicks(dialog.txtCfmPwd, "same");
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The count staying at one proves the accepted pair raised no further message.
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(LogonDialogs, GenerateFillsBothBoxesInClearAndClearingItMasksAndEmptiesThem)
{
    TfrmVekChgPassword dialog(
        "Korvane", [] { return std::string("CVCVCN"); }, messages);
    Activate(dialog);
    // Ticking the box fills both boxes with one generated value; with the mask returned here the
    // test expects six characters ending in a digit.
    dialog.chkGenerate->click();
    const QString generated = dialog.txtNewPwd->text();
    EXPECT_EQ(generated.size(), 6);
    EXPECT_TRUE(generated.at(5).isDigit());
    EXPECT_EQ(dialog.txtCfmPwd->text(), generated);
    // Each box is shown in clear and made read-only, not disabled, so the value can still be
    // selected and copied.
    for (QLineEdit* box : {dialog.txtNewPwd, dialog.txtCfmPwd}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);
        // Shown to be noted: it can be selected and copied, not typed over.
        EXPECT_TRUE(box->isEnabled());
        EXPECT_TRUE(box->isReadOnly());
    }
    // The clipboard is cleared first so the check below reads only what Ctrl+C put there.
    QGuiApplication::clipboard()->clear();
    dialog.txtNewPwd->setFocus();
    dialog.txtNewPwd->selectAll();
    QTest::keyClick(dialog.txtNewPwd, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), generated);
    // The copy carries a second format, the password-manager hint, set to "secret" alongside the
    // text.
    EXPECT_EQ(copied->data("x-kde-passwordManagerHint"), "secret");
    // Unticking takes the generated value away from both boxes and gives back masked, typeable
    // entry.
    dialog.chkGenerate->click();
    for (QLineEdit* box : {dialog.txtNewPwd, dialog.txtCfmPwd}) {
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->isReadOnly());
    }
}

TEST_F(LogonDialogs, TheRemotePromptNamesTheNodeAsPlainText)
{
    // The server and logon are filled before the dialog is shown; the description label read
    // afterwards names the server.
    TfrmVekRemoteLogon dialog;
    EXPECT_EQ(dialog.ctxLabel(), "frmVekRemoteLogon");
    // The server text holds "<b>", so the label must show it literally; the plain-text format
    // keeps it from being read as markup.
    dialog.txtServer->setText("\\SYS2<b>");
    dialog.txtLogon->setText("SUPER.OPER");
    Activate(dialog);
    EXPECT_EQ(dialog.lblDesc->text(), "Please provide your password for node: \\SYS2<b>");
    EXPECT_EQ(dialog.lblDesc->textFormat(), Qt::PlainText);
    // Focus starts in the password box, since the server and logon boxes are read-only.
    EXPECT_TRUE(dialog.txtPassword->hasFocus());
    EXPECT_TRUE(dialog.txtServer->isReadOnly());
    EXPECT_TRUE(dialog.txtLogon->isReadOnly());
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
}

TEST_F(LogonDialogs, CopyWindowMasksThePasswords)
{
    // An empty mask callable is enough where the generate box is never ticked.
    TfrmVekChgPassword dialog("Korvane", {}, messages);
    dialog.setWindowTitle("Korvane Change Password");
    Activate(dialog);
    // Typed lengths of five and four make each box's mask length distinct, so a swapped or shared
    // mask would show.
    QTest::keyClicks(dialog.txtNewPwd, "abc12");
    QTest::keyClicks(dialog.txtCfmPwd, "abc1");
    // Ctrl+Alt+Insert copies the window: a title line and one line per field, in plain text and in
    // HTML, with each password replaced by one asterisk per character ("abc12" gives five, "abc1"
    // four).
    QTest::keyClick(&dialog, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Korvane Change Password\n\n\tNew Password: *****\n"
                            "\tConfirm Password: ****\n");
    const QString html = data->html();
    EXPECT_TRUE(html.contains("<h3>Korvane Change Password</h3>\n<blockquote>\n"
                              "<p>New Password: *****</p>\n<p>Confirm Password: ****</p>\n"
                              "</blockquote>\n"));
    EXPECT_FALSE(html.contains("abc"));
}

TEST_F(LogonDialogs, PrintWindowPrintsTheMaskedRendering)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString output = folder.filePath("dialog.pdf");
    // The device behind CurrentPrinter is switched to PDF output in the temporary folder, so Print
    // Window writes a file the test can read back.
    QPrinter& device = vek::common::ui::CurrentPrinter().Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(output);

    TfrmVekChgPassword dialog("Korvane", {}, messages);
    Activate(dialog);
    QTest::keyClicks(dialog.txtNewPwd, "abc12");
    bool asked = false;
    // The zero-delay timer runs inside the print dialog's modal loop, accepts it and records that
    // it opened.
    QTimer::singleShot(0, [&] {
        if (auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            print->accept();
        }
    });
    // Ctrl+Alt+P asks for Print Window; the key click returns only after the modal print dialog
    // has closed.
    QTest::keyClick(&dialog, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(asked) << "the print dialog opens first";

    // The printed PDF is turned back into text by the pdftotext tool, allowed thirty seconds, and
    // must hold the masked line and none of the typed password.
    QProcess pdftotext;
    pdftotext.start("pdftotext", {output, "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("New Password: *****")) << text.toStdString();
    EXPECT_FALSE(text.contains("abc"));
    EXPECT_TRUE(messages.boxes.empty());
}

// Answers the next modal dialog: types `password` into the named box and presses OK, or Cancel.
void AnswerModal(const char* box, const QString& password, bool ok, QString* caption)
{
    // The lambda is queued so it runs inside the modal loop that the next Ask call starts; it
    // captures by value, so the caption pointer must outlive that call.
    QTimer::singleShot(0, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        *caption = modal->windowTitle();
        if (auto* edit = modal->findChild<QLineEdit*>(box))
            edit->setText(password);
        // This compares the text of `box`, not the pointer; for the new password the confirm box
        // gets the same value so the mismatch check passes.
        if (box == std::string("txtNewPwd"))
            modal->findChild<QLineEdit*>("txtCfmPwd")->setText(password);
        // The button is found by object name, so OK or Cancel is pressed as a user would.
        modal->findChild<QPushButton*>(ok ? "cmdOK" : "cmdCancel")->click();
    });
}

TEST_F(LogonDialogs, TheDialogsAnswerTheConnectionsQuestions)
{
    DialogLogonPrompts prompts(
        "Korvane", [] { return std::string("CVCVCN"); }, messages);
    QString caption;
    AnswerModal("txtPassword", "nodepw", true, &caption);
    // The first argument becomes the dialog's window title; the answer comes back as a secret
    // whose View gives the typed text.
    auto typed = prompts.AskNodePassword("Korvane Logon", "\\SYS2", "SUPER.OPER");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->View(), "nodepw");
    EXPECT_EQ(caption, "Korvane Logon");

    // Cancel yields an empty optional rather than an empty password.
    AnswerModal("txtPassword", "ignored", false, &caption);
    EXPECT_FALSE(prompts.AskNodePassword("Korvane Logon", "\\SYS2", "SUPER.OPER"));

    AnswerModal("txtNewPwd", "fresh1", true, &caption);
    typed = prompts.AskNewPassword("Korvane Change Password");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->View(), "fresh1");
    EXPECT_EQ(caption, "Korvane Change Password");
    // EndPrompting is called once the prompts are done; the next test does the same after each
    // answer before checking memory.
    prompts.EndPrompting();
}

// The boxes are read for the check and for the answer: no conversion leaves the password in a
// freed block, and the answer's own copy goes with it.
TEST_F(LogonDialogs, NoAnswerLeavesACopyOfThePasswordInFreedMemory)
{
    DialogLogonPrompts prompts(
        "Korvane", [] { return std::string("CVCVCN"); }, messages);
    QString caption;
    // The loop covers both prompts, each watched for freed copies of the same password.
    for (const char* box : {"txtNewPwd", "txtPassword"}) {
        SCOPED_TRACE(box);
        // The watch looks for this exact text in freed memory; Found must be zero once the answer
        // and the dialog are gone.
        vek::test::FreedSecretWatch watch("Qz7#wK2p-long-enough");
        AnswerModal(box, QStringLiteral("Qz7#wK2p-long-enough"), true, &caption);
        // Only has_value is kept, so the returned optional and its copy of the password are
        // destroyed within this expression, before EndPrompting and the check.
        const bool answered =
            box == std::string("txtNewPwd")
                ? prompts.AskNewPassword("Change Password").has_value()
                : prompts.AskNodePassword("Logon", "\\SYS2", "SUPER.OPER").has_value();
        EXPECT_TRUE(answered);
        prompts.EndPrompting();
        EXPECT_EQ(watch.Found(), 0);
    }
}

} // namespace
