// The small window helpers: both clipboard renderings, security combo boxes, menu and toolbar
// helpers, and the mailto link handed to the desktop.
#include "common/mail/ui/send_mail_to.h"
#include "common/nsk/ui/security_combo.h"
#include "common/password/ui/password_edit.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/ui/menu_helpers.h"
#include "common/window/ui/toolbar_options.h"
#include "common/window/ui/window_placement.h"
#include "support/recording_messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using namespace vek::common::ui;

// CopyAsSecret is applied before the box is made read-only and filled; Ctrl+C must still copy the
// selection, with a password-manager hint entry holding "secret" beside the plain text.
TEST(Clipboard, AGeneratedPasswordShownInClearIsCopiedAsASecret)
{
    QLineEdit box;
    CopyAsSecret(box);
    box.setReadOnly(true); // selectable, not editable
    box.setText("Bexo4");
    box.selectAll();
    // Emptied first, so text left by an earlier test cannot pass the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "Bexo4");
    EXPECT_EQ(data->data("x-kde-passwordManagerHint"), "secret");

    // Masked, the box lets nothing out.
    SetPasswordMasked(box);
    // After SetPasswordMasked the same select-and-copy must leave the freshly cleared clipboard
    // empty.
    QGuiApplication::clipboard()->clear();
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

// At the program's end a copied secret leaves the clipboard; what was copied after it stays.
TEST(Clipboard, ASecretStillOnTheClipboardIsClearedAtTheEnd)
{
    QLineEdit box;
    CopyAsSecret(box);
    box.setText("Bexo4");
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QGuiApplication::clipboard()->text(), "Bexo4");
    // Clears the clipboard here because it still holds the copied secret.
    ClearSecretClipboard();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    // The secret is copied again and then replaced, so the second ClearSecretClipboard must leave
    // the newer text in place.
    QGuiApplication::clipboard()->setText("not ours to clear");
    ClearSecretClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "not ours to clear");
}

// Every password box takes one form to the host: Latin-1, within its field, or a refusal.
TEST(PasswordBoxes, TakeLatin1WithinTheFieldOrRefuse)
{
    // Each row has the typed text and the bytes sent, or none for a refusal: a character outside
    // Latin-1 is refused, as are 65 characters against a field of 64, while 64 non-ASCII Latin-1
    // characters pass as 64 single bytes.
    struct Row {
        QString typed;
        std::optional<std::string> sent; // nothing: refused with a box
    } rows[] = {
        {QStringLiteral("Kv7new"), "Kv7new"},
        {QString::fromUtf8("K\xc3\xa4se\xc3\x9f"), "K\xe4se\xdf"},
        {QString::fromUtf8("Kv\xe2\x82\xac"
                           "7"),
         std::nullopt}, // the euro sign
        {QString(65, QLatin1Char('a')), std::nullopt},
        {QString(64, QChar(0xe4)), std::string(64, '\xe4')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        QLineEdit box;
        SetPasswordRoom(box, 64);
        box.setText(row.typed);
        // A fresh recorder per row, so the box count belongs to that row alone.
        vek::test::RecordingMessages messages;
        const auto password = HostPasswordOf(box, 64, messages);
        ASSERT_EQ(password.has_value(), row.sent.has_value());
        if (password) {
            EXPECT_EQ(password->View(), *row.sent);
            EXPECT_TRUE(messages.boxes.empty());
        } else {
            // A refusal shows exactly one box, with this caption.
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].caption, "Password Entry Error");
        }
    }
}

TEST(Clipboard, CopyWindowPutsTextAndEscapedHtmlSideBySide)
{
    // Arguments are the plain text, the title and the HTML body; the title is escaped, the body is
    // placed as given.
    CopyTextAndHtmlToClipboard("User \\PROD.SUPER.OPER <locked>", "Status <\\PROD>",
                               "<P>\xC3\x9C"
                               "ber &amp; more</P>");
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->hasHtml());
    EXPECT_EQ(data->text(), "User \\PROD.SUPER.OPER <locked>");
    // The whole document: fragment markers around an HTML page with a UTF-8 charset META, the
    // escaped title in its HEAD and the body unchanged in its BODY.
    EXPECT_EQ(data->html(),
              QString::fromUtf8("<!--StartFragment--><HTML><HEAD><META "
                                "HTTP-EQUIV=\"Content-Type\" "
                                "CONTENT=\"text/html;charset=UTF-8\"><TITLE>Status "
                                "&lt;\\PROD&gt;</TITLE></HEAD><BODY><P>\xC3\x9C"
                                "ber &amp; more</P></BODY></HTML><!--EndFragment-->"));
    // The raw text/html entry must start with the marker itself.
    EXPECT_EQ(data->data("text/html").left(20), "<!--StartFragment-->") << "UTF-8 bytes";

    // Takes a title and a body and puts only the HTML rendering on the clipboard.
    CopyHtmlToClipboard("Only", "<P>x</P>");
    data = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(data->hasHtml());
    EXPECT_FALSE(data->hasText()) << "the HTML alone replaces what was there";
}

TEST(SecurityCombo, SelectsShowsAndReadsBackTheAccessLetters)
{
    QComboBox combo;
    FillSecurityChoices(combo);
    // Seven choices, each its letter followed by a bracketed description.
    ASSERT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.itemText(0), "A [Local Member]");
    EXPECT_EQ(combo.itemText(6), "- [Local Super ID Only]");

    struct Case {
        char letter;
        int index;
        std::uint8_t code;
    };
    // Index and code differ: 'N' sits at index 3 with code 4 and '-' at index 6 with code 7, and
    // an unknown letter such as 'x' selects index 2, code 2; each time the tag property mirrors
    // the index and the box stays enabled.
    for (const Case c : {Case{'A', 0, 0}, Case{'N', 3, 4}, Case{'-', 6, 7}, Case{'x', 2, 2}}) {
        SelectSecurityCode(combo, c.letter);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.letter;
        EXPECT_EQ(combo.property(kSecurityTagProperty).toInt(), c.index) << c.letter;
        EXPECT_EQ(SecurityComboToCode(combo), c.code) << c.letter;
        EXPECT_TRUE(combo.isEnabled());
    }

    // '*' has no regular item: an eighth one is appended and chosen, the box is disabled, the tag
    // reads 7 and the code read back is 255.
    SelectSecurityCode(combo, '*');
    EXPECT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.currentText(), "* [SAFEGUARD protected]");
    EXPECT_EQ(combo.property(kSecurityTagProperty).toInt(), 7);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(SecurityComboToCode(combo), 255);
    SelectSecurityCode(combo, '*');
    EXPECT_EQ(combo.count(), 8) << "the special item is added once";

    QLineEdit edit;
    // A letter found in the list shows its item's text; one missing, like '#' here, shows "####"
    // until the list is given a matching item.
    const QStringList plain = SecurityChoiceTexts();
    ShowSecurityCode(edit, plain, 'U');
    EXPECT_EQ(edit.text(), "U [Owner's ID]");
    ShowSecurityCode(edit, plain, '#');
    EXPECT_EQ(edit.text(), "####");
    ShowSecurityCode(edit, plain + QStringList{"# [OSS protected]"}, '#');
    EXPECT_EQ(edit.text(), "# [OSS protected]");
}

TEST(MenuHelpers, DeletesEveryEntryOfACaptionAndFindsOwners)
{
    QMenu menu;
    menu.addAction("&Delete");
    menu.addSeparator();
    menu.addAction("Properties");
    menu.addAction("DELETE");
    QMenu* sub = menu.addMenu("More");
    sub->addAction("Delete");
    menu.addAction("Save && &Delete");

    // Matching ignores case and the single '&' of a mnemonic, so "&Delete" and "DELETE" go, "Save
    // && &Delete" stays, and the submenu's entries are not searched.
    EXPECT_EQ(DeleteMenuItemsByCaption(menu, "delete"), 2);
    QStringList left;
    for (QAction* a : menu.actions())
        left << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(left, (QStringList{"-", "Properties", "More", "Save && &Delete"}));
    EXPECT_EQ(sub->actions().size(), 1) << "submenus are left alone";
    // Query and caption treat "&&" alike, so this query reaches the remaining entry.
    EXPECT_EQ(DeleteMenuItemsByCaption(menu, "save && delete"), 1);

    QDialog window;
    QWidget panel(&window);
    QLineEdit edit(&panel);
    EXPECT_EQ(FindOwnerOfClass<QDialog>(&edit), &window);
    EXPECT_EQ(FindOwnerOfClass<QLineEdit>(&edit), &edit) << "the search starts with itself";
    EXPECT_EQ(FindOwnerOfClass<QComboBox>(&edit), nullptr);
    // A null start gives null.
    EXPECT_EQ(FindOwnerOfClass<QDialog>(nullptr), nullptr);
}

TEST(ToolBarOptions, SubmenuShowsHidesLabelsAndColours)
{
    QDialog window;
    QVBoxLayout layout(&window);
    QWidget container;
    QVBoxLayout inner(&container);
    QToolBar toolbar;
    inner.addWidget(&toolbar);
    // The toolbar sits in its own container inside the window, and the container is what Show
    // Toolbar hides and shows.
    layout.addWidget(&container);
    QPixmap grey(20, 20), coloured(20, 20);
    grey.fill(Qt::gray);
    coloured.fill(Qt::blue);
    toolbar.setIconSize(QSize(20, 20));
    // The icon is grey in normal mode unless Always Colored is checked, when the coloured pixmap
    // shows; the pixel checks below tell the two apart.
    QAction* refresh = toolbar.addAction(ToolbarIcon(grey, coloured), "Refresh");
    toolbar.addSeparator();

    QMenu view("&View");
    view.addAction("Details");
    TToolBarOptions options(view, container, toolbar);
    // The options become a "Toolbar" submenu placed as the View menu's first action, ahead of
    // "Details".
    ASSERT_EQ(view.actions().first()->menu(), options.Submenu());
    EXPECT_EQ(options.Submenu()->title(), "Toolbar");
    QStringList texts;
    for (QAction* a : options.Submenu()->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{"Show Toolbar", "Show Text Labels", "Always Colored"}));
    EXPECT_EQ(options.ShowToolbar()->objectName(), "mnuShowTb");
    EXPECT_TRUE(options.ShowToolbar()->isChecked());
    EXPECT_FALSE(options.ShowTextLabels()->isChecked());
    EXPECT_FALSE(options.AlwaysColored()->isChecked());

    // Shown first, so hiding and showing act on a visible window.
    window.show();
    options.ShowToolbar()->trigger();
    EXPECT_TRUE(container.isHidden());
    options.ShowToolbar()->trigger();
    EXPECT_FALSE(container.isHidden());

    options.ShowTextLabels()->trigger();
    EXPECT_EQ(toolbar.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // With labels under the icons the container takes exactly the toolbar's new height.
    EXPECT_EQ(container.height(), toolbar.sizeHint().height());
    options.ShowTextLabels()->trigger();
    EXPECT_EQ(toolbar.toolButtonStyle(), Qt::ToolButtonIconOnly);

    const auto normalColour = [&] {
        // Samples one pixel of the normal-mode pixmap drawn at the icon's size.
        return refresh->icon().pixmap(QSize(20, 20), QIcon::Normal).toImage().pixelColor(5, 5);
    };
    EXPECT_EQ(normalColour(), QColor(Qt::gray));
    options.AlwaysColored()->trigger();
    EXPECT_EQ(normalColour(), QColor(Qt::blue));
    options.AlwaysColored()->trigger();
    EXPECT_EQ(normalColour(), QColor(Qt::gray));
}

// Records every URL handed to its open slot, which QDesktopServices calls for the scheme it is
// registered for.
class MailLinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TEST(SendMailTo, HandsTheEncodedLinkToTheDesktop)
{
    MailLinkCatcher catcher;
    // Registered for mailto only around this call, so no mail program opens and the handler is
    // gone for other tests.
    QDesktopServices::setUrlHandler("mailto", &catcher, "open");
    EXPECT_TRUE(SendMailTo("ops@example.com", "Password & \\PROD", "line 1\nline 2&cc=x"));
    QDesktopServices::unsetUrlHandler("mailto");
    ASSERT_EQ(catcher.opened.size(), 1);
    // Subject and body are percent-encoded (space %20, '&' %26, backslash %5C, newline %0A, '='
    // %3D), so "&cc=x" in the body stays body text instead of adding a parameter; the body key is
    // written "Body".
    EXPECT_EQ(catcher.opened[0].toEncoded(),
              "mailto:ops@example.com?subject=Password%20%26%20%5CPROD&Body=line%201%0Aline%202%"
              "26cc%3Dx");
}

} // namespace

#include "window_helpers_test.moc"

TEST(WindowPlacement, ADialogOpensOverTheMiddleOfItsOwnersWindowOrOfTheScreen)
{
    // The owner handed over is a control deep in its window: the window's middle counts.
    QWidget window;
    // The window's middle is at (440, 290); the dialog's owner is the small panel at the window's
    // corner, yet the dialog must centre on the whole window.
    window.setGeometry(140, 90, 600, 400);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 120, 80);
    window.show();
    QDialog dialog(panel);
    dialog.resize(201, 99); // odd sizes: the middle is not rounded away twice
    CentreOnOwner(dialog);
    // Placed before its own frame is known: off by no more than a frame's thickness.
    EXPECT_LE((dialog.frameGeometry().center() - window.frameGeometry().center()).manhattanLength(),
              4);

    // Without an owner (a program started for one dialog) it opens over the screen's middle.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Both placement functions are tried on an ownerless dialog moved off-centre first, and each
    // must land within a pixel of the available area's middle.
    for (const auto place : {CentreOnOwner, CentreOnScreen}) {
        QDialog alone;
        alone.move(7, 9);
        place(alone);
        EXPECT_LE((alone.frameGeometry().center() - screen.center()).manhattanLength(), 1);
    }

    // An owner at the screen's corner: the dialog over it stays on the screen.
    window.move(screen.right() - 100, screen.bottom() - 50);
    CentreOnOwner(dialog);
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << "placed off the screen";
}
